/*
 * Splits a signed request path into stamp, signature and path, and recomputes the MD5 that the
 * address must carry. The stamp is hashed as text, exactly as received, and turned into a minute
 * separately for the time check.
 */
#include "SignedAddress.h"

#include <regex>

#include "engine/net/Md5.h"
#include "engine/time/MinuteStamp.h"

namespace pawbeat::cdn {

std::string MinuteStamp(std::int64_t unixMilliseconds) {
  return engine::Utc8MinuteStamp(engine::UtcMilliseconds{std::chrono::milliseconds{unixMilliseconds}});
}

std::optional<std::int64_t> StampMinute(const std::string& stamp) {
  std::optional<engine::UtcMinutes> minute = engine::ParseUtc8MinuteStamp(stamp);
  if (!minute) return std::nullopt;
  return minute->time_since_epoch().count();
}

std::optional<SignedPath> ParseSignedPath(const std::string& requestPath) {
  // Checks digits, not dates: 202413010000 (month 13) matches here and is left for StampMinute to
  // turn down.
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
  unsigned char difference = 0;
  // Differences are gathered over the whole text, with no early exit at the first mismatch.
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace pawbeat::cdn
