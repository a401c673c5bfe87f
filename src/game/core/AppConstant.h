#pragma once
// Reference resolution, screen size and the folder roots that song addresses are built from.

#include <string>

namespace pawbeat {

struct AppConstant {
  static constexpr int ResolutionWidth = 720;
  static constexpr int ResolutionHeight = 1560;

  // The screen's pixel size when the game started; kept, not refreshed on resize.
  static inline int ScreenWidth = ResolutionWidth;
  static inline int ScreenHeight = ResolutionHeight;

  static inline std::string Version = "0.1.0";
  // Read-only packaged-data folder, ending in "/".
  static inline std::string StreamingAsset;
  // "file://" + the private writable folder + "/".
  static inline std::string PersistentDataPath;
  // "file://" + the application data folder + "/".
  static inline std::string DataPath;

  // Fixes the screen size and the roots; called once at start-up (and by tests).
  static void Configure(int screenWidth, int screenHeight, const std::string& streamingFolder,
                        const std::string& persistentFolder, const std::string& dataFolder);
  static void Reset();
};

}  // namespace pawbeat
