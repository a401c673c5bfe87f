/*
 * Checks an address before handing it to the installed opener. Open first asks SchemeOf for the
 * scheme, where an empty answer means malformed, then looks for it among the caller's schemes, and
 * only then calls the opener. Refusals are logged through ForLog, so raw control characters from
 * an address do not reach the log.
 */
#include "engine/platform/Browser.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr size_t kMaxAddress = 2048;

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The desktop opener is created at first use, so there is one even if SetOpener was never called.
std::unique_ptr<UrlOpener>& Installed() {
  static std::unique_ptr<UrlOpener> opener = std::make_unique<SpawnUrlOpener>();
  return opener;
}

}  // namespace

// Spaces, control characters and non-ASCII bytes become '?', one for each byte. A 200-character
// address yields its first 160 characters and "...".
std::string Browser::ForLog(std::string_view address) {
  std::string out;
  for (char c : address.substr(0, 160)) {
    const auto u = static_cast<unsigned char>(c);
    out += (u > 0x20 && u < 0x7f) ? c : '?';
  }
  if (address.size() > 160) out += "...";
  return out;
}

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
    // The host part ends at the first '/', '?' or '#', so an '@' later in the path or query is
    // still accepted.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // "https://shop@elsewhere" would read as one host and go to another.
    if (authority.empty() || authority.find('@') != std::string_view::npos) return {};
  }
  return scheme;
}

bool Browser::Open(std::string_view address, std::initializer_list<std::string_view> schemes) {
  const std::string scheme = SchemeOf(address);
  if (scheme.empty()) {
    Log::Error("browser: not opening \"" + Browser::ForLog(address) + "\": not a well-formed address");
    return false;
  }
  // The comparison is exact and the scheme is already lower case, so an upper-case entry in
  // schemes would never match.
  if (std::find(schemes.begin(), schemes.end(), scheme) == schemes.end()) {
    std::string allowed;
    for (std::string_view s : schemes) allowed += (allowed.empty() ? "" : ", ") + std::string(s);
    Log::Error("browser: not opening \"" + Browser::ForLog(address) + "\": scheme " + scheme +
               " is not allowed here (" + allowed + ")");
    return false;
  }
  return Opener().Open(std::string(address));
}

void Browser::Poll() { Opener().Poll(); }

UrlOpener& Browser::Opener() { return *Installed(); }

void Browser::SetOpener(std::unique_ptr<UrlOpener> opener) {
  // Replacing the opener destroys the old one, so a reference obtained earlier from Opener() must
  // not be used afterwards.
  Installed() = opener ? std::move(opener) : std::make_unique<SpawnUrlOpener>();
}

bool RecordingUrlOpener::Open(const std::string& address) {
  // A forced failure returns before recording, so opened holds only the addresses whose open
  // succeeded.
  if (fail) {
    Log::Error("browser: could not open \"" + Browser::ForLog(address) + "\"");
    return false;
  }
  opened.push_back(address);
  return true;
}

}  // namespace engine
