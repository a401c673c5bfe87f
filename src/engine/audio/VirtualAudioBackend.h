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

 private:
  friend class VirtualAudioSource;
  std::string name_;
  std::vector<VirtualAudioSource*> sources_;
};

}  // namespace engine
