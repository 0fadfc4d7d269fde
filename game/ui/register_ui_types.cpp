/*
 * Describes the game's UI classes to the engine's type registry: a string name for each, its base
 * if it has one, and the fields, callbacks and Inject functions listed for it. RegisterUiTypes is
 * the one function callable from outside; it passes the same registry through the group functions
 * below, one per feature. The state they share is the registry's current module, set to the game's
 * own first and switched once, by the framework widgets. The registry receives the strings, not
 * the C++ identifiers, so renaming a member leaves its registered name as it was until the string
 * is edited too.
 */
#include "game/ui/register_ui_types.h"

#include <variant>

#include "engine/reflect/type_registry.h"
#include "game/injection/module_names.h"
#include "game/ui/currency_view.h"
#include "game/ui/hide_hud_on_tutor_complete.h"
#include "game/ui/hide_map_on_level_tutor_end.h"
#include "game/ui/level_end_screen.h"
#include "game/ui/level_fail_screen.h"
#include "game/ui/level_win_screen.h"
#include "game/ui/levels_map_view.h"
#include "game/ui/loadscreen.h"
#include "game/ui/map_data.h"
#include "game/ui/map_item.h"
#include "game/ui/open_settings_button.h"
#include "game/ui/pulse_transform.h"
#include "game/ui/reload_game_button.h"
#include "game/ui/reward.h"
#include "game/ui/settings_window.h"
#include "game/ui/shop_button.h"
#include "game/ui/shop_window.h"
#include "game/ui/show_hud_on_level_end.h"
#include "game/ui/show_hud_on_level_start.h"
#include "game/ui/show_map_on_level_start.h"
#include "game/ui/skills_bank.h"
#include "game/ui/skip_button_slider.h"
#include "game/ui/soft_mask_fixer.h"
#include "game/ui/tap_to_shoot.h"
#include "game/ui/tutor_screen.h"
#include "game/ui/ui_view.h"
#include "game/ui/weapon_bullet_indicator.h"
#include "game/ui/weapon_mag_indicator.h"

