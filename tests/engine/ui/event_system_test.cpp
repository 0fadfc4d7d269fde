// Tap dispatch: which element a tap at a screen point reaches, which handler receives it, and
// when in the frame that happens.

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

using engine::SceneObject;
using engine::Vec2;
using Names = std::vector<std::string>;

class UpdateNoter : public engine::Behaviour {
 public:
  void Update() override { ClickLog().push_back("update"); }
};

class EventSystemTest : public UiTest {
 protected:
  ClickRecorder& Handler(SceneObject& object) { return object.AddComponent<ClickRecorder>(); }
};

TEST_F(EventSystemTest, TapGoesToTheTopMostElementUnderThePoint) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& back = ImageElement(canvas, "back", {0, 0, 500, 500});
  SceneObject& front = ImageElement(canvas, "front", {250, 250, 500, 500});  // later sibling
  SceneObject& badge = ImageElement(back, "badge", {400, 400, 50, 50});      // child of back
  Handler(back);
  Handler(front);
  Handler(badge);

  Tap({100, 100});  // only the back image
  Tap({300, 300});  // back and front overlap: the later sibling is on top
  Tap({420, 420});  // the badge is under front, whose subtree is drawn later
  Tap({900, 900});  // nothing there
  EXPECT_EQ(ClickLog(), (Names{"back", "front", "front"}));

  // Deeper children draw over their parents.
  RectOf(front).anchoredPosition = {600, 600};
  Tap({420, 420});
  EXPECT_EQ(ClickLog(), (Names{"back", "front", "front", "badge"}));
}

TEST_F(EventSystemTest, HandlerReceivesTheScreenPositionAndTheObjects) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& button = Element(canvas, "button", {100, 100, 200, 100});
  SceneObject& icon = ImageElement(button, "icon", {10, 10, 50, 50});
  ClickRecorder& handler = Handler(button);
  Tap({125.5f, 130.25f});
  ASSERT_EQ(handler.clicks.size(), 1u);
  const engine::PointerEventData& data = handler.clicks[0];
  EXPECT_FLOAT_EQ(data.position.x, 125.5f);
  EXPECT_FLOAT_EQ(data.position.y, 130.25f);
  EXPECT_EQ(data.pressPosition, data.position);
  EXPECT_EQ(data.clickCount, 1);
  EXPECT_EQ(data.hitObject.Get(), &icon);
  EXPECT_EQ(data.clickedObject.Get(), &button);
}

TEST_F(EventSystemTest, NearestHandlerOnTheHitObjectOrAboveItReceivesTheTap) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& outer = ImageElement(canvas, "outer", {0, 0, 800, 800});
  SceneObject& middle = Element(outer, "middle", {0, 0, 400, 400});
  SceneObject& inner = ImageElement(middle, "inner", {0, 0, 100, 100});
  Handler(outer);
  ClickRecorder& middleHandler = Handler(middle);

  Tap({50, 50});    // inner has no handler: the nearest one above it is middle's
  Tap({600, 600});  // outer's own image
  EXPECT_EQ(ClickLog(), (Names{"middle", "outer"}));

  // Every handler on the receiving object is called; none above it.
  Handler(middle);
  Tap({50, 50});
  EXPECT_EQ(ClickLog(), (Names{"middle", "outer", "middle", "middle"}));

  // A disabled handler is passed over, and so is an object whose only handler is disabled.
  for (ClickRecorder* h : middle.GetComponents<ClickRecorder>()) h->SetEnabled(false);
  Tap({50, 50});
  EXPECT_EQ(ClickLog().back(), "outer");
  EXPECT_EQ(middleHandler.clicks.size(), 2u);

  // A handler on the hit object itself wins over the ones above.
  Handler(inner);
  Tap({50, 50});
  EXPECT_EQ(ClickLog().back(), "inner");
}

