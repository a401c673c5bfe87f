#pragma once
// Device vibration for hits and pick-ups (20 ms on perfect hits, taken items and completed long tiles, 5 ms on
// other hits). Goes through the engine's vibration device, so a desktop without a motor simply does nothing.

#include <functional>

#include "game/core/Singleton.h"

namespace pawbeat {

class VibrateTool : public Singleton<VibrateTool> {
 public:
  void Init() override;
  // Vibrates when the settings switch is on (vibrationState 1).
  void StartVibrate(int ms);
  bool IsExcludedDevice() const;

  // The settings switch; the progress record installs its reader. Without one the switch counts as on.
  static inline std::function<int()> VibrationStateSource;
};

}  // namespace pawbeat
