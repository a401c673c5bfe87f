#pragma once
// Player-facing texts by key, one table per language: the packaged resource "Strings/<language>" is a JSON object
// of key → text, where "{name}" marks a value filled in at run time. English is complete and stands behind every
// other table: a key another table lacks shows its English text (with one log line per key), a key English lacks
// shows the key itself. Templates name a key as a text starting with "@" ("@settings.title"); any other text is
// shown as it is, so a template without keys still reads.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Strings {
 public:
  static constexpr std::string_view kEnglish = "en";
  static constexpr std::string_view kChinese = "zh-Hans";
  // The languages with a table, English first.
  static const std::vector<std::string>& Languages();

  // The language the locale asks for: the first set of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG;
  // "zh…" is Simplified Chinese, anything else (C, POSIX, unset) English. `getenv` is replaceable for tests.
  using Getenv = const char* (*)(const char*);
  static std::string LocaleLanguage(Getenv getenv = nullptr);
  // "auto" (or empty): the locale's; a language with a table: itself; anything else English with one log line.
  static std::string ResolveChoice(std::string_view choice, Getenv getenv = nullptr);

  // Loads the language's table (English behind it) and bumps Generation(), so keyed texts re-text themselves.
  // A table that is missing or broken gives one log line and English.
  static void SetLanguage(std::string_view language);
  // The language shown ("en" until one is set).
  static const std::string& Language();
  static uint32_t Generation();

  // The key's text in the shown language.
  static std::string Get(std::string_view key);
  // Get, with each "{name}" replaced by its value; placeholders without a value stay as they are.
  static std::string Format(std::string_view key, const std::vector<std::pair<std::string_view, std::string>>& values);
  // A template's text: "@key" is the key's text, "@@…" a literal "@…", anything else itself.
  static std::string Resolve(std::string_view text);
  // A message made in English elsewhere (a save notice, a download error, also written to the log as it is): the
  // shown language's text of the "message." key whose English text it is, or the message itself.
  static std::string LocalizeMessage(std::string_view english);
  // The key of a template's text ("@key" → "key"), or empty for a literal.
  static std::string_view KeyOf(std::string_view text);

  // Every key and text of a language's table as the file holds it (tests; empty when unreadable).
  static std::vector<std::pair<std::string, std::string>> Table(std::string_view language);

  // Back to English with the tables unloaded (tests, and a resource root that changed).
  static void Reset();
};

}  // namespace engine
