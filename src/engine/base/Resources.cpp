/*
 * Finds, reads and lists files under one root folder shared by the whole process, so SetRoot has
 * to run before the lookups that depend on it. LoadText goes through Locate, and List gives an
 * empty result for a folder it cannot open.
 */
#include "engine/base/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

std::string& RootFolder() {
  static std::string root = "assets";
  return root;
}

}  // namespace

void Resources::SetRoot(std::string folder) { RootFolder() = std::move(folder); }
const std::string& Resources::Root() { return RootFolder(); }

std::optional<std::string> Resources::Locate(std::string_view path) {
  namespace fs = std::filesystem;
  // The bare path comes first, so a full file name works too: "a.csv" is found as it stands,
  // before "a.csv.json" is tried.
  static const char* kExtensions[] = {"", ".json", ".csv", ".txt"};
  std::string base = RootFolder() + "/" + std::string(path);
  std::error_code ec;
  for (const char* ext : kExtensions) {
    std::string candidate = base + ext;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto file = Locate(path);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Resources::List(std::string_view folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(RootFolder() + "/" + std::string(folder), ec);
  if (ec) return names;
  for (const auto& entry : it) {
    // stem() drops just the last extension: "a.b.json" gives "a.b", and "a.csv" beside "a.json"
    // gives "a" twice.
    if (entry.is_regular_file(ec)) names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine
