#pragma once
// The program's one audio output, chosen at start-up:
// - Device: the sound card through OpenAL Soft; with no card, OpenAL's silent "No Output" device (its clock runs
//   in real time); when OpenAL opens nothing at all, a silent clock of our own that follows the frame times.
// - Virtual: the headless mode's deterministic clock, advanced by the simulated frame time × pitch.
// One info line names what was opened. The game reaches it only through AudioBackend and AudioSource.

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
};

}  // namespace engine
