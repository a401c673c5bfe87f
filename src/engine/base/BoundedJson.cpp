/*
 * Parses JSON through the library's event interface, so depth is checked before an array or object
 * is built, not after. Both public overloads go to one template, which runs the parser with a
 * builder that writes into the caller's value and error. A syntax or number error brings its byte
 * position with it; a refusal for depth does not, so the text is scanned again to find one.
 * Describe turns that byte into a line and column of the same text.
 */
#include "engine/base/BoundedJson.h"

#include <fmt/format.h>

namespace engine {
namespace {

// The library's DOM builder with a depth count in front of it; the parser calls these by name, not virtually.
template <typename Json>
class BoundedDomBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
  using Base = nlohmann::detail::json_sax_dom_parser<Json>;

 public:
  // False turns exceptions off in the base, whose parse_error then stops the parse by returning
  // false.
  BoundedDomBuilder(Json& out, JsonReadError& error) : Base(out, false), error_(error) {}

  bool start_object(std::size_t elements) { return Enter() && Base::start_object(elements); }
  bool end_object() {
    --depth_;
    return Base::end_object();
  }
  bool start_array(std::size_t elements) { return Enter() && Base::start_array(elements); }
  bool end_array() {
    --depth_;
    return Base::end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
    error_.byte = position;
    error_.what = ex.id == 406 ? "number out of range" : "malformed JSON";
    return Base::parse_error(position, token, ex);
  }

 private:
  // Counts before the base builds anything: level 64 passes, level 65 ends the parse.
  bool Enter() {
    if (++depth_ <= kMaxJsonDepth) return true;
    error_.what = fmt::format("JSON nested deeper than {} levels", kMaxJsonDepth);
    return false;
  }

  JsonReadError& error_;
  int depth_ = 0;
};

// Where the parser stopped inside too deep a text: the first byte that opens level kMaxJsonDepth + 1.
size_t DeepOpening(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // 65 opening brackets in a row stop at i = 64, which is byte 65.
      if (++depth > kMaxJsonDepth) return i + 1;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

template <typename Json>
bool Read(std::string_view text, Json& out, JsonReadError& error, bool allowComments) {
  error = {};
  out = Json();
  BoundedDomBuilder<Json> builder(out, error);
  // The true asks for strict reading: text left after the value is an error.
  const bool ok = Json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true, allowComments);
  if (ok && error.what.empty()) return true;
  if (error.what.empty()) error.what = "malformed JSON";
  if (error.byte == 0) error.byte = DeepOpening(text);
  out = Json();
  return false;
}

}  // namespace

std::string JsonReadError::Describe(std::string_view text) const {
  size_t line = 1;
  size_t column = 1;
  for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return fmt::format("{} at line {}, column {}", what, line, column);
}

bool ReadBoundedJson(std::string_view text, nlohmann::json& out, JsonReadError& error, bool allowComments) {
  return Read(text, out, error, allowComments);
}

bool ReadBoundedJson(std::string_view text, nlohmann::ordered_json& out, JsonReadError& error, bool allowComments) {
  return Read(text, out, error, allowComments);
}

}  // namespace engine
