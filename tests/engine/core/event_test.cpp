// Event dispatch: snapshot semantics, unsubscribing, lifetime-bound member subscriptions.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "tests/support/engine_test.h"

namespace {

using testing::ElementsAre;

// A plain object outside the engine, to show that members of any type can subscribe. It writes to
// a list it does not own, which must outlive it.
struct Listener {
  std::vector<std::string>* out;
  std::string name;
  void OnEvent(int v) { out->push_back(name + std::to_string(v)); }
};

TEST(EventTest, RaisesInSubscriptionOrderOverASnapshot) {
  engine::Event<int> event;
  std::vector<std::string> calls;
  // Declared ahead of the first handler, which captures it by reference, and filled in once the
  // second handler has subscribed.
  engine::Subscription second;
  event.Subscribe([&](int v) {
    calls.push_back("a" + std::to_string(v));
    event.Unsubscribe(second);  // still called now
    event.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });  // not now
  });
  second = event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
  event.Raise(1);
  EXPECT_THAT(calls, ElementsAre("a1", "b1"));
  calls.clear();
  event.Raise(2);
  // The first raise added one late handler and removed b. The second raise adds another late
  // handler, but its snapshot holds only the first, so late2 appears once.
  EXPECT_THAT(calls, ElementsAre("a2", "late2"));
}

TEST(EventTest, UnsubscribesByMemberOfTheSameObject) {
  engine::Event<int> event;
  std::vector<std::string> calls;
  Listener x{&calls, "x"}, y{&calls, "y"};
  event.Subscribe(&x, &Listener::OnEvent);
  event.Subscribe(&y, &Listener::OnEvent);
  // The object is part of the match: x is removed while y keeps the same member function. The
  // second try finds nothing and returns false.
  EXPECT_TRUE(event.Unsubscribe(&x, &Listener::OnEvent));
  EXPECT_FALSE(event.Unsubscribe(&x, &Listener::OnEvent));
  event.Raise(3);
  EXPECT_THAT(calls, ElementsAre("y3"));
}

TEST(EventTest, AnExceptionEndsTheDispatch) {
  engine::Event<> event;
  int after = 0;
  event.Subscribe([] { throw std::runtime_error("handler failed"); });
  event.Subscribe([&] { ++after; });
  // The exception leaves Raise and reaches the caller, and handlers later in the order are
  // skipped.
  EXPECT_THROW(event.Raise(), std::runtime_error);
  EXPECT_EQ(after, 0);
}

TEST(EventTest, RaisingWithoutSubscribersDoesNothing) {
  engine::Event<int> event;
  EXPECT_NO_THROW(event.Raise(1));
  EXPECT_EQ(event.Count(), 0);
}

// A component, so the event can tell when it has been destroyed, unlike the plain Listener.
class Hearer : public engine::Behaviour {
 public:
  int heard = 0;
  void Hear() { ++heard; }
};

class EventLifetimeTest : public testing_support::EngineTest {};

TEST_F(EventLifetimeTest, MemberSubscriptionOfADestroyedObjectIsInert) {
  engine::Event<> event;
  auto& object = Create("hearer");
  auto& hearer = object.AddComponent<Hearer>();
  event.Subscribe(&hearer, &Hearer::Hear);
  event.Raise();
  EXPECT_EQ(hearer.heard, 1);
  engine::Destroy(&object);
  // Destroy only takes effect at the end of the frame. After this line hearer and object dangle
  // and must not be read.
  Frames(1);
  EXPECT_NO_THROW(event.Raise());  // would touch freed memory under the sanitizers otherwise
  EXPECT_EQ(event.Count(), 0);
}

}  // namespace
