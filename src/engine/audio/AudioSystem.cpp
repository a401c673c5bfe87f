#include "engine/audio/AudioSystem.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <AL/alc.h>

#include <cstdlib>
#include <memory>

#include "engine/audio/AudioSourceComponent.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

std::unique_ptr<AudioBackend>& Current() {
  static std::unique_ptr<AudioBackend> backend;
  return backend;
}

// OpenAL Soft chooses its driver once, at its first call, and does not fall back to silent output when the
// default device fails to open. So ask a throw-away child process whether the default device opens; if not,
// name the null driver before this process makes its first OpenAL call.
bool DefaultDeviceOpens() {
  const pid_t child = fork();
  if (child < 0) return true;  // cannot ask: try for real, the silent clock catches a failure
  if (child == 0) {
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) dup2(devNull, STDERR_FILENO);
    ALCdevice* device = alcOpenDevice(nullptr);
    _exit(device ? 0 : 1);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return true;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::unique_ptr<AudioBackend> OpenDevice() {
  static bool driverChosen = false;
  if (!driverChosen) {
    driverChosen = true;
    if (!std::getenv("ALSOFT_DRIVERS") && !DefaultDeviceOpens()) {
      setenv("ALSOFT_DRIVERS", "null", 1);
      Log::Info("audio: no sound card, playing to OpenAL's silent output");
    }
  }
  if (auto device = OpenAlBackend::OpenDefault()) {
    Log::Info("audio: output on " + device->Name());
    return device;
  }
  Log::Info("audio: no OpenAL device, playing silently on the frame clock");
  return std::make_unique<VirtualAudioBackend>("silent");
}

}  // namespace

AudioBackend& AudioSystem::Open(AudioOutput output) {
  Close();
  if (output == AudioOutput::Device) {
    Current() = OpenDevice();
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

void AudioSystem::Close() {
  // Sources must not outlive their output: the scene's audio components let go of theirs first.
  AudioSourceComponent::ReleaseAllSources();
  Current().reset();
}

}  // namespace engine
