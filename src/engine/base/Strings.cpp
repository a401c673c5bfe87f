/*
 * Looks up texts by key in JSON tables, picks the language to show, and fills "{name}"
 * placeholders. One process-wide State holds the English table and the shown one. Lookups reach it
 * through Fresh(), which reads the tables on first use and again once the resource root differs. A
 * lookup tries the shown table, then English, then returns the key itself. Each load moves a
 * generation counter, so holders of texts can tell that theirs are stale. The state has no lock,
 * so calls must not overlap between threads.
 */
#include "engine/base/Strings.h"

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"

namespace engine {
namespace {

using TextTable = std::map<std::string, std::string, std::less<>>;

struct State {
  std::string root;  // the resource folder the tables came from
  std::string language{Strings::kEnglish};
  std::optional<TextTable> english;  // loaded on first use
  TextTable shown;                   // the shown language's own table (empty for English)
  // Keys already logged as missing. LoadShown empties it, so a newly loaded language reports its
  // own gaps.
  std::set<std::string, std::less<>> reportedMissing;
};

State& TheState() {
  static State state;
  return state;
}

// Kept outside State because Reset() replaces the whole State. Restarting the count there could
// bring back a number a holder has already seen and hide the change from it.
uint32_t& GenerationCounter() {
  static uint32_t generation = 1;
  return generation;
}

// The table file of a language; nullopt, with one line saying why, when it cannot be used.
std::optional<TextTable> LoadTable(std::string_view language) {
  const std::string path = "Strings/" + std::string(language);
  const std::optional<std::string> text = Resources::LoadText(path);
  if (!text) {
    Log::Error("strings: no table " + path);
    return std::nullopt;
  }
  // With exceptions off, a syntax error yields a discarded value, which is not an object, so
  // broken JSON and a wrong top-level type share the branch below.
  const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object()) {
    Log::Error("strings: " + path + " is not a JSON object");
    return std::nullopt;
  }
  TextTable table;
  for (const auto& [key, value] : json.items()) {
    if (value.is_string()) {
      table[key] = value.get<std::string>();
    } else {
      // Only this entry is skipped; the rest of the table stays usable.
      Log::Error("strings: " + path + " key \"" + key + "\" is not a text");
    }
  }
  return table;
}

void LoadShown(State& state, std::string_view language);

// The tables of the current resource folder: a folder switched since they were read (tests, --assets) reads them
// again.
State& Fresh() {
  State& state = TheState();
  if (state.english && state.root == Resources::Root()) return state;
  state.root = Resources::Root();
  // A failed load still stores an empty table. That marks English as loaded, so later lookups
  // under the same root do not retry the file and log again.
  state.english = LoadTable(Strings::kEnglish).value_or(TextTable{});
  // The copy is needed: LoadShown overwrites state.language before it reads its argument, so a
  // view of that string would see changed characters.
  if (state.language != Strings::kEnglish) LoadShown(state, std::string(state.language));
  ++GenerationCounter();
  return state;
}

const TextTable& English() { return *Fresh().english; }

// Falls back to English first and takes the new language only once its table has loaded. A failure
// thus leaves a consistent pair: language "en" and an empty shown table.
void LoadShown(State& state, std::string_view language) {
  state.shown.clear();
  state.reportedMissing.clear();
  state.language = std::string(Strings::kEnglish);
  if (language != Strings::kEnglish) {
    if (std::optional<TextTable> table = LoadTable(language)) {
      state.shown = std::move(*table);
      state.language = std::string(language);
    }
  }
  ++GenerationCounter();
}

// A variable set to an empty text counts as unset, so the search moves on to the next one.
const char* FirstSet(Strings::Getenv getenv, const char* name) {
  const char* value = getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

}  // namespace

const std::vector<std::string>& Strings::Languages() {
  static const std::vector<std::string> languages{std::string(kEnglish), std::string(kChinese)};
  return languages;
}

std::string Strings::LocaleLanguage(Getenv getenv) {
  // std::getenv returns char*, so its address does not convert to Getenv; the lambda adapts the
  // return type.
  if (getenv == nullptr) getenv = [](const char* name) -> const char* { return std::getenv(name); };
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = FirstSet(getenv, name)) {
      const std::string_view locale(value);
      // The first variable that is set decides, and just its first two characters count:
      // "zh_TW.UTF-8" gives zh-Hans, while "en_US:zh_CN" gives en.
      return locale.substr(0, 2) == "zh" ? std::string(kChinese) : std::string(kEnglish);
    }
  }
  return std::string(kEnglish);
}

std::string Strings::ResolveChoice(std::string_view choice, Getenv getenv) {
  if (choice.empty() || choice == "auto") return LocaleLanguage(getenv);
  for (const std::string& language : Languages()) {
    if (choice == language) return language;
  }
  Log::Error("strings: unknown language \"" + QuoteForLog(choice, 40) + "\"; using en");
  return std::string(kEnglish);
}

void Strings::SetLanguage(std::string_view language) {
  // Fresh() must come first. If English were still unloaded, the next lookup would load it and
  // then read the new language's table a second time.
  State& state = Fresh();
  LoadShown(state, language);
}

