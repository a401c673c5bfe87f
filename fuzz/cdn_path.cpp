// Any request path at the song server: the signed-path parser gives well-formed parts or nothing, and a path that
// maps to a file maps to one inside its served folder, whatever dots, slashes or links it tries.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "ServedPath.h"
#include "SignedAddress.h"

namespace {

namespace fs = std::filesystem;

// songs/1.mp3, files/a/b.txt, and beside them a secret, linked to from inside the files folder.
void PrepareFolders() {
  const fs::path root = fuzzing::Scratch();
  fs::create_directories(root / "songs");
  fs::create_directories(root / "files" / "a");
  fs::create_directories(root / "outside");
  std::ofstream(root / "songs" / "1.mp3") << "song";
  std::ofstream(root / "files" / "a" / "b.txt") << "file";
  std::ofstream(root / "outside" / "secret.txt") << "secret";
  std::error_code ec;
  fs::create_directory_symlink(root / "outside", root / "files" / "out", ec);
  fs::create_symlink(root / "outside" / "secret.txt", root / "files" / "secret.txt", ec);
}

bool Inside(const fs::path& folder, const std::string& file) {
  std::error_code ec;
  const fs::path root = fs::canonical(folder, ec);
  const fs::path real = fs::canonical(file, ec);
  if (ec) return false;
  auto [rootEnd, unused] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  return rootEnd == root.end();
}

bool AllOf(const std::string& text, const char* allowed) {
  return text.find_first_not_of(allowed) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::QuietLog();
  PrepareFolders();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string request = fuzzing::Text(data, size);
  const fs::path songs = fuzzing::Scratch() / "songs";
  const fs::path files = fuzzing::Scratch() / "files";
  if (const auto parsed = pawbeat::cdn::ParseSignedPath(request)) {
    FUZZ_CHECK(parsed->stamp.size() == 12 && AllOf(parsed->stamp, "0123456789"));
    FUZZ_CHECK(parsed->signature.size() == 32 && AllOf(parsed->signature, "0123456789abcdef"));
    FUZZ_CHECK(!parsed->path.empty() && parsed->path[0] == '/');
    pawbeat::cdn::StampMinute(parsed->stamp);
    if (const auto file = pawbeat::cdn::FolderFile(files.string(), parsed->path)) FUZZ_CHECK(Inside(files, *file));
  }
  if (const auto file = pawbeat::cdn::SongFile(songs.string(), request)) FUZZ_CHECK(Inside(songs, *file));
  if (const auto file = pawbeat::cdn::FolderFile(files.string(), request)) FUZZ_CHECK(Inside(files, *file));
  return 0;
}
