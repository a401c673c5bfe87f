#pragma once
// The program's one audio output, chosen at start-up:
// - Device: the sound card through OpenAL Soft; with no card, OpenAL's silent "No Output" device (its clock runs
//   in real time); when OpenAL opens nothing at all, a silent clock of our own that follows the frame times.
// - Virtual: the headless mode's deterministic clock, advanced by the simulated frame time × pitch.
// One info line names what was opened. The game reaches it only through AudioBackend and AudioSource.

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioOutput { Device, Virtual };

class AudioSystem {
 public:
  // Opens the output (closing any open one first).
  static AudioBackend& Open(AudioOutput output);
  // The open output; a virtual one is opened on first use when none was.
  static AudioBackend& Backend();
  static bool IsOpen();
  // Closes the output. Audio components drop their sources; any other source still alive goes silent.
  static void Close();

  // Once a frame, instead of Backend().Update: a device that went away (unplugged) gives way to the default
  // device, and what the audio components were playing goes on there from where it was.
  static void Update(double frameSeconds);
  // The output device the Device output opens ("" = the system's default). Set before Open, or while a device is
  // open to move to it at once, the audio components carrying on; a device that does not open gives one line
  // and the default.
  static void UseDevice(const std::string& name);
  static const std::string& ChosenDevice();
  // OpenAL's output devices (empty when it cannot list them).
  static std::vector<std::string> OutputDevices();
  // A device name as a player reads it (without OpenAL Soft's "OpenAL Soft on " in front).
  static std::string ShortDeviceName(const std::string& name);
  // Tests: put an already open backend in place as the output (a loopback device).
  static void Adopt(std::unique_ptr<AudioBackend> backend);
};

}  // namespace engine
