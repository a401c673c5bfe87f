/*
 * Trims, splits and parses the cells of the CSV tables. The number parsers share one path: trim,
 * drop a leading plus, hand the rest to std::from_chars and accept the value only if the whole
 * text was used. They report failure as nullopt alone, and the Describe functions work out the
 * reason afterwards from the same text.
 */
#include "game/config/CsvCell.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace pawbeat::csv {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// from_chars takes a leading minus but no plus; the tables may carry either.
std::string_view StripPlus(std::string_view text) {
  // A plus is dropped only before something other than a second sign; otherwise "+-5" would read
  // as -5. A lone "+" stays and is refused by from_chars.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

}  // namespace

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      // Also reached after a trailing separator, when start equals the text size and the piece is
      // empty: "7,2.5," gives "7", "2.5" and "". At least one piece results, so callers may use
      // front().
      pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::optional<int> ParseInt(std::string_view text) {
  std::string_view digits = StripPlus(Trim(text));
  if (digits.empty()) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 10);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view text) {
  std::string_view digits = StripPlus(Trim(text));
  if (digits.empty()) return std::nullopt;
  float value = 0.0f;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
  // from_chars accepts "inf" and "nan", so finiteness needs its own test.
  if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> ParseDouble(std::string_view text) {
  std::string_view digits = StripPlus(Trim(text));
  if (digits.empty()) return std::nullopt;
  double value = 0.0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
  if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string DescribeIntFailure(std::string_view text) {
  std::string_view digits = StripPlus(Trim(text));
  if (digits.empty()) return "the cell is empty, an integer is expected";
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 10);
  // "99999999999" is out of range, while "12x" parses as 12 without an error and falls through to
  // the last message.
  if (ec == std::errc::result_out_of_range) return "the number is outside the 32-bit integer range";
  return "the text is not a decimal integer";
}

std::string DescribeFloatFailure(std::string_view text) {
  std::string_view digits = StripPlus(Trim(text));
  if (digits.empty()) return "the cell is empty, a number is expected";
  return "the text is not a finite decimal number with a dot separator";
}

}  // namespace pawbeat::csv
