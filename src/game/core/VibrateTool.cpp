/*
 * Passes a vibration request to the device only while the installed settings reader gives 1, and
 * drops that reader when the game is reset.
 */
#include "game/core/VibrateTool.h"

#include "engine/platform/Vibration.h"

namespace pawbeat {

void VibrateTool::Init() {
  // The function-local static registers the release once, however often Init runs.
  static bool registered = (GameReset::RegisterRelease([] { VibrationStateSource = nullptr; }), true);
  (void)registered;
}

void VibrateTool::StartVibrate(int ms) {
  int state = VibrationStateSource ? VibrationStateSource() : 1;
  if (state != 1) return;
  engine::Vibration::Device().Vibrate(ms);
}

bool VibrateTool::IsExcludedDevice() const { return engine::Vibration::Device().IsExcludedDevice(); }

}  // namespace pawbeat
