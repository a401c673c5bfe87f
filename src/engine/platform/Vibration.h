#pragma once
// The device's vibration motor, behind one seam. Desktop builds have no motor: the default device does nothing
// and reports no exclusion. A platform back end (a phone's plug-in, a game controller's rumble) installs its own.

#include <memory>

namespace engine {

class VibrationDevice {
 public:
  virtual ~VibrationDevice() = default;
  // Runs the motor for `milliseconds`; non-positive durations do nothing.
  virtual void Vibrate(int milliseconds) = 0;
  // Devices whose motor misbehaves (a list the back end keeps) answer true.
  virtual bool IsExcludedDevice() const { return false; }
};

class Vibration {
 public:
  // The installed device; the no-op device until something installs another.
  static VibrationDevice& Device();
  // nullptr puts the no-op device back.
  static void SetDevice(std::unique_ptr<VibrationDevice> device);
};

}  // namespace engine
