// Path agents: walking non-looping, looping, empty and unset paths node by node; the rigid body's
// kinematic state by the way a walk starts; ForceStop in a jump and starting again; authoring
// errors; nodes and agents that go away mid-walk; paths authored in a scene file and copied.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/assets/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/engine.h"
#include "game/pathing/jump_node.h"
#include "game/pathing/movable_character.h"
#include "game/pathing/move_node.h"
#include "game/pathing/path.h"
#include "game/pathing/path_agent.h"
#include "game/pathing/path_as_component.h"
#include "tests/support/engine_test.h"
#include "tests/support/expect_near.h"

namespace {

using engine::Rigidbody;
using engine::SceneObject;
using engine::Vec3;
using Pathing::JumpNode;
using Pathing::MovableCharacter;
using Pathing::MoveNode;
using Pathing::NodeBehaviour;
using Pathing::Path;
using Pathing::PathAgent;
using testing_support::ExpectNear;

/// An agent kind that no node accepts.
class StandingAgent : public PathAgent {};

// Fixture for walks. A test builds an agent, places nodes, joins them with MakePath, then calls
// Wake and after it Watch. Anything raised during wake-up itself is therefore not in the journal.
class PathingTest : public testing_support::EngineTest {
 protected:
  /// What happened, in order: "node <i>" when node i completed, "started", "ended".
  struct Journal {
    std::vector<std::string> lines;
    std::vector<Vec3> arrivals;  // the agent's position at each node completion
    std::vector<double> times;   // scaled time of each node completion
    // Empty until MoveEnded fires, which is what RunUntilEnded waits for.
    std::optional<Vec3> endedAt;
    int Count(const std::string& line) const {
      return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
  };

  /// A character whose object is still inactive (so that fields can be set before wake-up),
  /// on a dynamic body without gravity, so that only its nodes move it.
  MovableCharacter& Character(const Vec3& at = Vec3(0.0f), SceneObject* parent = nullptr) {
    // With a parent the walker is adopted as its child, so the agent's error messages name it by
    // the place "Rig/Walker".
    SceneObject& object =
        parent != nullptr ? parent->GetTransform().AdoptChild(SceneObject::CreateDetached("Walker"))
                          : Create("Walker");
    object.SetActive(false);
    object.GetTransform().SetPosition(at);
    auto& body = object.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    // The body starts dynamic so that a test can see whether the agent makes it kinematic or
    // leaves it alone.
    body.SetKinematic(false);
    auto& character = object.AddComponent<MovableCharacter>();
    // Default pace for the tests, which override it before Wake where other timings suit them
    // better. A straight leg of 1 unit takes 0.25 s.
    character.linearMovementSpeed = 4.0f;
    character.jumpSpeed = 4.0f;
    character.jumpPower = 1.0f;
    return character;
  }
  template <class N>
  N& Node(const Vec3& at) {
    // The number counts the nodes created in the whole test, not the position in a path, so the
    // object names stay distinct.
    SceneObject& object = Create("Node " + std::to_string(nodeCount_++));
    object.GetTransform().SetPosition(at);
    return object.AddComponent<N>();
  }
  // Keeps the given order. A node's place in this list is the number that Watch writes into its
  // journal lines.
  static Path MakePath(const std::vector<NodeBehaviour*>& nodes, bool loop) {
    Path path;
    for (NodeBehaviour* n : nodes) path.nodes.emplace_back(n);
    path.loop = loop;
    return path;
  }
  /// Records the agent's events and every completion of the nodes of `path`.
  std::shared_ptr<Journal> Watch(PathAgent& agent, const Path& path) {
    // The handlers share ownership of the journal, so it stays valid for events raised after the
    // test's own handle has gone out of scope.
    auto journal = std::make_shared<Journal>();
    // A raw pointer, so the agent must outlive every completion of the watched nodes. The block
    // that destroys its agent mid-walk does not call Watch.
    PathAgent* a = &agent;
    engine::Engine* eng = &Eng();
    for (size_t i = 0; i < path.nodes.size(); ++i) {
      NodeBehaviour* node = path.nodes[i].Get();
      // An unset entry is skipped but still uses up its index, so journal numbers keep matching
      // positions in the path.
      if (node == nullptr) continue;
      node->NodeCompleted.Subscribe([journal, a, eng, i] {
        journal->lines.push_back("node " + std::to_string(i));
        journal->arrivals.push_back(a->GetTransform().GetPosition());
        journal->times.push_back(eng->GetClock().time);
      });
    }
    agent.MoveStarted.Subscribe([journal] { journal->lines.push_back("started"); });
    agent.MoveEnded.Subscribe([journal, a] {
      journal->lines.push_back("ended");
      journal->endedAt = a->GetTransform().GetPosition();
    });
    return journal;
  }
  // Activating the object wakes the agent, so path, autoPlay, preserveRigidbody and the like have
  // to be set before this.
  static void Wake(PathAgent& agent) { agent.GetSceneObject().SetActive(true); }
  double Now() { return Eng().GetClock().time; }
  // Steps frame by frame until the end is recorded or the limit of scaled time has passed. Running
  // out of time is not reported here, so callers check the journal or endedAt afterwards.
  void RunUntilEnded(const Journal& journal, double limit = 10.0) {
    const double start = Now();
    while (!journal.endedAt && Now() - start < limit) Frames(1);
  }

