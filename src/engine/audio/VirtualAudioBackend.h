#pragma once
// Sources without any device: each position advances by the frame time the caller passes × pitch. Serves the
// headless mode's deterministic clock (simulated frames) and, fed real frame times, the silent fallback when no
// audio device opens at all. Nothing is decoded; clips only lend their length.

#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class VirtualAudioSource;

class VirtualAudioBackend final : public AudioBackend {
 public:
  explicit VirtualAudioBackend(std::string name = "virtual") : name_(std::move(name)) {}
  ~VirtualAudioBackend() override;

  std::unique_ptr<AudioSource> CreateSource() override;
  void Update(double frameSeconds) override;
  std::string Name() const override { return name_; }
  bool IsDevice() const override { return false; }
  // Stands in for a device that is heard only a while after it starts (its first mix period and output
  // latency): after each Play() that starts a clip (not a resume) the position holds for `seconds` of frame
  // time, as a device's clock holds until the song is heard. 0 (the default) starts at once.
  void SetStartDelay(double seconds) { startDelay_ = seconds > 0.0 ? seconds : 0.0; }

 private:
  friend class VirtualAudioSource;
  std::string name_;
  std::vector<VirtualAudioSource*> sources_;
  double startDelay_ = 0.0;
};

}  // namespace engine
