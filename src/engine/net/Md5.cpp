/*
 * Hashes the text with OpenSSL's one-shot digest call and spells the bytes out in hex; a failed
 * digest is logged and gives an empty string.
 */
#include "engine/net/Md5.h"

#include <openssl/evp.h>

#include "engine/base/Log.h"

namespace engine {

std::string Md5Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) {
    Log::Error("net: MD5 digest failed");
    return "";
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High four bits first, so byte 0xa7 becomes "a7".
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0f];
  }
  return hex;
}

}  // namespace engine
