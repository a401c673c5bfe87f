#pragma once
// Cell-level text helpers of the table reader: trimming, splitting and locale-free number parsing. Numbers always
// use "." as the decimal separator, whatever the process locale, because they go through std::from_chars.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pawbeat::csv {

// Removes spaces, tabs, carriage returns, line feeds, vertical tabs and form feeds at both ends.
std::string_view Trim(std::string_view text);

// Splits at every separator; empty pieces count ("a,,b" gives three cells, "" gives one empty cell).
std::vector<std::string> Split(std::string_view text, char separator);

// A decimal 32-bit integer with an optional sign and surrounding white space; nullopt for anything else
// (empty text, trailing letters, out of range).
std::optional<int> ParseInt(std::string_view text);

// A finite decimal number ("1.5", "-2", "3e2") with surrounding white space; nullopt for anything else,
// including "1,5", "inf" and "nan".
std::optional<float> ParseFloat(std::string_view text);
// The same to double precision (beat times late in a long song).
std::optional<double> ParseDouble(std::string_view text);

// Why ParseInt / ParseFloat refused the text, for the reader's error line.
std::string DescribeIntFailure(std::string_view text);
std::string DescribeFloatFailure(std::string_view text);

}  // namespace pawbeat::csv
