/*
 * Turns the frame-cap setting into frames a second, then spaces frames to it along a running
 * schedule. The static functions bring strings and numbers to one text check, where 0 means no
 * cap. An instance remembers the next slot between calls: WaitAfterFrame moves it on and returns
 * the wait, and Pace supplies the current time and sleeps.
 */
#include "app/FramePacer.h"

#include <fmt/format.h>

#include <cmath>
#include <thread>

#include "engine/base/Log.h"
#include "engine/storage/SettingKeys.h"
#include "engine/storage/Settings.h"

namespace pawbeat::app {
namespace {

constexpr int kUnknownDisplayHz = 60;

int DisplayOrDefault(int displayHz) { return displayHz > 0 ? displayHz : kUnknownDisplayHz; }

}  // namespace

int FramePacer::CapFor(const std::string& value, int displayHz) {
  if (value == "display") return DisplayOrDefault(displayHz);
  if (value == "uncapped") return 0;
  if (value == "60" || value == "120" || value == "144") return std::stoi(value);
  engine::Log::Error(std::string(engine::setting::kWindowFrameCap.name) + ": \"" + value +
                     "\" is not 60, 120, 144, uncapped or display; using display");
  return DisplayOrDefault(displayHz);
}

int FramePacer::CapFromSettings(int displayHz) {
  const nlohmann::json value = engine::Settings::Value(engine::setting::kWindowFrameCap);
  if (value.is_null()) return DisplayOrDefault(displayHz);
  if (value.is_string()) return CapFor(value.get<std::string>(), displayHz);
  if (!value.is_number()) return CapFor(value.dump(), displayHz);
  // A number means what its text means; 60.5 and the like are refused with the same line.
  const double number = value.get<double>();
  // The size limit keeps the cast to long in range; 60.0 becomes "60" and is accepted, 60.5 stays
  // "60.5" and is refused.
  const bool whole = std::floor(number) == number && std::fabs(number) < 1e6;
  return CapFor(whole ? std::to_string(static_cast<long>(number)) : fmt::format("{}", number), displayHz);
}

FramePacer::FramePacer(int framesPerSecond) : fps_(framesPerSecond > 0 ? framesPerSecond : 0) {
  if (fps_ > 0) {
    period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps_));
  }
}

FramePacer::Clock::duration FramePacer::WaitAfterFrame(Clock::time_point now, Clock::duration eventIn) {
  if (fps_ == 0) return Clock::duration::zero();
  if (!started_) {
    started_ = true;
    next_ = now;
  }
  // After an early wake the slot is still ahead, so it is not moved. At 60 fps, an event 5 ms away
  // gives a 5.25 ms wait, and the next call waits out the rest of the same 16.7 ms.
  if (!early_) next_ += period_;
  early_ = false;
  if (next_ <= now) {
    // Late (a slow frame, or the swap itself waited for the display): start the next frame now.
    next_ = now;
    return Clock::duration::zero();
  }
  const Clock::duration wait = next_ - now;
  // An event too close to the slot, or beyond it, gets no extra frame.
  if (eventIn >= Clock::duration::zero() && eventIn + kEventSlack < wait) {
    early_ = true;
    return eventIn + kEventSlack;
  }
  return wait;
}

void FramePacer::Pace(double eventSeconds) {
  // A negative duration carries "nothing due" through to WaitAfterFrame.
  const Clock::duration eventIn =
      eventSeconds >= 0.0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(eventSeconds))
                          : Clock::duration(-1);
  const Clock::duration wait = WaitAfterFrame(Clock::now(), eventIn);
  if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
}

}  // namespace pawbeat::app
