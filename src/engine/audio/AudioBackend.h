#pragma once
// The audio output behind every AudioSource: the OpenAL device (with its silent "No Output" fallback) or the
// virtual clock of the headless mode. Created once at start-up through AudioSystem; main thread only.

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // A new source; it lives as long as the caller keeps it. One that outlives its backend goes silent.
  virtual std::unique_ptr<AudioSource> CreateSource() = 0;
  // Once per frame before the game's update: refreshes every source's position and state. `frameSeconds` is the
  // frame's delta; only the virtual clock advances by it, device backends follow their own clock.
  virtual void Update(double frameSeconds) = 0;
  // A short name for log lines and reports ("OpenAL Soft", "No Output", "virtual").
  virtual std::string Name() const = 0;
  // True when a real device mixes the sources (false for the virtual clock).
  virtual bool IsDevice() const = 0;
  // True once the device went away (unplugged); it will not mix again.
  virtual bool Disconnected() const { return false; }
};

}  // namespace engine
