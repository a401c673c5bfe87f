/*
 * Keeps the catalogue of setting keys, its documentation, the program sources and the packaged
 * settings files in step. The tests read files from the source tree, turn them into lists of rows
 * or problems, and compare each list with the expected one, so a failure prints the entries that
 * differ. A last test loads a small file and checks what the typed accessors return for good,
 * wrong and absent values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/SettingKeys.h"
#include "engine/storage/Settings.h"
#include "support/TestTempFolder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSourceRoot = fs::path(PAWBEAT_SOURCE_ASSETS).parent_path();

// A file that cannot be opened gives an empty string and no error; the callers notice through the
// comparison or the object check that follows.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Strips one pair of backticks, so `5` becomes 5. The size check keeps a cell with a single
// backtick from being treated as a pair.
std::string Unquoted(std::string cell) {
  if (cell.size() >= 2 && cell.front() == '`' && cell.back() == '`') return cell.substr(1, cell.size() - 2);
  return cell;
}

// The rows of the table in docs/settings.md as "key | type | default | meaning".
std::vector<std::string> DocumentedRows() {
  std::vector<std::string> rows;
  std::istringstream doc(ReadAll(kSourceRoot / "docs/settings.md"));
  for (std::string line; std::getline(doc, line);) {
    // Only rows whose first cell starts with a backtick count, which leaves out the heading and
    // the dashes below it.
    if (line.rfind("| `", 0) != 0) continue;
    std::vector<std::string> cells;
    // start skips the leading "| ", and each separator is 3 characters long. In "| `a` | number |
    // `5` | Wait |" the first separator is at 5, giving the cell `a` and the next start at 8.
    std::size_t start = 2;
    for (std::size_t bar; (bar = line.find(" | ", start)) != std::string::npos; start = bar + 3) {
      cells.push_back(line.substr(start, bar - start));
    }
    // The last cell has no separator after it; the 2 takes off the closing " |".
    cells.push_back(line.substr(start, line.size() - start - 2));
    if (cells.size() != 4) {
      // A cell that itself contains " | " gives too many parts. The row is kept with a label, so
      // it shows up in the failed comparison instead of vanishing.
      rows.push_back("malformed row: " + line);
      continue;
    }
    rows.push_back(Unquoted(cells[0]) + " | " + cells[1] + " | " + Unquoted(cells[2]) + " | " + cells[3]);
  }
  return rows;
}

TEST(SettingKeysTest, TheDocumentedTableIsTheCatalogue) {
  std::vector<std::string> catalogue;
  for (const engine::SettingKey* key : engine::AllSettingKeys()) {
    catalogue.push_back(std::string(key->name) + " | " + std::string(engine::SettingTypeName(key->type)) + " | " +
                        key->fallback + " | " + key->meaning);
  }
  // Both are vectors, so the rows must also stand in the order of AllSettingKeys().
  EXPECT_EQ(DocumentedRows(), catalogue);
}

// Reading a key by its text would leave it out of the catalogue and so out of the table.
TEST(SettingKeysTest, ProgramsReadSettingsOnlyThroughTheCatalogue) {
  const std::regex byText(R"(Settings::(GetString|GetNumber|GetBool|Has)\s*\()");
  std::vector<std::string> offenders;
  for (const char* folder : {"src", "tools"}) {
    for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / folder)) {
      const fs::path& file = entry.path();
      if (!entry.is_regular_file() || (file.extension() != ".cpp" && file.extension() != ".h")) continue;
      // Settings itself is exempt, as the class these functions belong to.
      if (file.parent_path().filename() == "storage" && file.stem() == "Settings") continue;
      std::istringstream text(ReadAll(file));
      int number = 0;
      for (std::string line; std::getline(text, line);) {
        ++number;
        if (std::regex_search(line, byText)) offenders.push_back(file.string() + ":" + std::to_string(number));
      }
    }
  }
  EXPECT_EQ(offenders, std::vector<std::string>{});
}

// Finds the key responsible for a dotted path, or null. A text table also answers for its entries:
// attribution.tokens.bad leads to attribution.tokens. The added dot keeps a longer name that
// merely starts the same from matching.
const engine::SettingKey* KeyFor(const std::string& path) {
  for (const engine::SettingKey* key : engine::AllSettingKeys()) {
    if (path == key->name) return key;
    const std::string table = std::string(key->name) + ".";
    if (key->type == engine::SettingType::TextTable && path.rfind(table, 0) == 0) return key;
  }
  return nullptr;
}

bool Fits(const engine::SettingKey& key, const std::string& path, const nlohmann::json& value) {
  switch (key.type) {
    case engine::SettingType::Text:
      return value.is_string();
    case engine::SettingType::Number:
      return value.is_number();
    case engine::SettingType::Flag:
      return value.is_boolean();
    case engine::SettingType::Fill:
      // A fill is one of two words or a number from 0 to 1, both ends included.
      return value == "always" || value == "never" || (value.is_number() && value >= 0 && value <= 1);
    case engine::SettingType::TextTable:
      // A leaf at the table's own path is not an entry, so a plain string or an empty object in
      // place of the table does not fit.
      return path != key.name && value.is_string();
  }
  return false;
}

// "key: problem" for each leaf of a settings file that no catalogue key reads as it is written.
void CollectStrays(const nlohmann::json& node, const std::string& path, std::vector<std::string>& strays) {
  const engine::SettingKey* exact = path.empty() ? nullptr : KeyFor(path);
  // KeyFor may return a table for one of its entries, hence the comparison of names. A key that
  // takes a single value is checked as a whole, so an object put there is reported once as the
  // wrong type and not child by child.
  const bool wholeValue = exact && exact->name == path && exact->type != engine::SettingType::TextTable;
  // An empty object has no children to visit, so it is treated as a leaf and cannot slip through
  // unnoticed.
  if (node.is_object() && !node.empty() && !wholeValue) {
    for (const auto& [name, child] : node.items())
      CollectStrays(child, path.empty() ? name : path + "." + name, strays);
    return;
  }
  const engine::SettingKey* key = KeyFor(path);
  if (!key) {
    strays.push_back(path + ": no such key");
  } else if (!Fits(*key, path, node)) {
    strays.push_back(path + ": not " + std::string(engine::SettingTypeName(key->type)));
  }
}

TEST(SettingKeysTest, ThePackagedFileAndTheSampleHoldOnlyKnownKeysOfTheirType) {
  for (const fs::path& file : {kSourceRoot / "assets/Config/settings.json", kSourceRoot / "docs/config.sample.json"}) {
    SCOPED_TRACE(file.string());
    // With exceptions off, a syntax error gives a discarded value, which the object check below
    // turns into a test failure. Comments are allowed, as in the settings files the game loads.
    const nlohmann::json settings = nlohmann::json::parse(ReadAll(file), nullptr, false, /*ignore_comments=*/true);
    ASSERT_TRUE(settings.is_object());
    std::vector<std::string> strays;
    CollectStrays(settings, "", strays);
    EXPECT_EQ(strays, std::vector<std::string>{});
  }
}

