/*
 * Turns the path part of a signed address into an existing file on disk, or nothing. Both lookups
 * first check the text of the path, then require a regular file whose resolved location is still
 * under the served folder, so a symbolic link cannot lead out of it.
 */
#include "ServedPath.h"

#include <filesystem>
#include <regex>

namespace fs = std::filesystem;

namespace pawbeat::cdn {
namespace {

bool IsRegularFile(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}

// True when `file`, with links resolved, still lies inside `folder`.
bool Inside(const fs::path& folder, const fs::path& file) {
  std::error_code ec;
  fs::path root = fs::canonical(folder, ec);
  if (ec) return false;
  fs::path real = fs::canonical(file, ec);
  if (ec) return false;
  // Compares whole path components, not characters: /srv/songs2/1.mp3 does not count as inside
  // /srv/songs, though the text starts the same.
  auto [rootEnd, unused] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  return rootEnd == root.end();
}

}  // namespace

std::optional<std::string> SongFile(const std::string& songsFolder, const std::string& path) {
  // The ID may hold no dot or slash, so it cannot name another folder.
  static const std::regex form(R"(^/vorlip/mp3/([A-Za-z0-9_-]{1,64})\.mp3$)");
  std::smatch parts;
  if (songsFolder.empty() || !std::regex_match(path, parts, form)) return std::nullopt;
  fs::path file = fs::path(songsFolder) / (parts[1].str() + ".mp3");
  if (!IsRegularFile(file) || !Inside(songsFolder, file)) return std::nullopt;
  return file.string();
}

std::optional<std::string> FolderFile(const std::string& filesFolder, const std::string& path) {
  if (filesFolder.empty() || path.size() < 2 || path[0] != '/') return std::nullopt;
  fs::path file = filesFolder;
  std::size_t start = 1;
  // For "/a/b.txt" the segments are "a" and "b.txt". The loop also runs when start equals the
  // size, so the trailing slash of "/a/" yields an empty segment and is refused.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == ".." || segment.find('\\') != std::string::npos ||
        segment.find('\0') != std::string::npos) {
      return std::nullopt;
    }
    file /= segment;
    start = end + 1;
  }
  if (!IsRegularFile(file) || !Inside(filesFolder, file)) return std::nullopt;
  return file.string();
}

const char* ContentTypeOf(const std::string& file) {
  // The comparison is case-sensitive: ".MP3" gets the general binary type.
  std::string extension = fs::path(file).extension().string();
  if (extension == ".mp3") return "audio/mpeg";
  if (extension == ".json") return "application/json";
  if (extension == ".txt" || extension == ".csv") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

}  // namespace pawbeat::cdn
