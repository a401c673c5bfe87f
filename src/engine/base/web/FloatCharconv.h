#pragma once
// Emscripten's libc++ (LLVM 14) has std::to_chars / std::from_chars for integers only. The browser build
// includes this header first in every file (cmake/Web.cmake), so the floating-point forms the desktop's
// libstdc++ has are there too, on the C library's locale-free conversions: the sources stay the same for both.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

namespace pawbeat_web {

inline to_chars_result Written(char* first, char* last, int length) {
  if (length < 0 || length >= last - first) return {last, errc::value_too_large};
  return {first + length, errc()};
}

// The shortest "%g" text that reads back as the same value, as to_chars without a format gives.
template <typename T>
to_chars_result Shortest(char* first, char* last, T value) {
  char text[64];
  int length = 0;
  for (int precision = 1; precision <= 17; ++precision) {
    length = std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
    if (static_cast<T>(std::strtod(text, nullptr)) == value || std::isnan(value)) break;
  }
  if (length < 0 || length >= last - first) return {last, errc::value_too_large};
  std::memcpy(first, text, static_cast<size_t>(length));
  return {first + length, errc()};
}

inline to_chars_result Formatted(char* first, char* last, double value, chars_format format, int precision) {
  const char* pattern = format == chars_format::fixed        ? "%.*f"
                        : format == chars_format::scientific ? "%.*e"
                        : format == chars_format::hex        ? "%.*a"
                                                             : "%.*g";
  char text[512];
  const int length = std::snprintf(text, sizeof text, pattern, precision, value);
  if (length < 0 || length >= static_cast<int>(sizeof text)) return {last, errc::value_too_large};
  if (length >= last - first) return {last, errc::value_too_large};
  std::memcpy(first, text, static_cast<size_t>(length));
  return {first + length, errc()};
}

// from_chars' grammar: an optional minus (no plus, no spaces), then what strtod reads.
template <typename T>
from_chars_result Parse(const char* first, const char* last, T& value) {
  if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n') {
    return {first, errc::invalid_argument};
  }
  const std::string text(first, last);
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  const T narrowed = static_cast<T>(parsed);
  if (std::isinf(narrowed) && !std::isinf(parsed)) return {stop, errc::result_out_of_range};
  value = narrowed;
  return {stop, errc()};
}

}  // namespace pawbeat_web

inline to_chars_result to_chars(char* first, char* last, float value) {
  return pawbeat_web::Shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return pawbeat_web::Shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
  return pawbeat_web::Formatted(first, last, value, format, precision);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
  return pawbeat_web::Formatted(first, last, value, format, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return pawbeat_web::Parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return pawbeat_web::Parse(first, last, value);
}

}  // namespace std
