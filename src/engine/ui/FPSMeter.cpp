#include "engine/ui/FPSMeter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
std::vector<FPSMeter*>& LiveList() {
  static std::vector<FPSMeter*> live;
  return live;
}
}  // namespace

const std::vector<FPSMeter*>& FPSMeter::Live() { return LiveList(); }

void FPSMeter::Awake() {
  GameObject* object = GameObject::Create("FPSText", GetTransform());
  auto* rect = object->AddComponent<RectTransform>();
  // Top-left corner at half the width of the parent (the canvas: the screen), on its top edge.
  rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  rect->SetPivot({0.0f, 1.0f});
  rect->SetSizeDelta({300.0f, 300.0f});
  rect->SetAnchoredPosition({0.0f, 0.0f});
  label_ = object->AddComponent<Text>();
  label_->SetFontSize(40);
  label_->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
  label_->SetAlignment(TextAnchor::UpperLeft);
  label_->SetRaycastTarget(false);
  label_->SetText("FPS: 0");
}

void FPSMeter::OnEnable() { LiveList().push_back(this); }

void FPSMeter::OnDisable() {
  auto& live = LiveList();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void FPSMeter::Tick(double realTime) {
  const float now = static_cast<float>(realTime);
  if (!started_) {
    // The first call is the start: it sets the clock, and frames count from the next one.
    started_ = true;
    m_LastUpdateShowTime = now;
    return;
  }
  ++m_FrameUpdate;
  const float elapsed = now - m_LastUpdateShowTime;
  if (elapsed >= m_UpdateShowDeltaTime) {
    m_FPS = static_cast<float>(m_FrameUpdate) / elapsed;
    m_FrameUpdate = 0;
    m_LastUpdateShowTime = now;
    if (label_ != nullptr) label_->SetText("FPS: " + std::to_string(static_cast<long>(std::lround(m_FPS))));
  }
}

}  // namespace engine
