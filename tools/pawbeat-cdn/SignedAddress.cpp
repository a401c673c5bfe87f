/*
 * Formats, parses and checks the parts of a signed address. A request path is split by
 * ParseSignedPath(), its stamp is turned into a minute count by StampMinute(), and its signature
 * is compared with the one SignatureFor() computes from the same stamp and path.
 */
#include "SignedAddress.h"

#include <cctype>
#include <ctime>
#include <regex>

#include "engine/net/Md5.h"

namespace pawbeat::cdn {
namespace {

constexpr std::int64_t kUtc8Seconds = 8 * 3600;

}  // namespace

std::string MinuteStamp(std::int64_t unixMilliseconds) {
  std::int64_t ms = unixMilliseconds;
  // Subtracting 999 makes the division round down for times before 1970: -1 ms becomes second -1,
  // not 0. Adding the offset first lets gmtime_r produce UTC+8 fields, so 0 gives "197001010800".
  std::time_t seconds = static_cast<std::time_t>((ms >= 0 ? ms : ms - 999) / 1000 + kUtc8Seconds);
  std::tm fields{};
  gmtime_r(&seconds, &fields);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d%H%M", &fields);
  return text;
}

std::optional<std::int64_t> StampMinute(const std::string& stamp) {
  if (stamp.size() != 12) return std::nullopt;
  for (char c : stamp) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  std::tm fields{};
  fields.tm_year = std::stoi(stamp.substr(0, 4)) - 1900;
  fields.tm_mon = std::stoi(stamp.substr(4, 2)) - 1;
  fields.tm_mday = std::stoi(stamp.substr(6, 2));
  fields.tm_hour = std::stoi(stamp.substr(8, 2));
  fields.tm_min = std::stoi(stamp.substr(10, 2));
  // timegm rewrites its argument, so the given fields are kept for the comparison below. 31
  // February comes back with tm_mon 2 instead of 1.
  std::tm asGiven = fields;
  std::time_t seconds = timegm(&fields);
  // timegm normalises 31 February into March: a stamp that does not survive the round trip is not a real time.
  if (fields.tm_year != asGiven.tm_year || fields.tm_mon != asGiven.tm_mon || fields.tm_mday != asGiven.tm_mday ||
      fields.tm_hour != asGiven.tm_hour || fields.tm_min != asGiven.tm_min) {
    return std::nullopt;
  }
  // Undoes the UTC+8 shift: "197001010800" is 28800 seconds as read, and minute 0 after it.
  return (static_cast<std::int64_t>(seconds) - kUtc8Seconds) / 60;
}

std::optional<SignedPath> ParseSignedPath(const std::string& requestPath) {
  static const std::regex form(R"(^/([0-9]{12})/([0-9a-f]{32})(/.*)$)");
  std::smatch parts;
  if (!std::regex_match(requestPath, parts, form)) return std::nullopt;
  return SignedPath{parts[1], parts[2], parts[3]};
}

std::string SignatureFor(const std::string& key, const std::string& stamp, const std::string& path) {
  return engine::Md5Hex(key + stamp + path);
}

bool SameSignature(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // Collects the differing bits of all bytes instead of stopping at the first mismatch.
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace pawbeat::cdn
