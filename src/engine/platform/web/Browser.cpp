// Opening addresses from the page: the same checks as on the desktop, then a new browser tab (window.open)
// instead of xdg-open. "market:" addresses go to the browser too, which hands them to the store where there is one.

#include "engine/platform/Browser.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr size_t kMaxAddress = 2048;

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// For log lines: an address as far as it is printable, and not too long.
std::string Shown(std::string_view address) {
  std::string out;
  for (char c : address.substr(0, 160)) {
    const auto u = static_cast<unsigned char>(c);
    out += (u > 0x20 && u < 0x7f) ? c : '?';
  }
  if (address.size() > 160) out += "...";
  return out;
}

std::unique_ptr<UrlOpener>& Installed() {
  static std::unique_ptr<UrlOpener> opener = std::make_unique<SpawnUrlOpener>();
  return opener;
}

}  // namespace

std::string Browser::SchemeOf(std::string_view address) {
  if (address.empty() || address.size() > kMaxAddress) return {};
  for (char c : address) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return {};  // spaces, controls and raw non-ASCII are never part of an address
  }
  const size_t colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0 || !IsAlpha(address[0])) return {};
  std::string scheme;
  for (char c : address.substr(0, colon)) {
    if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return {};
    scheme += Lower(c);
  }
  std::string_view rest = address.substr(colon + 1);
  if (rest.empty()) return {};
  if (rest.substr(0, 2) == "//") {
    std::string_view authority = rest.substr(2);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // "https://shop@elsewhere" would read as one host and go to another.
    if (authority.empty() || authority.find('@') != std::string_view::npos) return {};
  }
  return scheme;
}

bool Browser::Open(std::string_view address, std::initializer_list<std::string_view> schemes) {
  const std::string scheme = SchemeOf(address);
  if (scheme.empty()) {
    Log::Error("browser: not opening \"" + Shown(address) + "\": not a well-formed address");
    return false;
  }
  if (std::find(schemes.begin(), schemes.end(), scheme) == schemes.end()) {
    std::string allowed;
    for (std::string_view s : schemes) allowed += (allowed.empty() ? "" : ", ") + std::string(s);
    Log::Error("browser: not opening \"" + Shown(address) + "\": scheme " + scheme + " is not allowed here (" +
               allowed + ")");
    return false;
  }
  return Opener().Open(std::string(address));
}

void Browser::Poll() { Opener().Poll(); }

UrlOpener& Browser::Opener() { return *Installed(); }

void Browser::SetOpener(std::unique_ptr<UrlOpener> opener) {
  Installed() = opener ? std::move(opener) : std::make_unique<SpawnUrlOpener>();
}

SpawnUrlOpener::SpawnUrlOpener(std::string program) : program_(std::move(program)) {}

bool SpawnUrlOpener::Open(const std::string& address) {
  // The address was checked: printable ASCII, a known scheme. A blocked pop-up is the browser's to tell.
  const int opened =
      EM_ASM_INT({ return window.open(UTF8ToString($0), "_blank", "noopener") ? 1 : 0; }, address.c_str());
  if (!opened) Log::Info("browser: the page may not open \"" + Shown(address) + "\" (pop-ups blocked?)");
  return true;
}

void SpawnUrlOpener::Poll() {}

bool RecordingUrlOpener::Open(const std::string& address) {
  if (fail) {
    Log::Error("browser: could not open \"" + Shown(address) + "\"");
    return false;
  }
  opened.push_back(address);
  return true;
}

}  // namespace engine
