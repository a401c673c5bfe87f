#include "engine/audio/AudioSystem.h"

#include <memory>

#include "engine/audio/AudioSourceComponent.h"
#include "engine/audio/DeviceOutput.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<AudioBackend>& CurrentOutput() {
  static std::unique_ptr<AudioBackend> backend;
  return backend;
}

std::string& ChosenOutput() {
  static std::string name;
  return name;
}

void ReopenDeviceOutput() {
  AudioSourceComponent::CarryOverSources([] {
    CurrentOutput().reset();
    CurrentOutput() = OpenDeviceOutput();
  });
}

AudioBackend& AudioSystem::Open(AudioOutput output) {
  Close();
  if (output == AudioOutput::Device) {
    CurrentOutput() = OpenDeviceOutput();
  } else {
    CurrentOutput() = std::make_unique<VirtualAudioBackend>("virtual");
    Log::Info("audio: virtual clock, no output");
  }
  return *CurrentOutput();
}

AudioBackend& AudioSystem::Backend() {
  if (!CurrentOutput()) CurrentOutput() = std::make_unique<VirtualAudioBackend>("virtual");
  return *CurrentOutput();
}

bool AudioSystem::IsOpen() { return CurrentOutput() != nullptr; }

void AudioSystem::Update(double frameSeconds) {
  if (!CurrentOutput()) return;
  CurrentOutput()->Update(frameSeconds);
  if (!CurrentOutput()->Disconnected()) return;
  // Unplugged: the default device takes over, and the song goes on where it was.
  const std::string chosen = ChosenOutput();
  ChosenOutput().clear();
  ReopenDeviceOutput();
  ChosenOutput() = chosen;  // plugged in again, it is the choice at the next start
}

const std::string& AudioSystem::ChosenDevice() { return ChosenOutput(); }

void AudioSystem::Adopt(std::unique_ptr<AudioBackend> backend) {
  Close();
  CurrentOutput() = std::move(backend);
}

void AudioSystem::Close() {
  // Sources must not outlive their output: the scene's audio components let go of theirs first.
  AudioSourceComponent::ReleaseAllSources();
  CurrentOutput().reset();
}

}  // namespace engine