 private:
  int nodeCount_ = 0;
};

TEST_F(PathingTest, ANonLoopingPathIsWalkedNodeByNodeAndEndsOnceAfterTheLast) {
  MovableCharacter& agent = Character();
  // The legs run from (0,0,0) to (0,0,2), (2,0,2) and (2,0,0). No two nodes share a position, so
  // each arrival identifies its node.
  MoveNode& first = Node<MoveNode>({0, 0, 2});
  JumpNode& second = Node<JumpNode>({2, 0, 2});
  MoveNode& third = Node<MoveNode>({2, 0, 0});
  agent.path = MakePath({&first, &second, &third}, false);
  Wake(agent);
  auto journal = Watch(agent, *agent.path);
  EXPECT_TRUE(agent.Body()->IsKinematic());  // made kinematic at wake-up
  // An index of -1 means that no walk has begun. Play sets it to 0 within the call, before any
  // frame runs.
  EXPECT_EQ(agent.currentIndex(), -1);

  const double start = Now();
  agent.Play();
  EXPECT_EQ(agent.currentIndex(), 0);
  EXPECT_EQ(agent.lastNode(), &first);
  // This is the first leg's 0.5 s plus half of the jump's 0.5 s. With a jumpPower of 1 the agent
  // is then near its highest point, well above the 0.5 checked below.
  Seconds(0.75);
  EXPECT_EQ(agent.currentIndex(), 1);
  EXPECT_TRUE(second.t().IsPlaying());
  EXPECT_GT(agent.GetTransform().GetPosition().y, 0.5f);  // in the air, half-way through the jump
  RunUntilEnded(*journal);
  // The extra second gives a second end or a repeated node the time to show up in the journal.
  Seconds(1.0);

  // There is no "started" line, because Play walks the agent's path without raising MoveStarted;
  // RunPath raises it.
  const std::vector<std::string> expected = {"node 0", "node 1", "node 2", "ended"};
  EXPECT_EQ(journal->lines, expected);
  ASSERT_EQ(journal->arrivals.size(), 3u);
  ExpectNear(journal->arrivals[0], {0, 0, 2});
  ExpectNear(journal->arrivals[1], {2, 0, 2});
  ExpectNear(journal->arrivals[2], {2, 0, 0});
  // Two units at four units per second each, in physics steps of 0.02 s.
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(journal->times[i] - start, 0.5 * static_cast<double>(i + 1), 0.05) << i;
  // After the last node the index equals the number of nodes, while lastNode keeps pointing at the
  // final one.
  EXPECT_EQ(agent.currentIndex(), 3);
  EXPECT_EQ(agent.lastNode(), &third);
  EXPECT_TRUE(agent.Body()->IsKinematic());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(PathingTest, ALoopingPathOfTwoNodesIsVisitedOverAndOverAndNeverEnds) {
  MovableCharacter& agent = Character();
  MoveNode& a = Node<MoveNode>({0, 0, 1});
  MoveNode& b = Node<MoveNode>({0, 0, 0});
  agent.linearMovementSpeed = 2.0f;
  agent.path = MakePath({&a, &b}, true);
  agent.autoPlay = true;
  Wake(agent);
  // No frame has run since wake-up, so the handlers are in place before the first node can be
  // reached.
  auto journal = Watch(agent, *agent.path);

  // Each leg is 1 unit at 2 units per second, so six legs are done at about 3.0 s. The remaining
  // 0.2 s absorbs the physics steps and is too short for a seventh completion; the agent is then
  // heading for node 0 again.
  Seconds(3.2);

  const std::vector<std::string> expected = {"node 0", "node 1", "node 0",
                                             "node 1", "node 0", "node 1"};
  EXPECT_EQ(journal->lines, expected);
  EXPECT_EQ(agent.currentIndex(), 0);
  EXPECT_EQ(agent.lastNode(), &a);
  for (size_t i = 0; i < journal->arrivals.size(); ++i)
    ExpectNear(journal->arrivals[i], i % 2 == 0 ? Vec3(0, 0, 1) : Vec3(0, 0, 0));
}

// Play and autoPlay leave the body kinematic throughout. RunPath makes it dynamic for the walk and
// kinematic again at the end. With preserveRigidbody the body is left as authored in every phase.
TEST_F(PathingTest, OnlyRunPathStartsAWalkThatMakesTheBodyDynamic) {
  enum class Start { Play, AutoPlay, RunPath };
  struct Case {
    Start start;
    bool preserveRigidbody;
    // Number of MoveStarted events expected in the journal, which is attached after wake-up.
    int started;
    bool kinematicAtWake;
    bool kinematicWhileWalking;
    bool kinematicAtEnd;
  };
  const std::vector<Case> cases = {
      {Start::Play, false, 0, true, true, true},
      {Start::AutoPlay, false, 0, true, true, true},
      {Start::RunPath, false, 1, true, false, true},
      // The body keeps its authored (dynamic) state whatever happens.
      {Start::Play, true, 0, false, false, false},
      {Start::RunPath, true, 1, false, false, false},
  };
  for (const Case& c : cases) {
    // The trace number is the start kind times ten, plus one for a preserved body: 21 is RunPath
    // with preserveRigidbody, 10 is autoPlay without it.
    SCOPED_TRACE(static_cast<int>(c.start) * 10 + (c.preserveRigidbody ? 1 : 0));
    MovableCharacter& agent = Character();
    MoveNode& node = Node<MoveNode>({0, 0, 1});
    const Path path = MakePath({&node}, false);
    agent.preserveRigidbody = c.preserveRigidbody;
    // RunPath receives the path as its argument, so in those cases the agent has none of its own.
    // The journal watches the same node through the local path.
    if (c.start != Start::RunPath) agent.path = path;
    agent.autoPlay = c.start == Start::AutoPlay;
    Wake(agent);
    auto journal = Watch(agent, path);
    Rigidbody& body = *agent.Body();
    EXPECT_EQ(body.IsKinematic(), c.kinematicAtWake);

    if (c.start == Start::Play) agent.Play();
    if (c.start == Start::RunPath) agent.RunPath(path);
    // At 4 units per second this covers about 0.4 of the 1-unit leg, so the body is examined while
    // the walk is still going on.
    Seconds(0.1);
    EXPECT_EQ(journal->Count("started"), c.started);
    EXPECT_EQ(body.IsKinematic(), c.kinematicWhileWalking);
    EXPECT_GT(agent.GetTransform().GetPosition().z, 0.1f);  // on its way
    RunUntilEnded(*journal);
    EXPECT_EQ(journal->Count("ended"), 1);
    EXPECT_EQ(body.IsKinematic(), c.kinematicAtEnd);
    // Puts this agent away so that it takes no part in the remaining cases, whose agents start at
    // the same place.
    agent.GetSceneObject().SetActive(false);
  }
}

TEST_F(PathingTest, EmptyAndUnsetPaths) {
  SceneObject& rig = Create("Rig");
  MovableCharacter& agent = Character(Vec3(0.0f), &rig);
  Wake(agent);
  // An empty path offers no nodes to subscribe to, so this journal hears only the agent's own
  // start and end.
  auto journal = Watch(agent, Path{});

  agent.Play();  // no path: nothing at all
  EXPECT_TRUE(journal->lines.empty());
  EXPECT_EQ(agent.currentIndex(), -1);

  // MoveStarted is raised even when no path is given, but nothing follows it: there is no end
  // event and the agent's path stays unset.
  agent.RunPath(std::nullopt);
  EXPECT_EQ(journal->lines, std::vector<std::string>{"started"});
  EXPECT_FALSE(agent.path.has_value());

  // An empty path that does not loop ends at once, inside the call.
  journal->lines.clear();
  agent.RunPath(Path{});
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"started", "ended"}));
  // Zero is the number of nodes here, so the index follows the same rule as after a longer
  // finished walk.
  EXPECT_EQ(agent.currentIndex(), 0);
  EXPECT_TRUE(Errors().empty());

