// The desktop's device output: OpenAL Soft, on the chosen device or the default one.

#include <AL/alc.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/DeviceOutput.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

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

}  // namespace

std::unique_ptr<AudioBackend> OpenDeviceOutput() {
  static bool driverChosen = false;
  if (!driverChosen) {
    driverChosen = true;
    if (!std::getenv("ALSOFT_DRIVERS") && !DefaultDeviceOpens()) {
      setenv("ALSOFT_DRIVERS", "null", 1);
      Log::Info("audio: no sound card, playing to OpenAL's silent output");
    }
  }
  const std::string& chosen = ChosenOutput();
  if (!chosen.empty()) {
    if (auto device = OpenAlBackend::OpenNamed(chosen, {})) {
      Log::Info("audio: output on " + device->Name());
      return device;
    }
    Log::Error("audio: the chosen output \"" + chosen + "\" is not there; playing on the default device");
  }
  if (auto device = OpenAlBackend::OpenDefault()) {
    Log::Info("audio: output on " + device->Name());
    return device;
  }
  Log::Info("audio: no OpenAL device, playing silently on the frame clock");
  return std::make_unique<VirtualAudioBackend>("silent");
}

void AudioSystem::UseDevice(const std::string& name) {
  ChosenOutput() = name;
  if (CurrentOutput() && CurrentOutput()->IsDevice()) ReopenDeviceOutput();
}

std::vector<std::string> AudioSystem::OutputDevices() { return OpenAlBackend::DeviceNames(); }

std::string AudioSystem::ShortDeviceName(const std::string& name) {
  constexpr std::string_view kPrefix = "OpenAL Soft on ";
  return name.rfind(kPrefix, 0) == 0 ? name.substr(kPrefix.size()) : name;
}

}  // namespace engine