TEST_F(EventSystemTest, ElementsThatTakeNoClicksLetTheTapThrough) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& target = ImageElement(canvas, "target", {0, 0, 500, 500});
  Handler(target);
  SceneObject& overlay = ImageElement(canvas, "overlay", {0, 0, 500, 500});
  ClickRecorder& overlayHandler = Handler(overlay);
  auto* overlayImage = overlay.GetComponent<engine::Image>();

  struct Case {
    const char* name;
    std::function<void()> apply, undo;
  };
  auto& group = overlay.AddComponent<engine::CanvasGroup>();
  group.SetEnabled(false);
  const Case cases[] = {
      {"not a raycast target", [&] { overlayImage->raycastTarget = false; },
       [&] { overlayImage->raycastTarget = true; }},
      {"image disabled", [&] { overlayImage->SetEnabled(false); },
       [&] { overlayImage->SetEnabled(true); }},
      {"object inactive", [&] { overlay.SetActive(false); }, [&] { overlay.SetActive(true); }},
      {"group with alpha 0",
       [&] {
         group.SetEnabled(true);
         group.SetAlpha(0);
       },
       [&] {
         group.SetAlpha(1);
         group.SetEnabled(false);
       }},
      {"group that does not block clicks",
       [&] {
         group.SetEnabled(true);
         group.blocksRaycasts = false;
       },
       [&] {
         group.blocksRaycasts = true;
         group.SetEnabled(false);
       }},
      {"zero-sized rect",
       [&] {
         RectOf(overlay).sizeDelta = {0, 500};
       },
       [&] {
         RectOf(overlay).sizeDelta = {500, 500};
       }},
  };
  for (const Case& c : cases) {
    ClickLog().clear();
    c.apply();
    Tap({10, 10});
    EXPECT_EQ(ClickLog(), (Names{"target"})) << c.name;
    c.undo();
    ClickLog().clear();
    Tap({10, 10});
    EXPECT_EQ(ClickLog(), (Names{"overlay"})) << "after undoing: " << c.name;
  }
  EXPECT_EQ(overlayHandler.clicks.size(), std::size(cases));

  // A fully transparent colour does not matter: invisible tap surfaces still take taps.
  overlayImage->color = engine::Color::Clear();
  ClickLog().clear();
  Tap({10, 10});
  EXPECT_EQ(ClickLog(), (Names{"overlay"}));
}

TEST_F(EventSystemTest, GroupsAffectTheirWholeSubtreeUnlessAChildGroupIgnoresThem) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& below = ImageElement(canvas, "below", {0, 0, 1000, 1000});
  Handler(below);
  SceneObject& panel = Element(canvas, "panel", {0, 0, 1000, 1000});
  auto& group = panel.AddComponent<engine::CanvasGroup>();
  group.blocksRaycasts = false;
  SceneObject& plain = ImageElement(panel, "plain", {0, 0, 100, 100});
  Handler(plain);
  SceneObject& island = ImageElement(panel, "island", {500, 500, 100, 100});
  Handler(island);
  auto& islandGroup = island.AddComponent<engine::CanvasGroup>();
  islandGroup.ignoreParentGroups = true;

  Tap({50, 50});
  Tap({550, 550});
  EXPECT_EQ(ClickLog(), (Names{"below", "island"}));

  // An island that ignores its parent groups keeps taking taps under a parent of alpha 0.
  group.blocksRaycasts = true;
  group.SetAlpha(0);
  Tap({50, 50});
  Tap({550, 550});
  EXPECT_EQ(ClickLog(), (Names{"below", "island", "below", "island"}));
}

TEST_F(EventSystemTest, CanvasSortOrderDecidesBetweenCanvases) {
  SceneObject& high = MakeCanvas("high", 5);
  Handler(ImageElement(high, "onHigh", {0, 0, 500, 500}));
  SceneObject& low = MakeCanvas("low", 1);
  Handler(ImageElement(low, "onLow", {0, 0, 500, 500}));
  SceneObject& lowToo = MakeCanvas("lowToo", 1);
  Handler(ImageElement(lowToo, "onLowToo", {600, 600, 100, 100}));
  Handler(ImageElement(low, "lowCorner", {600, 600, 100, 100}));

  Tap({10, 10});    // the higher sorting order wins although it comes first in the scene
  Tap({610, 610});  // same order: the canvas later in the hierarchy is on top
  EXPECT_EQ(ClickLog(), (Names{"onHigh", "onLowToo"}));

  high.GetComponent<engine::Canvas>()->SetEnabled(false);
  Tap({10, 10});
  EXPECT_EQ(ClickLog().back(), "onLow");
  std::vector<std::string> order;
  for (const engine::UiElement& e : engine::UiSystem::Current().CollectElements())
    order.push_back(e.graphic->GetName());
  EXPECT_EQ(order, (Names{"onLow", "lowCorner", "onLowToo"}));
}

TEST_F(EventSystemTest, OnlyElementsBelowAnEnabledCanvasTakeTaps) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& nested = Element(canvas, "nested", {0, 0, 1000, 1000});
  auto& nestedCanvas = nested.AddComponent<engine::Canvas>();
  Handler(ImageElement(nested, "inNested", {0, 0, 100, 100}));
  SceneObject& loose = Eng().CreateObject("loose", true);  // no canvas above it
  loose.AddComponent<engine::Image>();
  Handler(loose);

  Tap({50, 50});
  Tap({500, 1000});  // the loose image's rect is at the screen's centre
  EXPECT_EQ(ClickLog(), (Names{"inNested"}));

  nestedCanvas.SetEnabled(false);  // a disabled nested canvas hides its subtree
  Tap({50, 50});
  EXPECT_EQ(ClickLog(), (Names{"inNested"}));
}

