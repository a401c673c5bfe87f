#pragma once
// A small UI world for the tests: a fresh scene at the reference screen size (one reference unit = one pixel, the
// canvas centre at (360, 780)), canvases as layers, boxes placed by centre and size, and pointer gestures.

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Scene::ResetActive();
    engine::Screen::Reset();
    engine::EventSystem::Main().Reset();
  }
  void TearDown() override {
    engine::EventSystem::Main().Reset();
    engine::Scene::ResetActive();
  }

  static engine::Canvas* MakeCanvas(const std::string& name, int order) {
    auto* canvas = engine::GameObject::Create(name)->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(order);
    canvas->UpdateLayout(engine::Screen::Size());
    return canvas;
  }
  // A box centred at `centre` (parent units from the parent's centre) of `size`, with an image so it takes hits.
  static engine::Image* MakeBox(engine::Component* parent, const std::string& name, glm::vec2 centre, glm::vec2 size) {
    engine::GameObject* object = engine::GameObject::Create(name, parent->GetTransform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(centre);
    return object->AddComponent<engine::Image>();
  }
  // Screen point of a canvas point given from the canvas centre (the reference screen maps 1:1).
  static glm::vec2 Screen(glm::vec2 fromCentre) { return glm::vec2(360.0f, 780.0f) + fromCentre; }

  static void Tap(glm::vec2 point) {
    engine::EventSystem::Main().Process(true, true, false, point);
    engine::EventSystem::Main().Process(false, false, true, point);
  }
  // Press at `from`, move in `steps` equal frames to `to`, release there.
  static void Drag(glm::vec2 from, glm::vec2 to, int steps) {
    auto& events = engine::EventSystem::Main();
    events.Process(true, true, false, from);
    for (int i = 1; i <= steps; ++i) events.Process(false, true, false, from + (to - from) * (float(i) / steps));
    events.Process(false, false, true, to);
  }
};

}  // namespace uitest
