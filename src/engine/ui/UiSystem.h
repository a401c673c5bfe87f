#pragma once
// The UI's part of a frame, in order:
//   1. every live canvas fits itself to the screen and lays out its tree
//   2. the event system turns this frame's pointer input into widget events
//   3. scroll views move (inertia, springing back) and frame meters count
// Drawing comes later in the frame, after the 3D cameras: UiRenderer::Render.

#include "engine/ui/UiRenderer.h"

namespace engine {

class Input;

namespace UiSystem {

void Update(const Input& input, float unscaledDeltaTime, double realTime);
// Steps 1 and 3 alone (tests that drive events themselves).
void Layout();
void Tick(float unscaledDeltaTime, double realTime);

}  // namespace UiSystem

// Names the UI components for templates: "RectTransform", "Canvas", "CanvasGroup", "Image", "UICircleImage",
// "Text", "Button", "ScrollRect", "RectMask2D", "EventTriggerListener", "FPSMeter".
void RegisterUiComponents();

}  // namespace engine