  // An empty looping path is an authoring error: reported with the agent's place, no crash.
  journal->lines.clear();
  agent.RunPath(MakePath({}, true));
  Frames(5);
  // Play adds no line of its own, so the single "started" comes from RunPath, while both calls log
  // the error.
  agent.Play();
  EXPECT_EQ(journal->lines, std::vector<std::string>{"started"});
  // The previous run left the index at 0, so -1 shows that the failed start resets it.
  EXPECT_EQ(agent.currentIndex(), -1);
  EXPECT_EQ(agent.lastNode(), nullptr);
  EXPECT_EQ(log_.Count("Path agent Rig/Walker: its looping path has no node; the agent does "
                       "not move"),
            2);  // once per start
}

TEST_F(PathingTest, ForceStopInAJumpLeavesTheAgentInTheAirUntilAWalkStartsAgain) {
  MovableCharacter& agent = Character();
  agent.jumpSpeed = 2.0f;
  agent.jumpPower = 2.0f;
  JumpNode& jump = Node<JumpNode>({4, 0, 0});
  MoveNode& move = Node<MoveNode>({4, 0, 4});
  agent.path = MakePath({&jump, &move}, false);
  Wake(agent);
  auto journal = Watch(agent, *agent.path);

  agent.ForceStop();  // before any node: nothing happens
  agent.Play();
  // The jump covers 4 units at 2 units per second and so lasts 2 s. One second is its middle: x is
  // near 2, and y is near the jumpPower of 2.
  Seconds(1.0);
  const Vec3 stoppedAt = agent.GetTransform().GetPosition();
  EXPECT_NEAR(stoppedAt.x, 2.0f, 0.1f);
  EXPECT_NEAR(stoppedAt.y, 2.0f, 0.1f);  // the top of the jump
  agent.ForceStop();
  // The tween is no longer active after the stop, and as the body has no gravity, nothing else
  // brings the agent down.
  EXPECT_FALSE(jump.t().IsActive());
  Seconds(2.0);
  ExpectNear(agent.GetTransform().GetPosition(), stoppedAt);
  EXPECT_TRUE(journal->lines.empty());  // the node never completed
  // The stop leaves the index on the interrupted node; it does not count as reaching it.
  EXPECT_EQ(agent.currentIndex(), 0);

  // Starting again walks the whole path from the first node, exactly once.
  agent.Play();
  RunUntilEnded(*journal);
  // Leaves time for any remainder of the interrupted jump to complete a node a second time.
  Seconds(1.0);
  const std::vector<std::string> expected = {"node 0", "node 1", "ended"};
  EXPECT_EQ(journal->lines, expected);
  ASSERT_TRUE(journal->endedAt);
  ExpectNear(*journal->endedAt, {4, 0, 4});
  EXPECT_EQ(agent.currentIndex(), 2);
}