const std::string& Strings::Language() { return TheState().language; }

// Checks the tables before answering, so a switched resource root already shows in the returned
// number.
uint32_t Strings::Generation() {
  Fresh();
  return GenerationCounter();
}

std::string Strings::Get(std::string_view key) {
  State& state = Fresh();
  if (state.language != kEnglish) {
    if (auto it = state.shown.find(key); it != state.shown.end()) return it->second;
  }
  const TextTable& english = English();
  auto it = english.find(key);
  const bool inEnglish = it != english.end();
  // insert().second is true the first time a key goes in, which limits the log to one line per
  // key. The line names the shown language when English has the key, and en when English lacks it
  // too.
  if ((state.language != kEnglish || !inEnglish) && state.reportedMissing.insert(std::string(key)).second) {
    Log::Error("strings: no \"" + std::string(key) + "\" in " + (inEnglish ? state.language : std::string(kEnglish)));
  }
  return inEnglish ? it->second : std::string(key);
}

// Copies the pattern piece by piece. "Hi {name}!" with name = Bo finds the braces at 3 and 8,
// appends "Hi " and "Bo", then goes on from 9 for "!". Inserted values are not scanned again, so
// braces inside a value stay literal. If a name is given twice, the first pair wins.
std::string Strings::Format(std::string_view key, const std::vector<std::pair<std::string_view, std::string>>& values) {
  const std::string pattern = Get(key);
  std::string out;
  out.reserve(pattern.size() + 16);
  size_t i = 0;
  while (i < pattern.size()) {
    const size_t open = pattern.find('{', i);
    if (open == std::string::npos) break;
    const size_t close = pattern.find('}', open);
    if (close == std::string::npos) break;
    out.append(pattern, i, open - i);
    const std::string_view name = std::string_view(pattern).substr(open + 1, close - open - 1);
    bool filled = false;
    for (const auto& [placeholder, value] : values) {
      if (placeholder == name) {
        out += value;
        filled = true;
        break;
      }
    }
    if (!filled) out.append(pattern, open, close - open + 1);
    i = close + 1;
  }
  // Also copies an unclosed "{" and what follows it, since the loop stops there without moving i.
  out.append(pattern, i, std::string::npos);
  return out;
}

// The result is a view into `text` and lives no longer than it does. A lone "@" is a literal.
std::string_view Strings::KeyOf(std::string_view text) {
  if (text.size() < 2 || text[0] != '@' || text[1] == '@') return {};
  return text.substr(1);
}

std::string Strings::Resolve(std::string_view text) {
  if (const std::string_view key = KeyOf(text); !key.empty()) return Get(key);
  if (text.size() >= 2 && text[0] == '@' && text[1] == '@') return std::string(text.substr(1));
  return std::string(text);
}

std::string Strings::LocalizeMessage(std::string_view english) {
  if (Language() == kEnglish) return std::string(english);
  constexpr std::string_view kPrefix = "message.";
  // The map is sorted, so the "message." keys stand together and the walk ends at the first key
  // without the prefix. The first match in key order wins.
  for (auto it = English().lower_bound(kPrefix); it != English().end() && it->first.rfind(kPrefix, 0) == 0; ++it) {
    const std::string& pattern = it->second;
    if (pattern == english) return Get(it->first);
    // One "{name}" in the English text matches whatever stands in its place ("... {folder} is not writable.").
    const size_t open = pattern.find('{'), close = pattern.find('}', open);
    // Patterns with a second placeholder are skipped, because the fixed text before and after
    // would not tell where one value ends.
    if (open == std::string::npos || close == std::string::npos || pattern.find('{', close) != std::string::npos)
      continue;
    const std::string_view before = std::string_view(pattern).substr(0, open);
    const std::string_view after = std::string_view(pattern).substr(close + 1);
    // The strict size test demands a value of at least one character and keeps the two fixed parts
    // from overlapping. "Folder {folder} is not writable." has 7 and 17 fixed characters, so the
    // 26 of "Folder /a is not writable." leave 2 for "/a".
    if (english.size() > before.size() + after.size() && english.substr(0, before.size()) == before &&
        english.substr(english.size() - after.size()) == after) {
      const std::string_view name = std::string_view(pattern).substr(open + 1, close - open - 1);
      const std::string value(english.substr(before.size(), english.size() - before.size() - after.size()));
      return Format(it->first, {{name, value}});
    }
  }
  return std::string(english);
}

// Reads the file anew and leaves the shared state alone, so the rows do not depend on the language
// shown.
std::vector<std::pair<std::string, std::string>> Strings::Table(std::string_view language) {
  std::vector<std::pair<std::string, std::string>> rows;
  if (std::optional<TextTable> table = LoadTable(language)) {
    for (auto& [key, text] : *table) rows.emplace_back(key, text);
  }
  return rows;
}

void Strings::Reset() {
  // Without an English table, the next Fresh() reads the files again.
  TheState() = State{};
  ++GenerationCounter();
}

}  // namespace engine
