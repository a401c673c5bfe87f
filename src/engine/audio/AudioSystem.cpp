#include "engine/audio/AudioSystem.h"

#include <AL/alc.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string_view>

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

std::string& Chosen() {
  static std::string name;
  return name;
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
  if (!Chosen().empty()) {
    if (auto device = OpenAlBackend::OpenNamed(Chosen(), {})) {
      Log::Info("audio: output on " + device->Name());
      return device;
    }
    Log::Error("audio: the chosen output \"" + Chosen() + "\" is not there; playing on the default device");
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

void AudioSystem::Update(double frameSeconds) {
  if (!Current()) return;
  Current()->Update(frameSeconds);
  if (!Current()->Disconnected()) return;
  // Unplugged: the default device takes over, and the song goes on where it was.
  const std::string chosen = Chosen();
  Chosen().clear();
  AudioSourceComponent::CarryOverSources([] {
    Current().reset();
    Current() = OpenDevice();
  });
  Chosen() = chosen;  // plugged in again, it is the choice at the next start
}

void AudioSystem::UseDevice(const std::string& name) {
  Chosen() = name;
  if (!Current() || !Current()->IsDevice()) return;
  AudioSourceComponent::CarryOverSources([] {
    Current().reset();
    Current() = OpenDevice();
  });
}

const std::string& AudioSystem::ChosenDevice() { return Chosen(); }

std::vector<std::string> AudioSystem::OutputDevices() { return OpenAlBackend::DeviceNames(); }

std::string AudioSystem::ShortDeviceName(const std::string& name) {
  constexpr std::string_view kPrefix = "OpenAL Soft on ";
  return name.rfind(kPrefix, 0) == 0 ? name.substr(kPrefix.size()) : name;
}

void AudioSystem::Adopt(std::unique_ptr<AudioBackend> backend) {
  Close();
  Current() = std::move(backend);
}

void AudioSystem::Close() {
  // Sources must not outlive their output: the scene's audio components let go of theirs first.
  AudioSourceComponent::ReleaseAllSources();
  Current().reset();
}

}  // namespace engine
