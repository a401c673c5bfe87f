#pragma once
// Internal to the browser's audio: sources on one Web Audio context. The browser decodes the MP3s
// (decodeAudioData) and mixes; a source's position comes from the context's output timestamp (what is being
// heard), smoothed like the desktop device's clock; pitch is the buffer source's playback rate.

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class WebAudioBackend {
 public:
  // nullptr when the page has no Web Audio.
  static std::unique_ptr<AudioBackend> Open();
};

}  // namespace engine
