/*
 * Reads a signing key from a named file or an environment variable and trims it, so that a line
 * ending or stray space does not become part of the signed text.
 */
#include "KeySource.h"

#include <cstdlib>
#include <fstream>

#include "engine/base/Log.h"

namespace pawbeat::cdn {
namespace {

std::string Trimmed(const std::string& text) {
  const char* space = " \t\r\n";
  std::size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

std::string LoadKey(const std::string& keyFile, const char* variable) {
  if (!keyFile.empty()) {
    std::ifstream file(keyFile);
    std::string line;
    // A named file that fails does not fall back to the variable.
    if (!file || !std::getline(file, line)) {
      engine::Log::Error("pawbeat-cdn: cannot read the key file " + keyFile);
      return "";
    }
    return Trimmed(line);
  }
  const char* value = std::getenv(variable);
  return value ? Trimmed(value) : "";
}

}  // namespace pawbeat::cdn
