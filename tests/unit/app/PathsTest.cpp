// The folders the game starts with: a relative --assets or --data-dir is made absolute once, so the songs read
// from them by absolute path (the request layer refuses a relative one) are found from any working directory.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/Paths.h"
#include "engine/base/Resources.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/storage/PersistentFolder.h"
#include "support/TestTempFolder.h"

namespace pawbeat::app {
namespace {

namespace fs = std::filesystem;

TEST(PathsTest, RelativeFoldersBecomeAbsoluteAtStartAndACachedSongReads) {
  const fs::path previous = fs::current_path();
  const std::string previousRoot = engine::Resources::Root();
  const fs::path scratch = pawbeat::testsupport::TestTempPath("paths");
  fs::create_directories(scratch / "assets");
  fs::current_path(scratch);

  AppOptions options;
  options.assetsDir = "assets";
  options.dataDir = "data/";
  UseFolders(options);
  EXPECT_EQ(engine::PersistentFolder::Path(), (scratch / "data").string());
  EXPECT_EQ(engine::Resources::Root(), (scratch / "assets").string());

  // A song cached under the relative folder is read through the request layer, not refused.
  fs::create_directories(scratch / "data" / "mp3");
  std::ofstream(scratch / "data" / "mp3" / "42.mp3") << "ID3";
  fs::current_path(fs::temp_directory_path());  // a later change of directory must not matter
  auto request = engine::HttpRequest::Get(engine::PersistentFolder::Path() + "/mp3/42.mp3");
  for (int i = 0; i < 200 && !request->IsDone(); ++i) {
    engine::HttpClient::WaitForLocalReads(0.01);
    engine::HttpClient::Poll();
  }
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->Error(), "");

  fs::current_path(previous);
  engine::Resources::SetRoot(previousRoot);
  engine::PersistentFolder::Reset();
  fs::remove_all(scratch);
}

}  // namespace
}  // namespace pawbeat::app
