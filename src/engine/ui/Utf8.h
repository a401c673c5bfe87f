#pragma once
// UTF-8 to code points for text layout. Malformed bytes become U+FFFD, one per bad byte, so a broken string still
// lays out and shows where it is broken.

#include <string>
#include <string_view>

namespace engine {

std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
