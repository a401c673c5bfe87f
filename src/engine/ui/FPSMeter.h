#pragma once
// A frame-rate overlay for debugging: counts frames and, at least every 0.1 s of real time, shows frames per
// second as "FPS: N" in green at font size 40, in a 300 x 300 area whose top-left corner is at half the screen
// width on the top edge. It draws through a Text child it makes for itself, so it belongs on a canvas.

#include "engine/scene/Component.h"

namespace engine {

class Text;

class FPSMeter : public Component {
 public:
  // One frame at real time `realTime` (seconds); UiSystem calls it with the real-time clock.
  void Tick(double realTime);
  float FPS() const { return m_FPS; }
  Text* Label() const { return label_; }

  static const std::vector<FPSMeter*>& Live();
  bool ReadFields(const nlohmann::json&, std::string&) override { return true; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float m_LastUpdateShowTime = 0.0f;
  float m_UpdateShowDeltaTime = 0.1f;
  int m_FrameUpdate = 0;
  float m_FPS = 0.0f;
  bool started_ = false;
  Text* label_ = nullptr;
};

}  // namespace engine