TEST_F(EventSystemTest, QueuedTapsAreDispatchedInTheInputPhaseBeforeUpdates) {
  SceneObject& canvas = MakeCanvas();
  Handler(ImageElement(canvas, "a", {0, 0, 100, 100}));
  Handler(ImageElement(canvas, "b", {200, 0, 100, 100}));
  Create("noter").AddComponent<UpdateNoter>();
  Frames(1);
  ClickLog().clear();

  engine::EventSystem& events = engine::EventSystem::Current();
  events.QueueTap({210, 10});
  events.QueueTap({10, 10});
  EXPECT_EQ(events.PendingTapCount(), 2);
  EXPECT_TRUE(ClickLog().empty());  // nothing happens until the frame runs
  Frames(1);
  EXPECT_EQ(ClickLog(), (Names{"b", "a", "update"}));
  EXPECT_EQ(events.PendingTapCount(), 0);
}

TEST_F(EventSystemTest, EachTapIsHitTestedAgainstTheCurrentUi) {
  // A handler that moves another element: the second tap of the frame sees the new place.
  SceneObject& canvas = MakeCanvas();
  SceneObject& mover = ImageElement(canvas, "mover", {0, 0, 100, 100});
  SceneObject& moved = ImageElement(canvas, "moved", {500, 500, 100, 100});
  Handler(moved);
  struct Mover : ClickRecorder {
    engine::RectTransform* target = nullptr;
    void OnPointerClick(const engine::PointerEventData& data) override {
      ClickRecorder::OnPointerClick(data);
      target->anchoredPosition = {0, 200};
    }
  };
  mover.AddComponent<Mover>().target = &RectOf(moved);
  engine::EventSystem::Current().QueueTap({10, 10});
  engine::EventSystem::Current().QueueTap({10, 210});
  Frames(1);
  EXPECT_EQ(ClickLog(), (Names{"mover", "moved"}));
}

TEST_F(EventSystemTest, ThrowingHandlerIsLoggedAndTheOthersStillRun) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& target = ImageElement(canvas, "target", {0, 0, 100, 100});
  Handler(target).throws = true;
  Handler(target);
  Tap({10, 10});
  EXPECT_EQ(ClickLog(), (Names{"target", "target"}));
  EXPECT_EQ(Errors(), (Names{"click handler failed"}));
}

TEST_F(EventSystemTest, DispatchReportsTheReceiver) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& withHandler = ImageElement(canvas, "withHandler", {0, 0, 100, 100});
  Handler(withHandler);
  ImageElement(canvas, "withoutHandler", {200, 0, 100, 100});
  engine::EventSystem& events = engine::EventSystem::Current();
  EXPECT_EQ(events.DispatchTap({10, 10}), &withHandler);
  EXPECT_EQ(events.DispatchTap({210, 10}), nullptr);  // hit, but nobody listens: dropped
  EXPECT_EQ(events.DispatchTap({10, 1500}), nullptr);
  EXPECT_EQ(ClickLog(), (Names{"withHandler"}));
}

TEST_F(EventSystemTest, TheReceiverOfATapIsKnownWithoutDispatchingIt) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& panel = ImageElement(canvas, "panel", {0, 0, 600, 600});
  SceneObject& button = Element(panel, "button", {100, 100, 200, 100});
  ImageElement(button, "label", {0, 0, 200, 100});     // no handler of its own
  ImageElement(canvas, "silent", {700, 0, 100, 100});  // hit, but nobody listens
  Handler(panel);
  ClickRecorder& buttonHandler = Handler(button);
  engine::EventSystem& events = engine::EventSystem::Current();

  EXPECT_EQ(events.TapReceiver({150, 150}), &button);  // through the label to the button
  EXPECT_EQ(events.TapReceiver({50, 50}), &panel);
  EXPECT_EQ(events.TapReceiver({750, 50}), nullptr);
  EXPECT_EQ(events.TapReceiver({50, 1500}), nullptr);
  buttonHandler.SetEnabled(false);
  EXPECT_EQ(events.TapReceiver({150, 150}), &panel);

  // The same answers on one picture of the screen, as the dispatch gives them.
  const std::vector<engine::UiElement> screen = engine::UiSystem::Current().CollectElements();
  for (const Vec2 point : {Vec2{150, 150}, Vec2{50, 50}, Vec2{750, 50}})
    EXPECT_EQ(engine::EventSystem::ReceiverOf(engine::UiSystem::TopElementAt(screen, point)),
              events.TapReceiver(point));
  EXPECT_TRUE(ClickLog().empty());
  EXPECT_EQ(events.DispatchTap({150, 150}), &panel);
}

}  // namespace
}  // namespace ui_test
