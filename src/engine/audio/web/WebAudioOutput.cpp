// The page's device output: Web Audio (the browser mixes and decodes). A browser has no device list to choose
// from: the default output is the only one.

#include "engine/audio/AudioSystem.h"
#include "engine/audio/DeviceOutput.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/audio/web/WebAudioBackend.h"
#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<AudioBackend> OpenDeviceOutput() {
  if (auto output = WebAudioBackend::Open()) {
    Log::Info("audio: output on " + output->Name());
    return output;
  }
  Log::Info("audio: no Web Audio in this browser, playing silently on the frame clock");
  return std::make_unique<VirtualAudioBackend>("silent");
}

void AudioSystem::UseDevice(const std::string& name) { ChosenOutput() = name; }
std::vector<std::string> AudioSystem::OutputDevices() { return {}; }
std::string AudioSystem::ShortDeviceName(const std::string& name) { return name; }

}  // namespace engine
