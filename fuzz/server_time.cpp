// Any bytes as the server-time answer: refused with one line, or a time whose minute stamp signs an address that
// the song server's own parser reads back to the same stamp, path and signature.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "SignedAddress.h"
#include "game/net/WebRequestManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using pawbeat::WebRequestManager;
  const std::string body = fuzzing::Text(data, size);
  // The raw bytes as data.t too, so the stamp itself meets odd texts.
  const auto direct = WebRequestManager::TimeStamp(body);
  if (direct) FUZZ_CHECK(direct->size() == 12 && pawbeat::cdn::StampMinute(*direct).has_value());
  const auto t = WebRequestManager::ParseServerTime(body);
  if (!t) return 0;
  const auto stamp = WebRequestManager::TimeStamp(*t);
  FUZZ_CHECK(stamp.has_value() && stamp->size() == 12);
  const std::string key = "abcdefghijklmnopqrstuvwxyzabcdef";
  const std::string path = "/vorlip/mp3/1001.mp3";
  const std::string base = "https://songs.example/";
  const std::string address = WebRequestManager::SignedAddress(base, key, *stamp, path);
  const auto parsed = pawbeat::cdn::ParseSignedPath(address.substr(base.size() - 1));
  FUZZ_CHECK(parsed.has_value());
  FUZZ_CHECK(parsed->stamp == *stamp && parsed->path == path);
  FUZZ_CHECK(pawbeat::cdn::SameSignature(parsed->signature, pawbeat::cdn::SignatureFor(key, *stamp, path)));
  return 0;
}
