// Entry of the window and rendering tests: takes --out-dir for the pictures the tests write.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/RenderTestEnv.h"

namespace {
std::string& OutDir() {
  static std::string dir = ".";
  return dir;
}
}  // namespace

namespace rendertest {
std::string OutputPath(const std::string& file) { return OutDir() + "/" + file; }
}  // namespace rendertest

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--out-dir") == 0) OutDir() = argv[i + 1];
  }
  return RUN_ALL_TESTS();
}
