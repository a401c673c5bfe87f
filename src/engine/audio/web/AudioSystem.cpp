// The page's one audio output: Web Audio (the browser mixes and decodes), or the virtual clock headless.
// A browser has no device list to choose from: the default output is the only one.

#include "engine/audio/AudioSystem.h"

#include <memory>

#include "engine/audio/AudioSourceComponent.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/audio/web/WebAudioBackend.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

std::unique_ptr<AudioBackend>& Current() {
  static std::unique_ptr<AudioBackend> backend;
  return backend;
}

std::string& Chosen() {
  static std::string chosen;
  return chosen;
}

}  // namespace

AudioBackend& AudioSystem::Open(AudioOutput output) {
  Close();
  if (output == AudioOutput::Device) {
    Current() = WebAudioBackend::Open();
    if (Current()) {
      Log::Info("audio: output on " + Current()->Name());
    } else {
      Log::Info("audio: no Web Audio in this browser, playing silently on the frame clock");
      Current() = std::make_unique<VirtualAudioBackend>("silent");
    }
  } else {
    Current() = std::make_unique<VirtualAudioBackend>("virtual");
    Log::Info("audio: virtual clock, no output");
  }
  return *Current();
}

AudioBackend& AudioSystem::Backend() {
  if (!Current()) Current() = std::make_unique<VirtualAudioBackend>("virtual");
  return *Current();
}

bool AudioSystem::IsOpen() { return Current() != nullptr; }

void AudioSystem::Update(double frameSeconds) {
  if (Current()) Current()->Update(frameSeconds);
}

void AudioSystem::UseDevice(const std::string& name) { Chosen() = name; }
const std::string& AudioSystem::ChosenDevice() { return Chosen(); }
std::vector<std::string> AudioSystem::OutputDevices() { return {}; }
std::string AudioSystem::ShortDeviceName(const std::string& name) { return name; }

void AudioSystem::Adopt(std::unique_ptr<AudioBackend> backend) {
  Close();
  Current() = std::move(backend);
}

void AudioSystem::Close() {
  AudioSourceComponent::ReleaseAllSources();
  Current().reset();
}

}  // namespace engine
