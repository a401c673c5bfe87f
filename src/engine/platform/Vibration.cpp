/*
 * Keeps the installed vibration device in a function-local static that starts out silent and is
 * never left null, which lets Device dereference it without a check.
 */
#include "engine/platform/Vibration.h"

namespace engine {
namespace {

class SilentVibration final : public VibrationDevice {
 public:
  void Vibrate(int) override {}
};

std::unique_ptr<VibrationDevice>& Installed() {
  static std::unique_ptr<VibrationDevice> device = std::make_unique<SilentVibration>();
  return device;
}

}  // namespace

VibrationDevice& Vibration::Device() { return *Installed(); }

void Vibration::SetDevice(std::unique_ptr<VibrationDevice> device) {
  Installed() = device ? std::move(device) : std::make_unique<SilentVibration>();
}

}  // namespace engine
