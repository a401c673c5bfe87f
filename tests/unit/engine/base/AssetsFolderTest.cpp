#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/base/AssetsFolder.h"
#include "support/TestTempFolder.h"

namespace fs = std::filesystem;

namespace {

// The lookup order: --assets, $PAWBEAT_ASSETS, an installed share/pawbeat that holds the scene, the build tree.
TEST(AssetsFolderTest, OptionThenEnvironmentThenInstalledThenBuildTree) {
  const fs::path root = pawbeat::testsupport::TestTempPath("assets");
  fs::remove_all(root);
  const fs::path installed = root / "share/pawbeat";
  const fs::path empty = root / "share/other";
  fs::create_directories(installed / "Scene");
  fs::create_directories(empty);
  std::ofstream(installed / "Scene/Game.json") << "{}";
  ::unsetenv("PAWBEAT_ASSETS");

  // An absolute relative-part stands for "beside the executable" without moving the test binary.
  EXPECT_EQ(engine::FindAssetsFolder("", installed.string(), "/build/assets"), installed.string());
  EXPECT_EQ(engine::FindAssetsFolder("", empty.string(), "/build/assets"), "/build/assets");
  EXPECT_EQ(engine::FindAssetsFolder("", "../share/pawbeat-nowhere", "/build/assets"), "/build/assets");
  ::setenv("PAWBEAT_ASSETS", "/env/assets", 1);
  EXPECT_EQ(engine::FindAssetsFolder("", installed.string(), "/build/assets"), "/env/assets");
  EXPECT_EQ(engine::FindAssetsFolder("/option/assets", installed.string(), "/build/assets"), "/option/assets");
  ::unsetenv("PAWBEAT_ASSETS");
  EXPECT_FALSE(engine::ExecutableFolder().empty());
  fs::remove_all(root);
}

}  // namespace
