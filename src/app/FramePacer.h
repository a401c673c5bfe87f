#pragma once
// Paces the window's frames when the buffer swap does not wait for the display (no vsync, as under Xvfb or on
// some desktops): the loop then sleeps to the frame cap instead of drawing hundreds of frames a second.
//
// The cap comes from the setting "window.frameCap": 60, 120, 144, "uncapped", or "display" (the default: the
// display's refresh rate, 60 Hz when it is unknown). A bad value logs one line and falls back to "display".

#include <chrono>
#include <string>

namespace pawbeat::app {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Frames a second for the setting's value (0: uncapped); `displayHz` <= 0 means unknown.
  static int CapFromSettings(int displayHz);
  static int CapFor(const std::string& value, int displayHz);

  explicit FramePacer(int framesPerSecond);
  int FramesPerSecond() const { return fps_; }

  // How long to wait at `now`, when a frame has just been shown, before the next one starts. A frame that came
  // late moves the schedule to now instead of letting the next ones catch up in a burst. `eventIn` (when not
  // negative) is how soon something is due that should be seen in time, a landing: the loop then wakes just
  // after it for one extra frame, and the regular slot still stands.
  Clock::duration WaitAfterFrame(Clock::time_point now, Clock::duration eventIn = Clock::duration(-1));
  // Sleeps for WaitAfterFrame(now, eventSeconds) (`eventSeconds` negative: nothing due).
  void Pace(double eventSeconds = -1.0);

  // How long after an event the loop wakes, so that the frame surely passes it.
  static constexpr std::chrono::microseconds kEventSlack{250};

 private:
  int fps_;
  Clock::duration period_{};
  Clock::time_point next_{};
  bool started_ = false;
  bool early_ = false;  // the last wait woke for an event before the slot
};

}  // namespace pawbeat::app