TEST_F(PathingTest, StartingAgainDuringAMoveDropsTheOldMovement) {
  MovableCharacter& agent = Character();
  agent.linearMovementSpeed = 2.0f;
  MoveNode& a = Node<MoveNode>({0, 0, 2});
  MoveNode& b = Node<MoveNode>({2, 0, 2});
  agent.path = MakePath({&a, &b}, false);
  Wake(agent);
  auto journal = Watch(agent, *agent.path);

  agent.Play();
  // At 2 units per second the agent has covered 1 of the 2 units to the first node.
  Seconds(0.5);
  agent.Play();  // half-way to the first node
  RunUntilEnded(*journal);
  Seconds(1.0);

  // If the first tween survived the restart, its completion would add another "node 0" and push
  // the walk on twice. One line for each node rules that out.
  const std::vector<std::string> expected = {"node 0", "node 1", "ended"};
  EXPECT_EQ(journal->lines, expected);
  ExpectNear(journal->arrivals[0], {0, 0, 2});
  ExpectNear(*journal->endedAt, {2, 0, 2});
}

TEST_F(PathingTest, NodesThatCannotMoveTheAgentAndThingsThatGoAwayMidWalk) {
  // A node ignores an agent kind it does not know: the agent waits at it for good.
  {
    SceneObject& object = Create("Statue");
    object.SetActive(false);
    auto& agent = object.AddComponent<StandingAgent>();
    MoveNode& node = Node<MoveNode>({0, 0, 3});
    agent.path = MakePath({&node}, false);
    object.SetActive(true);
    auto journal = Watch(agent, *agent.path);
    agent.Play();
    Seconds(2.0);
    EXPECT_TRUE(journal->lines.empty());
    EXPECT_FALSE(node.t().IsSet());
    EXPECT_EQ(agent.currentIndex(), 0);
  }
  // A character without a rigid body is reported at wake-up and is not moved.
  {
    SceneObject& object = Create("Ghost");
    object.SetActive(false);
    auto& agent = object.AddComponent<MovableCharacter>();
    MoveNode& node = Node<MoveNode>({0, 0, 3});
    agent.path = MakePath({&node}, false);
    object.SetActive(true);
    EXPECT_EQ(log_.Count("Movable character Ghost has no rigid body; path nodes cannot move it"),
              1);
    agent.Play();
    Seconds(1.0);
    EXPECT_FALSE(node.t().IsSet());
    ExpectNear(object.GetTransform().GetPosition(), Vec3(0.0f));
  }
  // A node destroyed mid-move stops the movement and never completes.
  {
    MovableCharacter& agent = Character({5, 0, 0});
    MoveNode& node = Node<MoveNode>({5, 0, 4});
    agent.path = MakePath({&node}, false);
    Wake(agent);
    auto journal = Watch(agent, *agent.path);
    agent.Play();
    Seconds(0.5);
    const engine::tween::Tween movement = node.t();
    engine::Destroy(&node.GetSceneObject());
    Frames(1);
    EXPECT_FALSE(movement.IsActive());
    const Vec3 stoppedAt = agent.GetTransform().GetPosition();
    Seconds(1.0);
    ExpectNear(agent.GetTransform().GetPosition(), stoppedAt);
    EXPECT_TRUE(journal->lines.empty());
    agent.ForceStop();  // its node is gone: nothing to stop
  }
  // An agent destroyed mid-move takes its movement with it.
  {
    MovableCharacter& agent = Character({-5, 0, 0});
    MoveNode& node = Node<MoveNode>({-5, 0, 4});
    agent.path = MakePath({&node}, false);
    Wake(agent);
    agent.Play();
    Seconds(0.5);
    engine::Destroy(&agent.GetSceneObject());
    Frames(1);
    EXPECT_FALSE(node.t().IsActive());
    EXPECT_EQ(node.NodeCompleted.Count(), 0);
    Seconds(1.0);
  }
  // A node entry that is unset is reported and stops the walk there.
  {
    SceneObject& rig = Create("Rig");
    MovableCharacter& agent = Character({9, 0, 0}, &rig);
    MoveNode& node = Node<MoveNode>({9, 0, 1});
    Path path = MakePath({&node}, false);
    path.nodes.emplace_back();
    agent.path = path;
    Wake(agent);
    auto journal = Watch(agent, path);
    agent.Play();
    Seconds(1.0);
    EXPECT_EQ(journal->lines, std::vector<std::string>{"node 0"});
    EXPECT_EQ(agent.currentIndex(), 1);
    EXPECT_EQ(
        log_.Count("Path agent Rig/Walker: node 1 of its path is unset or gone; the agent stops "
                   "there"),
        1);
    // The agent's authoring rule reported the empty entry at its wake-up already.
    EXPECT_EQ(log_.Count("'Rig/Walker' Pathing.MovableCharacter.path: node 1 names no node: the "
                         "agent stops there"),
              1);
  }
  EXPECT_EQ(Errors().size(), 3u);  // the reports above, nothing else
}

