// Whole runs of the headless game with the autoplay bot on the fixture songs:
//   9001: 13 tiles with a turn, a colour, a moving, a long and a slide tile (3 slide points), about 7.4 s
//   9002: 10 short tiles, 3.8 s (the daily challenge's three passes)
//   9003: 26 short tiles, 12.7 s (long enough for two extra lives of 3 s each)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Quote(const std::string& s) { return "'" + s + "'"; }

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ = fs::path(HEADLESS_SCRATCH) / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }

  fs::path Data() const { return dir_ / "data"; }

  fs::path dir_;
};

TEST_F(HeadlessRun, PathsNameTheFoldersInUseAndCreateNothing) {
  std::string command = std::string(Quote(PAWBEAT_EXE)) + " --paths --data-dir " + Quote(Data().string()) +
                        " --assets " + Quote(HEADLESS_ASSETS) + " --config " +
                        Quote((dir_ / "cfg" / "settings.json").string()) + " >" + Quote((dir_ / "paths").string());
  ASSERT_EQ(std::system(command.c_str()), 0);
  json paths = json::parse(ReadAll(dir_ / "paths"));
  EXPECT_EQ(paths["assets"], fs::path(HEADLESS_ASSETS).lexically_normal().string());
  EXPECT_EQ(paths["persistent"], Data().string());
  EXPECT_EQ(paths["settings_folder"], (dir_ / "cfg").string());
  EXPECT_EQ(paths["files"]["progress"], (Data() / "json" / "userData.json").string());
  EXPECT_EQ(paths["files"]["settings"], (dir_ / "cfg" / "settings.json").string());
  EXPECT_FALSE(fs::exists(Data()));
}

}  // namespace
