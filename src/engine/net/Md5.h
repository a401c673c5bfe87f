#pragma once
// MD5 digests for signed content-network addresses. Not for security against collisions: the servers we talk to
// chose MD5, and both ends must compute the same digest.

#include <string>
#include <string_view>

namespace engine {

// MD5 of the bytes of `text` (UTF-8 as stored) as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view text);

}  // namespace engine
