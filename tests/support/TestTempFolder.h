#pragma once
// A temporary folder of this test process's own, made on first use under the system's temporary folder with a
// name no other process holds (mkdtemp), and removed with all it holds when the process ends: tests of two
// checkouts running at once never write to the same file.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace pawbeat::testsupport {

inline const std::filesystem::path& TestTempFolder() {
  struct Folder {
    std::filesystem::path path;
    pid_t owner = ::getpid();
    Folder() {
      std::string pattern = (std::filesystem::temp_directory_path() / "pawbeat-test-XXXXXX").string();
      if (::mkdtemp(pattern.data()) != nullptr) {
        path = pattern;
      } else {  // no temporary folder to make one in: the process's own name, made where it can be
        path = std::filesystem::temp_directory_path() / ("pawbeat-test-" + std::to_string(owner));
        std::error_code ignored;
        std::filesystem::create_directories(path, ignored);
      }
    }
    ~Folder() {
      if (::getpid() != owner) return;  // a forked child leaving must not take its parent's files
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Folder folder;
  return folder.path;
}

// `name` inside TestTempFolder().
inline std::filesystem::path TestTempPath(const std::string& name) { return TestTempFolder() / name; }

// A folder for the running test inside TestTempFolder(): `prefix` and the test's name, whose '/' (a
// parameterised test's "Name/2") would otherwise make a folder inside another that removing it leaves behind.
inline std::filesystem::path ThisTestsTempFolder(const std::string& prefix) {
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return TestTempFolder() / (prefix + "-" + name);
}

}  // namespace pawbeat::testsupport
