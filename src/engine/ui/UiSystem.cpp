/*
 * Runs the UI's share of a frame and registers its components by name. Update lays out first,
 * because hit tests use the rectangles, then lets the event system handle the pointer, passes the
 * wheel on, and advances scroll views and meters.
 */
#include "engine/ui/UiSystem.h"

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTriggerListener.h"
#include "engine/ui/FPSMeter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UICircleImage.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {

namespace UiSystem {

void Layout() {
  for (Canvas* canvas : Canvas::LiveSorted()) canvas->UpdateLayout(Screen::Size());
}

void Tick(float unscaledDeltaTime, double realTime) {
  // Copies: a tick may enable or disable other widgets.
  const std::vector<ScrollRect*> scrolls = ScrollRect::Live();
  for (ScrollRect* scroll : scrolls) scroll->Tick(unscaledDeltaTime);
  const std::vector<FPSMeter*> meters = FPSMeter::Live();
  for (FPSMeter* meter : meters) meter->Tick(realTime);
}

// The wheel scrolls the innermost scroll view under the pointer, if the pointer reaches it.
void ScrollUnderPointer(const Input& input) {
  // Without wheel movement the raycast is skipped.
  if (input.WheelDelta() == glm::vec2(0.0f)) return;
  const UiHit hit = RaycastTopmost(input.PointerPosition());
  if (!hit) return;
  // Starts at the graphic that was hit and climbs its parents. Scroll views that are disabled or
  // inactive are passed over, and the first live one takes the whole movement.
  for (Transform* at = hit.Object()->GetTransform(); at != nullptr; at = at->Parent()) {
    if (auto* scroll = at->GetGameObject()->GetComponent<ScrollRect>(); scroll && scroll->IsActiveAndEnabled()) {
      scroll->Scroll(input.WheelDelta());
      return;
    }
  }
}

void Update(const Input& input, float unscaledDeltaTime, double realTime) {
  Layout();
  EventSystem::Main().Process(input);
  // Does its own raycast after the events, so it sees what their handlers changed, and before
  // Tick, so scroll views advance with the wheel already applied.
  ScrollUnderPointer(input);
  Tick(unscaledDeltaTime, realTime);
}

}  // namespace UiSystem

// The strings are what templates spell, so changing one breaks templates that use the old name.
void RegisterUiComponents() {
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<UICircleImage>("UICircleImage");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<ScrollRect>("ScrollRect");
  ComponentRegistry::Register<RectMask2D>("RectMask2D");
  ComponentRegistry::Register<EventTriggerListener>("EventTriggerListener");
  ComponentRegistry::Register<FPSMeter>("FPSMeter");
}

}  // namespace engine
