/*
 * Publishes the tween enums and the TweenAnimation component to the type registry, so that content
 * and authored callbacks can reach them by name. Enums go in as pairs of a text name and an
 * integer taken from the enumerator itself. The component follows with its base, its authored
 * fields and their limits, and the operations callable by name. The strings are separate from the
 * C++ identifiers, so renaming a member in code leaves its registered name as it was.
 */
#include "engine/tween/register_tween_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tween_options.h"

namespace engine {

void RegisterTweenTypes(TypeRegistry& registry) {
  using namespace engine::tween;
  registry.SetModule("Engine.Tween");

  // Only Linear has an explicit number in the enum and the rest count up from it, so OutQuad is 5
  // and InOutBounce is 30. A curve inserted in the middle would shift the later numbers, and
  // content that stores numbers would then play a different curve. Append new curves after
  // InOutBounce and add their rows here by hand.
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
  // No field of TweenAnimation has this type. CreateTween does not call SetUpdate, so its tweens
  // run on normal frame updates unless a caller changes the returned handle.
  registry.Enum<UpdateType>("Engine.UpdateType",
                            {{"Normal", static_cast<int>(UpdateType::Normal)},
                             {"Physics", static_cast<int>(UpdateType::Physics)}});
  registry.Enum<TimeMode>("Engine.TimeMode", {{"Scaled", static_cast<int>(TimeMode::Scaled)},
                                              {"Real", static_cast<int>(TimeMode::Real)}});
  // Matters only for the Rotate and LocalRotate kinds. Going from 0 to 450 degrees about one axis,
  // Fast turns just 90 degrees, while FastBeyond360 turns through the full 450.
  registry.Enum<RotateMode>("Engine.RotateMode",
                            {{"Fast", static_cast<int>(RotateMode::Fast)},
                             {"FastBeyond360", static_cast<int>(RotateMode::FastBeyond360)}});

  // CreateTween switches on this value and has no default branch, so a new kind needs a case there
  // as well as a row here; without the case it gives an empty handle and no warning.
  registry.Enum<TweenAnimationKind>(
      "Engine.TweenAnimationKind",
      {{"Move", static_cast<int>(TweenAnimationKind::Move)},
       {"LocalMove", static_cast<int>(TweenAnimationKind::LocalMove)},
       {"Rotate", static_cast<int>(TweenAnimationKind::Rotate)},
       {"LocalRotate", static_cast<int>(TweenAnimationKind::LocalRotate)},
       {"LocalScale", static_cast<int>(TweenAnimationKind::LocalScale)},
       {"AnchorPos", static_cast<int>(TweenAnimationKind::AnchorPos)},
       {"Fade", static_cast<int>(TweenAnimationKind::Fade)},
       {"Color", static_cast<int>(TweenAnimationKind::Color)}});

  // A limit applies to the field named just before it. endValue may be a position or angles, so
  // negative numbers are valid. A duration of zero is allowed and completes at the next tween
  // update; with speedBased, a duration of 2 over a distance of 6 units takes 3 seconds. loops
  // also admits 0, which SetLoops counts as 1. CreateTween is not registered, so calls by name
  // reach only the component's own tween.
  registry.Component<TweenAnimation>("Engine.TweenAnimation")
      .Base<Behaviour>()
      .Field("kind", &TweenAnimation::kind)
      .Field("target", &TweenAnimation::target)
      .Field("endValue", &TweenAnimation::endValue)
      .AnyNumber()
      .Field("endColor", &TweenAnimation::endColor)
      .Field("duration", &TweenAnimation::duration)
      .NonNegative()
      .Field("delay", &TweenAnimation::delay)
      .NonNegative()
      .Field("ease", &TweenAnimation::ease)
      .Field("loops", &TweenAnimation::loops)
      .AtLeast(-1)
      .Describe("How many times the tween plays; -1 plays it without end.")
      .Field("loopType", &TweenAnimation::loopType)
      .Field("relative", &TweenAnimation::relative)
      .Field("speedBased", &TweenAnimation::speedBased)
      .Field("timeMode", &TweenAnimation::timeMode)
      .Field("rotateMode", &TweenAnimation::rotateMode)
      .Field("autoPlay", &TweenAnimation::autoPlay)
      .Method("Play", &TweenAnimation::Play)
      .Method("Restart", &TweenAnimation::Restart)
      .Method("Pause", &TweenAnimation::Pause)
      .Method("Complete", &TweenAnimation::Complete)
      .Method("Kill", &TweenAnimation::Kill);
}

}  // namespace engine
