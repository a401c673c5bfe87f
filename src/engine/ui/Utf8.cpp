/*
 * Decodes one sequence per step: the lead byte gives the length, the following bytes add six bits
 * each.
 */
#include "engine/ui/Utf8.h"

namespace engine {

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Length 0 marks a byte that cannot start a character. Example: E2 82 AC has length 3 and
    // starts with 0x2, then becomes 0x82 and finally 0x20AC.
    int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
    char32_t code = length == 1 ? byte : length == 2 ? byte & 0x1F : length == 3 ? byte & 0x0F : byte & 0x07;
    bool valid = length > 0 && i + length <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (valid && (code < kMinimum[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)) valid = false;
    if (!valid) {
      out.push_back(U'\uFFFD');
      // Moving on by one byte only keeps a good character that follows a truncated sequence.
      ++i;
      continue;
    }
    out.push_back(code);
    i += length;
  }
  return out;
}

}  // namespace engine
