// Pointer events reach the topmost widget of the topmost layer; fade groups let pointers through or disarm
// buttons; a press becomes a drag only past the threshold, and a drag taken by a scroll view cancels the click;
// the wheel scrolls the view under the pointer.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTriggerListener.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

class EventRoutingTest : public uitest::UiTest {
 protected:
  // A button covering `size` at `centre` that counts its clicks.
  Button* MakeButton(Component* parent, const std::string& name, glm::vec2 centre, glm::vec2 size, int& clicks) {
    Image* image = MakeBox(parent, name, centre, size);
    Button* button = image->GetGameObject()->AddComponent<Button>();
    button->AddListener([&clicks] { ++clicks; });
    return button;
  }
};

TEST_F(EventRoutingTest, TopmostLayerAndTopmostSiblingWin) {
  Canvas* first = MakeCanvas("FirstLayer", 0);
  Canvas* second = MakeCanvas("SecondLayer", 1);
  int low = 0, high = 0, under = 0, over = 0;
  MakeButton(first, "Low", {0, 0}, {300, 300}, low);
  MakeButton(second, "High", {0, 0}, {100, 100}, high);
  Tap(Screen({0, 0}));
  EXPECT_EQ(high, 1);
  EXPECT_EQ(low, 0);
  Tap(Screen({120, 0}));  // only the lower layer is there
  EXPECT_EQ(low, 1);

  // Within a layer the later sibling is drawn, and hit, on top.
  MakeButton(first, "Under", {0, -400}, {100, 100}, under);
  MakeButton(first, "Over", {0, -400}, {100, 100}, over);
  Tap(Screen({0, -400}));
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  Tap(Screen({500, 500}));  // nothing there
  EXPECT_EQ(low + high + under + over, 3);
}

TEST_F(EventRoutingTest, AGraphicWithoutHandlersStillCoversWhatIsBelow) {
  Canvas* first = MakeCanvas("FirstLayer", 0);
  Canvas* second = MakeCanvas("SecondLayer", 1);
  int clicks = 0;
  MakeButton(first, "Button", {0, 0}, {100, 100}, clicks);
  Image* backdrop = MakeBox(second, "Backdrop", {0, 0}, {720, 1560});
  Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 0);
  backdrop->SetRaycastTarget(false);
  Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
  backdrop->SetRaycastTarget(true);
  backdrop->GetGameObject()->SetActive(false);
  Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventRoutingTest, FadeGroupsBlockOrPassPointers) {
  Canvas* first = MakeCanvas("FirstLayer", 0);
  Canvas* second = MakeCanvas("SecondLayer", 1);
  int low = 0, high = 0;
  MakeButton(first, "Low", {0, 0}, {300, 300}, low);
  GameObject* panel = GameObject::Create("Panel", second->GetTransform());
  panel->AddComponent<RectTransform>()->StretchToParent();
  auto* group = panel->AddComponent<CanvasGroup>();
  Button* high_button = MakeButton(panel->GetComponent<RectTransform>(), "High", {0, 0}, {100, 100}, high);

  group->SetAlpha(0.0f);  // invisible but still blocking: a fade does not change input
  Tap(Screen({0, 0}));
  EXPECT_EQ(high, 1);

  group->SetBlocksRaycasts(false);
  Tap(Screen({0, 0}));
  EXPECT_EQ(high, 1);
  EXPECT_EQ(low, 1);

  group->SetBlocksRaycasts(true);
  group->SetInteractable(false);  // catches the pointer, clicks nothing
  Tap(Screen({0, 0}));
  EXPECT_EQ(high, 1);
  EXPECT_EQ(low, 1);
  EXPECT_FALSE(high_button->IsInteractable());
  EXPECT_FALSE(high_button->Press());
}

TEST_F(EventRoutingTest, ClickNeedsPressAndReleaseOnTheSameButton) {
  Canvas* canvas = MakeCanvas("Canvas", 0);
  int a = 0, b = 0;
  Button* buttonA = MakeButton(canvas, "A", {-100, 0}, {100, 100}, a);
  MakeButton(canvas, "B", {100, 0}, {100, 100}, b);
  auto& events = EventSystem::Main();
  events.Process(true, true, false, Screen({-100, 0}));
  EXPECT_TRUE(buttonA->IsPressed());
  EXPECT_EQ(buttonA->TargetGraphic()->Tint(), buttonA->PressedColor());
  events.Process(false, false, true, Screen({100, 0}));  // released over B
  EXPECT_EQ(a + b, 0);
  EXPECT_FALSE(buttonA->IsPressed());
  EXPECT_EQ(buttonA->TargetGraphic()->Tint(), buttonA->NormalColor());

  // A small wobble on a button without a drag handler is still a click.
  Drag(Screen({-100, 0}), Screen({-70, 10}), 3);
  EXPECT_EQ(a, 1);
}

