/*
 * Sets and restores the screen size and folder roots, which are shared static members. Configure
 * ends each non-empty folder with exactly the slash it needs, so a relative path can be appended
 * directly.
 */
#include "game/core/AppConstant.h"

namespace pawbeat {
namespace {

std::string WithSlash(const std::string& folder) {
  // An empty folder stays empty, since a lone slash would name the file system root.
  if (folder.empty() || folder.back() == '/') return folder;
  return folder + "/";
}

}  // namespace

void AppConstant::Configure(int screenWidth, int screenHeight, const std::string& streamingFolder,
                            const std::string& persistentFolder, const std::string& dataFolder) {
  ScreenWidth = screenWidth;
  ScreenHeight = screenHeight;
  StreamingAsset = WithSlash(streamingFolder);
  PersistentDataPath = "file://" + WithSlash(persistentFolder);
  DataPath = "file://" + WithSlash(dataFolder);
}

void AppConstant::Reset() {
  ScreenWidth = ResolutionWidth;
  ScreenHeight = ResolutionHeight;
  StreamingAsset.clear();
  PersistentDataPath.clear();
  DataPath.clear();
}

}  // namespace pawbeat