TEST_F(PathingTest, APathComponentFeedsAgentsWithoutAPathOfTheirOwn) {
  // The second pass also gives the agent a path of its own, which then takes precedence over the
  // component's.
  for (bool ownPath : {false, true}) {
    MovableCharacter& agent = Character();
    MoveNode& placed = Node<MoveNode>({0, 0, 1});
    MoveNode& own = Node<MoveNode>({1, 0, 0});
    SceneObject& holder = Create("Route");
    auto& route = holder.AddComponent<Pathing::PathAsComponent>();
    route.path = MakePath({&placed}, false);
    agent.pathAsComponent = &route;
    if (ownPath) agent.path = MakePath({&own}, false);
    agent.autoPlay = true;
    Wake(agent);
    // Only the route's node is watched. In the second pass the journal still receives the agent's
    // end, which is all that is read below.
    auto journal = Watch(agent, route.path);
    RunUntilEnded(*journal, 3.0);
    ASSERT_TRUE(journal->endedAt);
    ExpectNear(*journal->endedAt, ownPath ? Vec3(1, 0, 0) : Vec3(0, 0, 1));
    agent.GetSceneObject().SetActive(false);
  }
}

TEST_F(PathingTest, PathsAuthoredInASceneFileAndCopiedWithTheirNodes) {
  // The patrol is inactive, so its guard stays put despite autoPlay. The runner is active but has
  // a null path, so it waits for the RunPath call below.
  const std::string scene = R"({"name": "Yard", "objects": [
    {"name": "Patrol", "id": "patrol", "active": false, "children": [
      {"name": "Guard", "components": [
        {"type": "Engine.Rigidbody", "fields": {"useGravity": false}},
        {"type": "Pathing.MovableCharacter", "id": "guard", "fields": {
           "linearMovementSpeed": 2, "jumpSpeed": 2, "jumpPower": 0.5, "autoPlay": true,
           "path": {"nodes": [{"ref": "gate"}, {"ref": "wall"}], "loop": false}}}]},
      {"name": "Gate", "transform": {"position": [0, 0, 2]},
       "components": [{"type": "Pathing.MoveNode", "id": "gate"}]},
      {"name": "Wall", "transform": {"position": [0, 0, 3]},
       "components": [{"type": "Pathing.JumpNode", "id": "wall"}]}]},
    {"name": "Runner", "components": [
      {"type": "Engine.Rigidbody", "fields": {"useGravity": false}},
      {"type": "Pathing.MovableCharacter", "id": "runner",
       "fields": {"linearMovementSpeed": 5, "path": null}}]},
    {"name": "Route", "components": [{"type": "Pathing.PathAsComponent", "id": "route",
       "fields": {"path": {"nodes": [{"ref": "post"}]}}}]},
    {"name": "Post", "transform": {"position": [5, 0, 0]},
     "components": [{"type": "Pathing.MoveNode", "id": "post"}]}
  ]})";
  Eng().GetSystem<engine::AssetLibrary>().LoadSceneText(scene, "yard.json", ActiveScene());
  SceneObject& patrol = *ActiveScene().FindObject("Patrol");
  auto* runner = ActiveScene().FindObject("Runner")->GetComponent<MovableCharacter>();
  auto* route = ActiveScene().FindObject("Route")->GetComponent<Pathing::PathAsComponent>();
  ASSERT_NE(runner, nullptr);
  ASSERT_NE(route, nullptr);
  EXPECT_FALSE(runner->path.has_value());

  // A copy of the inactive patrol walks its own nodes.
  SceneObject& copy = engine::Instantiate(patrol);
  // The nodes are children of the copy and move with it, which puts its Gate at (10,0,2) and its
  // Wall at (10,0,3).
  copy.GetTransform().SetPosition({10, 0, 0});
  copy.SetActive(true);
  auto* guard = copy.GetComponentInChildren<MovableCharacter>();
  ASSERT_NE(guard, nullptr);
  ASSERT_TRUE(guard->path.has_value());
  ASSERT_EQ(guard->path->nodes.size(), 2u);
  // The copied path has to refer to the copied Gate. If it still named the original, the guard
  // would head for (0,0,2) instead.
  EXPECT_EQ(&guard->path->nodes[0]->GetSceneObject().GetTransform(),
            copy.GetTransform().Find("Gate"));
  auto guardJournal = Watch(*guard, *guard->path);

  // An authored call runs the placed route.
  auto runnerJournal = Watch(*runner, route->path);
  // The argument is the component rather than a path, as an authored call would pass it; the
  // method is found by its name.
  EXPECT_TRUE(engine::TypeRegistry::Global().InvokeMethod(
      *runner, "RunPath", engine::MethodArg(engine::Ref<engine::Object>(route))));
  EXPECT_EQ(runnerJournal->Count("started"), 1);
  EXPECT_FALSE(runner->Body()->IsKinematic());

  // Both walk at the same time. The guard needs 1 s for 2 units and 0.5 s for the 1-unit jump, the
  // runner 1 s for 5 units, so the second wait normally has nothing left to do.
  RunUntilEnded(*guardJournal, 5.0);
  RunUntilEnded(*runnerJournal, 5.0);
  ASSERT_TRUE(guardJournal->endedAt);
  ExpectNear(*guardJournal->endedAt, {10, 0, 3});
  ASSERT_TRUE(runnerJournal->endedAt);
  ExpectNear(*runnerJournal->endedAt, {5, 0, 0});
  EXPECT_TRUE(runner->Body()->IsKinematic());
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
