/*
 * Describes the animation data types and the controller component to the type registry, which the
 * JSON reader consults to fill them by name. Enumerations come first, then records from parameters
 * up to the whole asset, then the component with its callable methods. Modifiers such as
 * NonNegative and AnyNumber follow the field they apply to, so their place in each chain matters.
 */
#include "engine/animation/register_animation_types.h"

#include "engine/animation/animation_controller.h"
#include "engine/animation/animation_controller_loader.h"
#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"

namespace engine {

void RegisterAnimationTypes(TypeRegistry& registry) {
  registry.SetModule("Engine.Animation");
  // The numbers repeat the values of the enum declaration, gaps included, and must change together
  // with it.
  registry.Enum<AnimationParameterType>("Engine.AnimationParameterType",
                                        {{"Float", 1}, {"Int", 3}, {"Bool", 4}, {"Trigger", 9}});
  // The numbers are not consecutive: 5 is not used, so a new mode cannot simply take its position
  // in the list as its value.
  registry.Enum<AnimationConditionMode>(
      "Engine.AnimationConditionMode",
      {{"If", 1}, {"IfNot", 2}, {"Greater", 3}, {"Less", 4}, {"Equals", 6}, {"NotEqual", 7}});
  // Both curve enumerations repeat the values declared in transform_curve.h.
  registry.Enum<CurveProperty>("Engine.CurveProperty",
                               {{"LocalPosition", 0}, {"LocalRotation", 1}, {"LocalScale", 2}});
  registry.Enum<CurveInterpolation>("Engine.CurveInterpolation",
                                    {{"Linear", 0}, {"Constant", 1}, {"Smooth", 2}});

  // All three defaults are fields whatever the type, so a parameter of type Int can still carry a
  // defaultFloat in the JSON.
  registry.Record<AnimationParameter>("Engine.AnimationParameter")
      .Field("name", &AnimationParameter::name)
      .Field("type", &AnimationParameter::type)
      .Field("defaultFloat", &AnimationParameter::defaultFloat)
      .AnyNumber()
      .Field("defaultInt", &AnimationParameter::defaultInt)
      .AnyNumber()
      .Field("defaultBool", &AnimationParameter::defaultBool);
  registry.Record<AnimationCondition>("Engine.AnimationCondition")
      .Field("parameter", &AnimationCondition::parameter)
      .Field("mode", &AnimationCondition::mode)
      .Field("threshold", &AnimationCondition::threshold)
      .AnyNumber();
  // targetIndex is left out because linking derives it from `to`; it is not authored.
  registry.Record<AnimationTransition>("Engine.AnimationTransition")
      .Field("to", &AnimationTransition::to)
      .Field("conditions", &AnimationTransition::conditions)
      .Field("hasExitTime", &AnimationTransition::hasExitTime)
      .Field("exitTime", &AnimationTransition::exitTime)
      .NonNegative()
      .Field("offset", &AnimationTransition::offset)
      .NonNegative()
      .Field("canTransitionToSelf", &AnimationTransition::canTransitionToSelf);
  // The time's lower bound is declared here, but its upper bound depends on the clip's length,
  // which a single field's rule does not know.
  registry.Record<AnimationEvent>("Engine.AnimationEvent")
      .Field("time", &AnimationEvent::time)
      .NonNegative()
      .Field("function", &AnimationEvent::function)
      .Field("arg", &AnimationEvent::arg);
  registry.Record<CurveKey>("Engine.CurveKey")
      .Field("time", &CurveKey::time)
      .NonNegative()
      .Field("value", &CurveKey::value)
      .AnyNumber();
  registry.Record<TransformCurve>("Engine.TransformCurve")
      .Field("path", &TransformCurve::path)
      .Field("property", &TransformCurve::property)
      .Field("interpolation", &TransformCurve::interpolation)
      .Field("keys", &TransformCurve::keys);
  registry.Record<AnimationClip>("Engine.AnimationClip")
      .Field("name", &AnimationClip::name)
      .Field("length", &AnimationClip::length)
      .NonNegative()
      .Field("loop", &AnimationClip::loop)
      .Field("events", &AnimationClip::events)
      .Field("curves", &AnimationClip::curves);
  // The state's speed is marked AnyNumber, unlike the component's speed below, which is
  // NonNegative. clipIndex is left out because linking sets it.
  registry.Record<AnimationState>("Engine.AnimationState")
      .Field("name", &AnimationState::name)
      .Field("clip", &AnimationState::clip)
      .Field("speed", &AnimationState::speed)
      .AnyNumber()
      .Field("transitions", &AnimationState::transitions);
  // defaultIndex is left out; linking finds it from defaultState.
  registry.Record<AnimationLayer>("Engine.AnimationLayer")
      .Field("name", &AnimationLayer::name)
      .Field("defaultState", &AnimationLayer::defaultState)
      .Field("states", &AnimationLayer::states)
      .Field("anyStateTransitions", &AnimationLayer::anyStateTransitions);
  // The controller codec's schema refers to this record by its full name, so renaming it here
  // means changing that reference too.
  registry.Record<AnimationControllerAsset>("Engine.AnimationControllerAsset")
      .Field("name", &AnimationControllerAsset::name)
      .Field("parameters", &AnimationControllerAsset::parameters)
      .Field("layers", &AnimationControllerAsset::layers)
      .Field("clips", &AnimationControllerAsset::clips);

  using AC = AnimationController;
  // The controller field goes through the CodecFor specialisation in
  // animation_controller_loader.h, which is why that header is included here.
  registry.Component<AC>("Engine.AnimationController")
      .Base<Behaviour>()
      .Field("controller", &AC::controller)
      .Field("speed", &AC::speed)
      .NonNegative()
      .Field("unscaledTime", &AC::unscaledTime)
      .Method(
          "Play",
          [](AC& c, const MethodArg& a) {
            // Play is wrapped so that the argument's kind is tested first: a text starts the state
            // of that name, while any other kind, such as a number, logs an error and leaves the
            // controller as it is.
            if (const auto* state = std::get_if<std::string>(&a))
              c.Play(*state);
            else
              Log::Error(
                  std::string("Play needs a state name, got an argument of kind ") + ArgKindName(a),
                  &c);
          },
          "string")
      .Method("SetTrigger", &AC::SetTrigger)
      .Method("ResetTrigger", &AC::ResetTrigger)
      .Method("SetSpeed", &AC::SetSpeed)
      .Method("Rebind", &AC::Rebind);
}

}  // namespace engine
