/*
 * Describes the spline enums, the trigger record and three components to a type registry, binding
 * a text name to each listed member so that it can be reached by name. Enums and the trigger
 * record come first, then the components whose fields use them. Within a chain, a range call such
 * as Percent() or AtLeast() follows the field it limits, so inserting a field between the two
 * would move the limit to the wrong one.
 */
#include "engine/spline/register_spline_types.h"

#include <string>

#include "engine/reflect/type_registry.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_projector.h"

namespace engine {

void RegisterSplineTypes(TypeRegistry& registry) {
  registry.SetModule("Engine.Spline");
  // The numbers repeat the enumerator values by hand, so a change to the enum has to be made here
  // too; SetDirection on the follower takes the same 0 and 1.
  registry.Enum<SplineDirection>("Engine.SplineDirection", {{"Forward", 0}, {"Backward", 1}});
  registry.Enum<SplineTriggerDirection>("Engine.SplineTriggerDirection",
                                        {{"Forward", 0}, {"Backward", 1}, {"Both", 2}});
  registry.Enum<SplineWrapMode>("Engine.SplineWrapMode",
                                {{"Clamp", 0}, {"Loop", 1}, {"PingPong", 2}});

  registry.Record<SplineTrigger>("Engine.SplineTrigger")
      .Field("name", &SplineTrigger::name)
      .Field("enabled", &SplineTrigger::enabled)
      .Field("percent", &SplineTrigger::percent)
      .Percent()
      .Field("direction", &SplineTrigger::direction)
      .Field("onCross", &SplineTrigger::onCross);

  // The lower limit of 1 on samplesPerSegment matches Build(), which raises smaller values to 1.
  // Alpha spans 0 (uniform) to 1 (chordal).
  registry.Component<Spline>("Engine.Spline")
      .Base<Component>()
      .Field("points", &Spline::points)
      .AnyNumber()
      .Field("closed", &Spline::closed)
      .Field("alpha", &Spline::alpha)
      .Percent()
      .Field("samplesPerSegment", &Spline::samplesPerSegment)
      .AtLeast(1)
      .Field("triggers", &Spline::triggers)
      .Method("Rebuild", &Spline::Rebuild);
  // A path of one point has no length: a follower on it arrives at once, or never moves.
  registry.Rule<Spline>("spline-points", RuleSeverity::Error, "a spline has at least two points",
                        [](const Spline& spline, RuleReport& report) {
                          // With 0 or 1 points SegmentCount() is 0 even when closed, so queries
                          // return a fixed pose; 2 points give one segment when open.
                          if (spline.points.size() < 2)
                            report.Flag("points", "a spline of " +
                                                      std::to_string(spline.points.size()) +
                                                      " point(s) has no length: it needs at "
                                                      "least two points");
                        });

  // The lambda drops its argument, so a value passed by the caller has no effect on the
  // projection.
  registry.Component<SplineProjector>("Engine.SplineProjector")
      .Base<Behaviour>()
      .Field("spline", &SplineProjector::spline)
      .Field("projectTarget", &SplineProjector::projectTarget)
      .Method("Project", std::function<void(SplineProjector&, const MethodArg&)>(
                             [](SplineProjector& p, const MethodArg&) { p.Project(); }));

  // Registered speeds are limited to zero or more, so backward travel is expressed through
  // direction; SetFollowSpeed itself stores a negative value unchanged.
  registry.Component<SplineFollower>("Engine.SplineFollower")
      .Base<Behaviour>()
      .Field("spline", &SplineFollower::spline)
      .Field("follow", &SplineFollower::follow)
      .Field("followSpeed", &SplineFollower::followSpeed)
      .NonNegative()
      .Field("direction", &SplineFollower::direction)
      .Field("wrapMode", &SplineFollower::wrapMode)
      .Field("startPercent", &SplineFollower::startPercent)
      .Percent()
      .Field("turnAlongTravel", &SplineFollower::turnAlongTravel)
      .Field("fireTriggers", &SplineFollower::fireTriggers)
      .Method("Restart", &SplineFollower::Restart)
      .Method("SetFollow", &SplineFollower::SetFollow)
      .Method("SetFollowSpeed", &SplineFollower::SetFollowSpeed)
      .Method("SetDirection", &SplineFollower::SetDirection);
}

}  // namespace engine
