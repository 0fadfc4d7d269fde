#include "engine/tween/register_tween_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_options.h"

namespace engine {

void RegisterTweenTypes(TypeRegistry& registry) {
  using namespace engine::tween;
  registry.SetModule("Engine.Tween");

  registry.Enum<Ease>("Engine.Ease", {{"Linear", static_cast<int>(Ease::Linear)},
                                      {"InSine", static_cast<int>(Ease::InSine)},
                                      {"OutSine", static_cast<int>(Ease::OutSine)},
                                      {"InOutSine", static_cast<int>(Ease::InOutSine)},
                                      {"InQuad", static_cast<int>(Ease::InQuad)},
                                      {"OutQuad", static_cast<int>(Ease::OutQuad)},
                                      {"InOutQuad", static_cast<int>(Ease::InOutQuad)},
                                      {"InCubic", static_cast<int>(Ease::InCubic)},
                                      {"OutCubic", static_cast<int>(Ease::OutCubic)},
                                      {"InOutCubic", static_cast<int>(Ease::InOutCubic)},
                                      {"InQuart", static_cast<int>(Ease::InQuart)},
                                      {"OutQuart", static_cast<int>(Ease::OutQuart)},
                                      {"InOutQuart", static_cast<int>(Ease::InOutQuart)},
                                      {"InQuint", static_cast<int>(Ease::InQuint)},
                                      {"OutQuint", static_cast<int>(Ease::OutQuint)},
                                      {"InOutQuint", static_cast<int>(Ease::InOutQuint)},
                                      {"InExpo", static_cast<int>(Ease::InExpo)},
                                      {"OutExpo", static_cast<int>(Ease::OutExpo)},
                                      {"InOutExpo", static_cast<int>(Ease::InOutExpo)},
                                      {"InCirc", static_cast<int>(Ease::InCirc)},
                                      {"OutCirc", static_cast<int>(Ease::OutCirc)},
                                      {"InOutCirc", static_cast<int>(Ease::InOutCirc)},
                                      {"InElastic", static_cast<int>(Ease::InElastic)},
                                      {"OutElastic", static_cast<int>(Ease::OutElastic)},
                                      {"InOutElastic", static_cast<int>(Ease::InOutElastic)},
                                      {"InBack", static_cast<int>(Ease::InBack)},
                                      {"OutBack", static_cast<int>(Ease::OutBack)},
                                      {"InOutBack", static_cast<int>(Ease::InOutBack)},
                                      {"InBounce", static_cast<int>(Ease::InBounce)},
                                      {"OutBounce", static_cast<int>(Ease::OutBounce)},
                                      {"InOutBounce", static_cast<int>(Ease::InOutBounce)}});
  registry.Enum<LoopType>("Engine.LoopType", {{"Restart", static_cast<int>(LoopType::Restart)},
                                              {"Yoyo", static_cast<int>(LoopType::Yoyo)}});
  registry.Enum<UpdateType>("Engine.UpdateType",
                            {{"Normal", static_cast<int>(UpdateType::Normal)},
                             {"Physics", static_cast<int>(UpdateType::Physics)}});
  registry.Enum<TimeMode>("Engine.TimeMode", {{"Scaled", static_cast<int>(TimeMode::Scaled)},
                                              {"Real", static_cast<int>(TimeMode::Real)}});
  registry.Enum<RotateMode>("Engine.RotateMode",
                            {{"Fast", static_cast<int>(RotateMode::Fast)},
                             {"FastBeyond360", static_cast<int>(RotateMode::FastBeyond360)}});
}

}  // namespace engine
