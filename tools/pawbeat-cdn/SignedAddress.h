#pragma once
// The signed-address scheme of the song and file content networks, as the server checks it.
//
// An address is BASE + STAMP + "/" + SIGNATURE + PATH, where STAMP is the server time in UTC+8 to the minute
// ("yyyyMMddHHmm"), PATH starts with "/" and SIGNATURE = MD5(key + STAMP + PATH) in lower-case hex.

#include <cstdint>
#include <optional>
#include <string>

namespace pawbeat::cdn {

struct SignedPath {
  std::string stamp;      // 12 digits
  std::string signature;  // 32 lower-case hex digits
  std::string path;       // starts with "/"
};

// "yyyyMMddHHmm" of `unixMilliseconds` in UTC+8.
std::string MinuteStamp(std::int64_t unixMilliseconds);
// The minute (minutes since 1970-01-01 00:00 UTC) a stamp names, or nullopt when it is not a real date and time.
std::optional<std::int64_t> StampMinute(const std::string& stamp);
// Splits a request path of the signed form; nullopt when it has another form.
std::optional<SignedPath> ParseSignedPath(const std::string& requestPath);
// The signature a client must send for `stamp` and `path` under `key`.
std::string SignatureFor(const std::string& key, const std::string& stamp, const std::string& path);
// Compares in time independent of where the texts differ.
bool SameSignature(const std::string& a, const std::string& b);

}  // namespace pawbeat::cdn