// A commented settings file loads; a value of the wrong type gives the key's default.
TEST(SettingKeysTest, AccessorsFallBackToTheCatalogueDefault) {
  const fs::path file = pawbeat::testsupport::TestTempPath("settingkeys-config.json");
  std::ofstream(file)
      << "// the player's\n{\"download\": {\"timeoutSeconds\": \"slow\", \"songBase\": \"https://s/\"},\n"
         " \"attribution\": {\"tokens\": {\"vl_open_day_2\": \"a45shk\", \"bad\": 3}}}";
  engine::Settings::Load(nlohmann::json::object(), file.string());
  using namespace engine::setting;
  EXPECT_EQ(engine::Settings::Text(kDownloadSongBase), "https://s/");
  // The file has the text "slow" where a number belongs, so the default of 30 applies, while
  // songBase from the same object is still used.
  EXPECT_EQ(engine::Settings::Number(kDownloadTimeoutSeconds), 30.0);
  EXPECT_EQ(engine::Settings::Text(kAttributionEnvironment), "production");
  EXPECT_FALSE(engine::Settings::Flag(kNetAllowHttp));
  EXPECT_EQ(engine::Settings::TableText(kAttributionTokens, "vl_open_day_2"), "a45shk");
  // The entry is the number 3, not text, and reads as empty without affecting its neighbour.
  EXPECT_EQ(engine::Settings::TableText(kAttributionTokens, "bad"), "");
  EXPECT_TRUE(engine::Settings::Value(kAdsFill).is_null());
  // Settings are shared by the whole process, so the values loaded here must not reach a later
  // test.
  engine::Settings::Reset();
  fs::remove(file);
}

}  // namespace