namespace game {

namespace {

using Weapon::Ammo::WeaponAbility;

// Authored callbacks pass an ability as its integer.
WeaponAbility AbilityArg(const engine::MethodArg& arg) {
  // get_if yields null when the argument holds another type than int, and the ability then falls
  // back to Default instead of throwing. An int is cast as it stands, with no range check here;
  // the shop's handlers do their own ownership and offer lookups.
  const int* value = std::get_if<int>(&arg);
  return value == nullptr ? WeaponAbility::Default : static_cast<WeaponAbility>(*value);
}

// Registers the end-of-level screens and the tutorial screen under the module that is current at
// the call; it sets none itself.
void RegisterScreens(engine::TypeRegistry& registry) {
  using namespace Ui;
  // Goes first because the win and fail screens below name it as their base. The members common to
  // both are listed here once.
  registry.Component<LevelEndScreen>("Ui.LevelEndScreen")
      .Base<engine::Behaviour>()
      .Field("levelText", &LevelEndScreen::levelText)
      .Field("next", &LevelEndScreen::next)
      .Method("Show", &LevelEndScreen::Show)
      .Method("Close", &LevelEndScreen::Close);
  // Lists only what the win screen adds; the level text, the next button, Show and Close are
  // registered with LevelEndScreen.
  registry.Component<LevelWinScreen>("Ui.LevelWinScreen")
      .Base<LevelEndScreen>()
      .Field("rewardText", &LevelWinScreen::rewardText)
      .Field("rewardImage", &LevelWinScreen::rewardImage)
      .Method("SetData", &LevelWinScreen::SetData)
      .Inject(&LevelWinScreen::Inject);
  // Adds no field or callback to the base entry, but needs its own name to be registered as a type
  // distinct from LevelEndScreen.
  registry.Component<LevelFailScreen>("Ui.LevelFailScreen").Base<LevelEndScreen>();
  // Derives from Behaviour directly, so its Show and Hide are entries of its own and unrelated to
  // the Show and Close of the end screens.
  registry.Component<TutorScreen>("Ui.TutorScreen")
      .Base<engine::Behaviour>()
      .Method("Show", &TutorScreen::Show)
      .Method("Hide", &TutorScreen::Hide);
}

// The UI framework's widgets live in a module of their own, which injection runners list by name.
void RegisterFrameworkWidgets(engine::TypeRegistry& registry) {
  using namespace Framework::UI;
  // The switch is not undone at the end of this function, so whatever is registered after it
  // returns falls under the framework's module until SetModule is called again.
  registry.SetModule(kantrel::modules::kFrameworkUi);
  // Show is virtual, and a call through a pointer to a virtual member runs the override of the
  // actual object. One entry here therefore also reaches ReloadGameButton::Show with its
  // first-level check.
  registry.Component<UIView>("Framework.UI.UIView")
      .Base<engine::Behaviour>()
      .Method("Show", &UIView::Show);
  // SetAmount and SetAmountStatic are separate entries, so an authored callback picks between them
  // by name.
  registry.Component<CurrencyView>("Framework.UI.CurrencyView")
      .Base<engine::Behaviour>()
      .Field("amount", &CurrencyView::amount)
      .Field("a2", &CurrencyView::a2)
      .Field("tween", &CurrencyView::tween)
      .Method("SetAmount", &CurrencyView::SetAmount)
      .Method("SetAmountStatic", &CurrencyView::SetAmountStatic)
      .Inject(&CurrencyView::Inject);
  // Has no authored field or callback; only its Inject function is handed to the registry.
  registry.Component<OpenSettingsButton>("Framework.UI.OpenSettingsButton")
      .Base<engine::Behaviour>()
      .Inject(&OpenSettingsButton::Inject);
  // StepVolume has no entry because it is reached through the listeners that Awake adds to the
  // volume buttons. Show comes with the UIView base. policyUrl already has a value from its member
  // initialiser, so it needs authoring only to open a different page.
  registry.Component<SettingsWindow>("Framework.UI.SettingsWindow")
      .Base<UIView>()
      .Field("close", &SettingsWindow::close)
      .Field("privacy", &SettingsWindow::privacy)
      .Field("sound", &SettingsWindow::sound)
      .Field("soundLabel", &SettingsWindow::soundLabel)
      .Field("masterVolume", &SettingsWindow::masterVolume)
      .Field("masterVolumeLabel", &SettingsWindow::masterVolumeLabel)
      .Field("musicVolume", &SettingsWindow::musicVolume)
      .Field("musicVolumeLabel", &SettingsWindow::musicVolumeLabel)
      .Field("effectsVolume", &SettingsWindow::effectsVolume)
      .Field("effectsVolumeLabel", &SettingsWindow::effectsVolumeLabel)
      .Field("policyUrl", &SettingsWindow::policyUrl)
      .Method("OpenPolicy", &SettingsWindow::OpenPolicy)
      .Method("ToggleSound", &SettingsWindow::ToggleSound);
  // Show is not repeated here, since the entry of UIView covers the override.
  registry.Component<ReloadGameButton>("Framework.UI.ReloadGameButton")
      .Base<UIView>()
      .Inject(&ReloadGameButton::Inject);
  // A constraint belongs to the field just before it, so the order in this chain matters.
  // scaleFactor must be above 0: a factor of 0 would collapse the object at the peak of the pulse
  // and a negative one would mirror it. duration may be 0 but not negative.
  registry.Component<PulseTransform>("Framework.UI.PulseTransform")
      .Base<engine::Behaviour>()
      .Field("scaleFactor", &PulseTransform::scaleFactor)
      .Positive()
      .Field("duration", &PulseTransform::duration)
      .NonNegative()
      .Field("autoStartWhenActive", &PulseTransform::autoStartWhenActive)
      .Method("Play", &PulseTransform::Play)
      .Method("Stop", &PulseTransform::Stop);
  // NonNegative qualifies delayForSkip, the field before it: a delay of 0 is accepted, a negative
  // one is not. Inserting a field between the two would move the constraint to that field.
  registry.Component<SkipButtonSlider>("Framework.UI.SkipButtonSlider")
      .Base<engine::Behaviour>()
      .Field("skip", &SkipButtonSlider::skip)
      .Field("delayForSkip", &SkipButtonSlider::delayForSkip)
      .NonNegative()
      .Field("slideAnchor", &SkipButtonSlider::slideAnchor)
      .Method("Show", &SkipButtonSlider::Show);
  registry.Component<TapToShoot>("Framework.UI.TapToShoot").Base<UIView>();
  // A plain class, not a component. Its two amounts are private and set by the constructor, so
  // there is no field to list.
  registry.Class<Reward>("Framework.UI.Reward");
  registry.Component<Loadscreen>("Framework.UI.Loadscreen").Base<engine::Behaviour>();
}

// The coin view's level-flow hooks are plain objects that the composition root creates.
void RegisterHudHooks(engine::TypeRegistry& registry) {
  using namespace CurrencyViewHideShow;
  // The base decides which level-flow moment the hook answers, here the level start. The hook has
  // no authored fields.
  registry.Class<ShowHudOnLevelStart>("CurrencyViewHideShow.ShowHudOnLevelStart")
      .Base<GameLoopHandlers::ILevelStartHandler>();
  // Answers the end of the tutorial, not the level start, so the two hooks act at different
  // moments of a level.
  registry.Class<HideHudOnTutorComplete>("CurrencyViewHideShow.HideHudOnTutorComplete")
      .Base<GameLoopHandlers::ILevelTutorCompleteHandler>();
  registry.Class<ShowHudOnLevelEnd>("CurrencyViewHideShow.ShowHudOnLevelEnd")
      .Base<GameLoopHandlers::ILevelEndHandler>();
}

// Registers the offer record, the catalogue, the shop's buttons and window, the window's two
// level-flow hooks and the soft-mask helper.
void RegisterShop(engine::TypeRegistry& registry) {
  using namespace Ui;
  using SkillInfo = SkillsBank::SkillInfo;
  // A price of 0 is allowed and makes a free offer. ShopWindow::OnUnlockRequest refuses a negative
  // price again at the purchase, so it does not rely on this constraint alone.
  registry.Record<SkillInfo>("Ui.SkillsBank.SkillInfo")
      .Field("skill", &SkillInfo::skill)
      .Field("buttonSprite", &SkillInfo::buttonSprite)
      .Field("cost", &SkillInfo::cost)
      .NonNegative();
  registry.Component<SkillsBank>("Ui.SkillsBank")
      .Base<engine::Component>()
      .Field("skills", &SkillsBank::skills);
  // On the copies that the shop window spawns, the authored skill and locked values do not last:
  // Init takes the ability from the catalogue and SetLock follows from what the player owns.
  // OnClick has no entry because Awake connects it.
  registry.Component<ShopButton>("Ui.ShopButton")
      .Base<engine::Behaviour>()
      .Field("skillImage", &ShopButton::skillImage)
      .Field("rewIndicator", &ShopButton::rewIndicator)
      .Field("cost", &ShopButton::cost)
      .Field("selectedOutline", &ShopButton::selectedOutline)
      .Field("selectedTickIcon", &ShopButton::selectedTickIcon)
      .Field("skill", &ShopButton::skill)
      .Field("locked", &ShopButton::locked)
      .Method("SetLock", &ShopButton::SetLock)
      .Method("SetSelected", &ShopButton::SetSelected);
  // The first three callbacks bind directly to members. The two request handlers take a
  // WeaponAbility, which an authored callback can pass only as an integer, so they go through
  // small adapters declared with the argument type "int".
  registry.Component<ShopWindow>("Ui.ShopWindow")
      .Base<engine::Behaviour>()
      .Field("shopPanel", &ShopWindow::shopPanel)
      .Field("closeButton", &ShopWindow::closeButton)
      .Field("openButton", &ShopWindow::openButton)
      .Field("skillButtonTemplate", &ShopWindow::skillButtonTemplate)
      .Field("skillButtonsRoot", &ShopWindow::skillButtonsRoot)
      .Field("skillsBank", &ShopWindow::skillsBank)
      .Method("OpenOnClick", &ShopWindow::OpenOnClick)
      .Method("OnCloseButtonClick", &ShopWindow::OnCloseButtonClick)
      .Method("SlideVisibility", &ShopWindow::SlideVisibility)
      .Method(
          "OnEquipRequest",
          [](ShopWindow& shop, const engine::MethodArg& arg) {
            // An argument that is not an int asks to equip the Default ability, which the window
            // still ignores if it is not owned.
            shop.OnEquipRequest(AbilityArg(arg));
          },
          "int")
      .Method(
          "OnUnlockRequest",
          [](ShopWindow& shop, const engine::MethodArg& arg) {
            // The same conversion for a purchase; ownership, offer and price are all checked
            // inside the handler, so this path has the same rules as a button press.
            shop.OnUnlockRequest(AbilityArg(arg));
          },
          "int")
      .Inject(&ShopWindow::Inject);
  // Despite its name it answers the completed tutorial: the open button stays visible from the
  // level start until then.
  registry.Class<ShopWindow::HideButtonOnStart>("Ui.ShopWindow.HideButtonOnStart")
      .Base<GameLoopHandlers::ILevelTutorCompleteHandler>();
  // The counterpart of the hook above: the level start brings the open button back for the lobby.
  registry.Class<ShopWindow::ShowButtonInLobby>("Ui.ShopWindow.ShowButtonInLobby")
      .Base<GameLoopHandlers::ILevelStartHandler>();
  registry.Component<SoftMaskFixer>("Ui.SoftMaskFixer")
      .Base<engine::Behaviour>()
      .Field("visible1", &SoftMaskFixer::visible1)
      .Field("visible2", &SoftMaskFixer::visible2)
      .Field("visible3", &SoftMaskFixer::visible3)
      .Field("visible4", &SoftMaskFixer::visible4);
}

// Registers the map's data record, its items, the view and the two hooks that drive it.
void RegisterLevelsMap(engine::TypeRegistry& registry) {
  using namespace LevelsMap;
  // Each NonNegative covers the one field above it, so the three constraints apply to
  // TotalCompleted, CompletedBiomeLevelsCount and BossLevelIndices; Current and Next carry none. A
  // count of 0, with nothing completed yet, is valid.
  registry.Record<MapData>("LevelsMap.MapData")
      .Field("Current", &MapData::Current)
      .Field("Next", &MapData::Next)
      .Field("TotalCompleted", &MapData::TotalCompleted)
      .NonNegative()
      .Field("CompletedBiomeLevelsCount", &MapData::CompletedBiomeLevelsCount)
      .NonNegative()
      .Field("BossLevelIndices", &MapData::BossLevelIndices)
      .NonNegative();
  registry.Component<MapItem>("LevelsMap.MapItem")
      .Base<engine::Behaviour>()
      .Field("bossMarker", &MapItem::bossMarker)
      .Field("bossCompleteMarker", &MapItem::bossCompleteMarker)
      .Field("marker", &MapItem::marker)
      .Field("current", &MapItem::current)
      .Field("complete", &MapItem::complete)
      .Field("uncomplete", &MapItem::uncomplete);
  // Show and Hide are the callbacks open to authored events.
  registry.Component<LevelsMapView>("LevelsMap.LevelsMapView")
      .Base<engine::Behaviour>()
      .Field("canvasGroup", &LevelsMapView::canvasGroup)
      .Field("levelText", &LevelsMapView::levelText)
      .Field("mapRoot", &LevelsMapView::mapRoot)
      .Field("mapItemTemplate", &LevelsMapView::mapItemTemplate)
      .Field("currentBiome", &LevelsMapView::currentBiome)
      .Field("nextBiome", &LevelsMapView::nextBiome)
      .Field("currentItems", &LevelsMapView::currentItems)
      .Method("Show", &LevelsMapView::Show)
      .Method("Hide", &LevelsMapView::Hide);
  // Follows the same rhythm as the shop's open button: the map's hook for showing answers the
  // level start, the one for hiding the completed tutorial.
  registry.Class<ShowMapOnLevelStart>("LevelsMap.ShowMapOnLevelStart")
      .Base<GameLoopHandlers::ILevelStartHandler>();
  registry.Class<HideMapOnLevelTutorEnd>("LevelsMap.HideMapOnLevelTutorEnd")
      .Base<GameLoopHandlers::ILevelTutorCompleteHandler>();
}

// The magazine strip is injected after the weapon it watches (the weapons register first), so the
// weapon refills on the shooting switch before the strip rebuilds.
void RegisterAmmunitionIndicator(engine::TypeRegistry& registry) {
  using namespace Ui::WeaponBulletIndicator;
  // The namespace and the class share one name. The using directive above brings in the
  // namespace's contents, so the bare name here means the class, and the registered string has to
  // spell it twice.
  registry.Component<WeaponBulletIndicator>("Ui.WeaponBulletIndicator.WeaponBulletIndicator")
      .Base<engine::Component>()
      .Field("indicator", &WeaponBulletIndicator::indicator)
      .Method("SetEnabled", &WeaponBulletIndicator::SetEnabled);
  // The two handlers for state and ammunition changes are registered beside Setup, so they can
  // also be called by name.
  registry.Component<WeaponMagIndicator>("Ui.WeaponBulletIndicator.WeaponMagIndicator")
      .Base<engine::Behaviour>()
      .Field("bulletTemplate", &WeaponMagIndicator::bulletTemplate)
      .Field("root", &WeaponMagIndicator::root)
      .Field("counter", &WeaponMagIndicator::counter)
      .Method("Setup", &WeaponMagIndicator::Setup)
      .Method("OnStateChanged", &WeaponMagIndicator::OnStateChanged)
      .Method("OnWeaponAmmoChanged", &WeaponMagIndicator::OnWeaponAmmoChanged)
      .Inject(&WeaponMagIndicator::Inject);
}

}  // namespace

// Keep the order in mind when adding a group: registration order also affects when components are
// injected, as the ammunition strip shows.
void RegisterUiTypes(engine::TypeRegistry& registry) {
  // Set explicitly, so the groups below do not inherit whichever module an earlier registration
  // left current.
  registry.SetModule(kantrel::modules::kGame);
  RegisterScreens(registry);
  RegisterHudHooks(registry);
  RegisterLevelsMap(registry);
  RegisterShop(registry);
  RegisterAmmunitionIndicator(registry);
  // Stays last because it changes the module: a game group placed after it would be registered as
  // part of the UI framework.
  RegisterFrameworkWidgets(registry);
}

}  // namespace game
