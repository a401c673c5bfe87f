#pragma once
// Internal to the audio module: AudioSystem keeps the output the same way in both builds; what the Device output
// is (OpenAL on the desktop, Web Audio on the page) and which devices there are to choose is each build's own.

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

std::unique_ptr<AudioBackend>& CurrentOutput();
// The device UseDevice chose ("" = the default).
std::string& ChosenOutput();
// A device output, or a silent clock when none opens; logs one line saying which. Never null.
std::unique_ptr<AudioBackend> OpenDeviceOutput();
// Opens the device output again in place of the current one, the audio components carrying on where they were.
void ReopenDeviceOutput();

}  // namespace engine
