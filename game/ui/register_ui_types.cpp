#include "game/ui/register_ui_types.h"

#include "engine/reflect/type_registry.h"
#include "game/injection/module_names.h"
#include "game/ui/level_end_screen.h"
#include "game/ui/level_fail_screen.h"
#include "game/ui/level_win_screen.h"
#include "game/ui/tutor_screen.h"

namespace game {

namespace {

void RegisterScreens(engine::TypeRegistry& registry) {
  using namespace Ui;
  registry.Component<LevelEndScreen>("Ui.LevelEndScreen")
      .Base<engine::Behaviour>()
      .Field("levelText", &LevelEndScreen::levelText)
      .Field("next", &LevelEndScreen::next)
      .Method("Show", &LevelEndScreen::Show)
      .Method("Close", &LevelEndScreen::Close);
  registry.Component<LevelWinScreen>("Ui.LevelWinScreen")
      .Base<LevelEndScreen>()
      .Field("rewardText", &LevelWinScreen::rewardText)
      .Field("rewardImage", &LevelWinScreen::rewardImage)
      .Method("SetData", &LevelWinScreen::SetData)
      .Inject(&LevelWinScreen::Inject);
  registry.Component<LevelFailScreen>("Ui.LevelFailScreen").Base<LevelEndScreen>();
  registry.Component<TutorScreen>("Ui.TutorScreen")
      .Base<engine::Behaviour>()
      .Method("Show", &TutorScreen::Show)
      .Method("Hide", &TutorScreen::Hide);
}

}  // namespace

void RegisterUiTypes(engine::TypeRegistry& registry) {
  registry.SetModule(kantrel::modules::kGame);
  RegisterScreens(registry);
}

}  // namespace game