TEST_F(EventRoutingTest, ButtonsInAScrollViewClickOrScrollByTheDragThreshold) {
  Canvas* canvas = MakeCanvas("Canvas", 0);
  Image* view = MakeBox(canvas, "List", {0, 0}, {400, 400});
  auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
  GameObject* contentObject = GameObject::Create("Content", view->GetTransform());
  auto* content = contentObject->AddComponent<RectTransform>();
  content->SetSizeDelta({400, 1200});
  content->SetAnchors({0.5f, 1}, {0.5f, 1});
  content->SetPivot({0.5f, 1});
  scroll->SetContent(content);
  scroll->SetHorizontal(false);
  scroll->SetInertia(false);
  int clicks = 0;
  Button* row_button = MakeButton(content, "Row", {0, -100}, {400, 100}, clicks);
  row_button->GetComponent<RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
  int begins = 0, drags = 0, ends = 0;
  auto* listener = EventTriggerListener::Get(view->GetGameObject());
  EXPECT_EQ(listener, EventTriggerListener::Get(view->GetGameObject()));
  listener->OnEventBeginDrag = [&](PointerEventData&) { ++begins; };
  listener->OnEventDrag = [&](PointerEventData&) { ++drags; };
  listener->OnEventEndDrag = [&](PointerEventData&) { ++ends; };

  // Row centre on screen: the list's top edge (780 + 200) minus 100.
  const glm::vec2 row{360, 880};
  Drag(row, row + glm::vec2(0, 9), 3);  // under the threshold of 10 pixels
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(begins, 0);
  EXPECT_EQ(content->AnchoredPosition(), glm::vec2(0, 0));

  Drag(row, row + glm::vec2(0, 150), 5);
  EXPECT_EQ(clicks, 1);  // the scroll view took the gesture
  EXPECT_EQ(begins, 1);
  EXPECT_GE(drags, 4);
  EXPECT_EQ(ends, 1);
  // The content follows 1:1 from where the drag began (the first 30-pixel step crossed the threshold), so it
  // does not jump when the drag starts.
  EXPECT_NEAR(content->AnchoredPosition().y, 120.0f, 1e-3f);
  EXPECT_EQ(content->AnchoredPosition().x, 0.0f);  // horizontal scrolling is off
}

TEST_F(EventRoutingTest, TheWheelScrollsTheViewUnderThePointerWithinItsContent) {
  Canvas* canvas = MakeCanvas("Canvas", 0);
  Image* view = MakeBox(canvas, "List", {0, 0}, {400, 400});
  auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
  auto* content = GameObject::Create("Content", view->GetTransform())->AddComponent<RectTransform>();
  content->SetSizeDelta({400, 1200});
  content->SetAnchors({0.5f, 1}, {0.5f, 1});
  content->SetPivot({0.5f, 1});
  scroll->SetContent(content);
  scroll->SetHorizontal(false);
  int clicks = 0;
  MakeButton(content, "Row", {0, -100}, {400, 100}, clicks)
      ->GetComponent<RectTransform>()
      ->SetAnchors({0.5f, 1}, {0.5f, 1});
  auto wheel = [](glm::vec2 at, float notches) {
    Input input;
    input.BeginFrame();
    input.ContactMove(Input::kMouseContact, at);
    input.AddWheel({0.0f, notches});
    UiSystem::Update(input, 1.0f / 60.0f, 0.0);
  };
  const float step = ScrollRect::kWheelStep;
  const struct {
    glm::vec2 at;
    float notches, contentY;
  } cases[] = {
      {{360, 880}, -1.0f, step},         // down a notch over a row: the content rises by one step
      {{360, 880}, -0.5f, 1.5f * step},  // a touchpad's half notch
      {{360, 880}, 2.0f, 0.0f},          // back up, and no further than the top
      {{360, 780}, -100.0f, 800.0f},     // no further than the bottom (1200 of content in a 400 view)
      {{100, 100}, 3.0f, 800.0f},        // outside the view: nothing scrolls
  };
  for (const auto& c : cases) {
    wheel(c.at, c.notches);
    EXPECT_NEAR(content->AnchoredPosition().y, c.contentY, 1e-3f) << c.notches;
  }
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventRoutingTest, TriggerListenerGetsPressAndClickAndMasksClipHits) {
  Canvas* canvas = MakeCanvas("Canvas", 0);
  Image* viewport = MakeBox(canvas, "Viewport", {0, 0}, {200, 200});
  viewport->SetRaycastTarget(false);
  viewport->GetGameObject()->AddComponent<RectMask2D>();
  Image* inside = MakeBox(viewport, "Inside", {0, 0}, {100, 100});
  Image* outside = MakeBox(viewport, "Outside", {0, 300}, {100, 100});  // clipped away by the viewport
  int downs = 0, clicks = 0, outsideDowns = 0;
  auto* listener = EventTriggerListener::Get(inside->GetGameObject());
  listener->OnEventPointerDown = [&](PointerEventData& data) {
    ++downs;
    EXPECT_EQ(data.pressPosition, Screen({0, 0}));
  };
  listener->OnEventPointClick = [&](PointerEventData&) { ++clicks; };
  EventTriggerListener::Get(outside->GetGameObject())->OnEventPointerDown = [&](PointerEventData&) { ++outsideDowns; };
  Tap(Screen({0, 0}));
  Tap(Screen({0, 300}));
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(outsideDowns, 0);
  EXPECT_EQ(EventTriggerListener::Get(nullptr), nullptr);
}

TEST_F(EventRoutingTest, AWidgetDestroyedWhileHeldGetsNothingMore) {
  Canvas* canvas = MakeCanvas("Canvas", 0);
  int clicks = 0;
  Button* button = MakeButton(canvas, "Button", {0, 0}, {100, 100}, clicks);
  auto& events = EventSystem::Main();
  events.Process(true, true, false, Screen({0, 0}));
  GameObject::DestroyImmediate(button->GetGameObject());
  events.Process(false, true, false, Screen({0, 40}));
  events.Process(false, false, true, Screen({0, 40}));
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(events.IsPointerDown());
}

}  // namespace
