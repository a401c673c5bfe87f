// The game's string tables: every language has every key with the same placeholders, every key the templates and
// the code name is in them, and every text fits its box in every language: each screen template is laid out on
// the 720 x 1560 canvas with the packaged fonts, each keyed text (and each text the code writes, with wide sample
// values) is drawn, and the glyphs must stay inside the text's rectangle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/base/Strings.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ComponentTypes.h"
#include "game/core/GameReset.h"

namespace {

namespace fs = std::filesystem;
using engine::Strings;

const fs::path kSourceAssets = PAWBEAT_SOURCE_ASSETS;
const fs::path kSourceCode = fs::path(PAWBEAT_SOURCE_ASSETS).parent_path() / "src";

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> Placeholders(const std::string& text) {
  std::set<std::string> names;
  static const std::regex placeholder(R"(\{([^{}]*)\})");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it) {
    names.insert((*it)[1]);
  }
  return names;
}

std::vector<fs::path> FilesUnder(const fs::path& folder, const std::set<std::string>& extensions) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && extensions.count(entry.path().extension().string())) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class StringTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(kSourceAssets.string());
    Strings::Reset();
  }
  void TearDown() override {
    engine::Resources::SetRoot(previousRoot_);
    Strings::Reset();
  }
  static std::map<std::string, std::string> TableOf(const std::string& language) {
    std::map<std::string, std::string> table;
    for (auto& [key, text] : Strings::Table(language)) table[key] = text;
    return table;
  }
  std::string previousRoot_;
};

TEST_F(StringTablesTest, EveryLanguageHasEveryKeyWithTheSamePlaceholders) {
  const auto english = TableOf("en");
  ASSERT_GT(english.size(), 50u);
  for (const std::string& language : Strings::Languages()) {
    const auto table = TableOf(language);
    std::vector<std::string> missing, extra;
    for (const auto& [key, text] : english) {
      auto it = table.find(key);
      if (it == table.end()) {
        missing.push_back(key);
        continue;
      }
      EXPECT_FALSE(it->second.empty()) << language << " " << key;
      EXPECT_EQ(Placeholders(it->second), Placeholders(text)) << language << " " << key << ": " << it->second;
    }
    for (const auto& [key, text] : table) {
      if (!english.count(key)) extra.push_back(key);
    }
    EXPECT_EQ(missing, std::vector<std::string>{}) << language << " lacks these keys";
    EXPECT_EQ(extra, std::vector<std::string>{}) << language << " has keys English lacks";
  }
}

TEST_F(StringTablesTest, EveryKeyTheTemplatesAndTheCodeNameIsInTheTables) {
  const auto english = TableOf("en");
  std::map<std::string, std::string> used;  // key -> where
  static const std::regex templateKey(R"re("text"\s*:\s*"@([^@"][^"]*)")re");
  for (const char* folder : {"Panel", "Prefab", "Scene"}) {
    for (const fs::path& file : FilesUnder(kSourceAssets / folder, {".json"})) {
      const std::string text = ReadAll(file);
      for (auto it = std::sregex_iterator(text.begin(), text.end(), templateKey); it != std::sregex_iterator(); ++it) {
        used.emplace((*it)[1], file.filename().string());
      }
    }
  }
  // Keys in code: Strings::Get("k"), Strings::Format("k", ...), SetKey("k"), SetFormat("k", ...), or a template text
  // "@k".
  static const std::regex codeKey(
      R"re((?:Strings::Get|Strings::Format|SetKey|SetFormat)\(\s*"([^"]+)"|"@([a-z][a-z0-9_]*\.[a-z0-9_.]+)")re");
  for (const fs::path& file : FilesUnder(kSourceCode, {".cpp", ".h"})) {
    const std::string text = ReadAll(file);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), codeKey); it != std::sregex_iterator(); ++it) {
      used.emplace((*it)[1].matched ? (*it)[1].str() : (*it)[2].str(), file.filename().string());
    }
  }
  ASSERT_GT(used.size(), 50u);
  for (const auto& [key, where] : used) EXPECT_TRUE(english.count(key)) << "\"" << key << "\" (" << where << ")";
}

// Messages travel in English (the log keeps them so) and are shown by their "message." key: each must be a text
// the code still sends (the part before a placeholder, which the code fills in), and each must come back as its
// own key's text in every language.
TEST_F(StringTablesTest, EveryMessageIsOneTheCodeSendsAndShowsInEveryLanguage) {
  std::string code;
  for (const fs::path& file : FilesUnder(kSourceCode, {".cpp", ".h"})) code += ReadAll(file);
  const std::vector<std::pair<std::string_view, std::string>> sample = {{"folder", "/data/pawbeat"}};
  for (const auto& [key, english] : TableOf("en")) {
    if (key.rfind("message.", 0) != 0) continue;
    const std::string sent = english.substr(0, english.find('{'));
    EXPECT_NE(code.find("\"" + sent), std::string::npos) << key << ": no code sends \"" << english << "\"";
    for (const std::string& language : Strings::Languages()) {
      Strings::SetLanguage(language);
      EXPECT_EQ(Strings::LocalizeMessage(Strings::Format(key, sample)), Strings::Format(key, sample))
          << language << " " << key;
      Strings::SetLanguage("en");
    }
  }
}

// Texts the code writes into a template's box: the box, the keys and the widest values they are shown with.
struct CodeBox {
  const char* templatePath;
  const char* widget;  // path below the template's root
  std::vector<const char*> keys;
  std::vector<std::pair<std::string_view, std::string>> values;
};

const std::vector<CodeBox>& CodeBoxes() {
  static const std::vector<CodeBox> boxes = {
      {"Panel/DailyPanel", "Top/DailyTime/EndTime", {"daily.ends_in"}, {{"time", "23:59:59"}}},
      {"Panel/DailyPanel",
       "DailyBG/DailyTrans/DailylogText",
       {"daily.bubble_hungry", "daily.bubble_not_full", "daily.bubble_full", "daily.bubble_gift",
        "daily.bubble_tomorrow"},
       {}},
      {"Panel/DiedPanel",
       "TipTrans/TipText",
       {"revive.plea_save_me", "revive.plea_no", "revive.plea_dont_leave", "revive.plea_food"},
       {}},
      {"Panel/LoadingPanel", "Progress/ProgressText", {"loading.progress"}, {{"percent", "100%"}}},
      {"Panel/CelebratePanel", "SongList/NoBtn/Label", {"result.retry"}, {}},
      {"Panel/UIItem/SongItem", "Difficult/LvText", {"songitem.hard", "songitem.expert"}, {}},
      {"Panel/UIItem/SongItem", "ScoreBG/Score", {"songitem.score"}, {{"score", "999999"}}},
      {"Panel/UIItem/SongItem",
       "Note",
       {"mysongs.importing", "mysongs.not_audio", "mysongs.too_short", "mysongs.too_long", "mysongs.no_steady_beat",
        "mysongs.duplicate", "mysongs.not_kept"},
       {{"percent", "100%"}}},
      {"Panel/SongPanel", "SongList/MySongsViewport/MySongsHint", {"mysongs.hint"}, {}},
      {"Panel/SettingPanel", "Card/DeviceRow/DeviceText", {"settings.default_device"}, {}},
      {"Panel/SettingPanel", "Card/LanguageRow/LanguageText", {"settings.language_en", "settings.language_zh"}, {}},
      {"Panel/SettingPanel",
       "Calibrate/Result",
       {"settings.calibration_result"},
       {{"median", "-500 ms"}, {"spread", "500"}}},
      {"Panel/SettingPanel", "Calibrate/ApplyBtn/Label", {"settings.use_offset"}, {{"offset", "-500 ms"}}},
      // Words over wordless sprites: the run's landing banner, the switches, the song and store badges.
      {"Panel/GamePanel", "GameAnchor/TipImage/Words", {"home.perfect", "home.great"}, {}},
      {"Panel/SettingPanel", "Card/SoundRow/SoundBtn/State", {"settings.on", "settings.off"}, {}},
      {"Panel/UIItem/SongItem", "Label/Text", {"songitem.hot", "songitem.new"}, {}},
      {"Panel/UIItem/StoreItem", "Slot1/LabelImage/Text", {"store.hot", "store.new"}, {}},
  };
  return boxes;
}
// Every "message." text shows in the tip bubble; a folder in it is a typical data folder.
constexpr const char* kMessageBox = "TipTrans/Text";
const std::vector<std::pair<std::string_view, std::string>> kMessageValues = {
    {"folder", "/home/player/.local/share/pawbeat"}};

class TextFitTest : public StringTablesTest {
 protected:
  void SetUp() override {
    StringTablesTest::SetUp();
    // The packaged folder: the fonts and the templates as they ship.
    engine::Resources::SetRoot(PAWBEAT_BUILT_ASSETS);
    engine::Log::SetEcho(false);
    pawbeat::GameReset::ResetAll();
    engine::Scene::ResetActive();
    engine::Screen::Reset();
    engine::FontLibrary::Reset();
    pawbeat::RegisterComponentTypes();
    canvas_ = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    canvas_->UpdateLayout(engine::Screen::Size());
  }
  void TearDown() override {
    engine::Scene::ResetActive();
    pawbeat::GameReset::ResetAll();
    engine::FontLibrary::Reset();
    engine::Log::SetEcho(true);
    StringTablesTest::TearDown();
  }

  engine::GameObject* Instantiate(const std::string& path) {
    auto it = made_.find(path);
    if (it != made_.end()) return it->second;
    const engine::Template* made = engine::Templates::Load(path);
    engine::GameObject* object = made ? made->Instantiate(canvas_->GetTransform()) : nullptr;
    // Screens fill the canvas as the panel manager places them; list items keep their own size.
    if (object && path.rfind("Panel/UIItem/", 0) != 0) {
      if (auto* rect = object->GetComponent<engine::RectTransform>()) rect->StretchToParent();
    }
    made_[path] = object;
    return object;
  }

  // Empty when the text's glyphs stay inside its rectangle, else what overflows by how much.
  static std::string Overflow(const engine::Text& text) {
    engine::UiMesh mesh;
    text.PopulateMesh(mesh);
    if (mesh.vertices.empty()) return text.GetText().empty() ? "" : "nothing drawn";
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const engine::UiVertex& v : mesh.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    const engine::UiRect box = text.GetRectTransform()->Rect();
    constexpr float kSlack = 1.0f;
    std::ostringstream out;
    const float left = box.min.x - lo.x, right = hi.x - (box.min.x + box.size.x);
    const float below = box.min.y - lo.y, above = hi.y - (box.min.y + box.size.y);
    if (left > kSlack || right > kSlack) out << "wider than its box by " << std::max(left, 0.f) + std::max(right, 0.f);
    if (below > kSlack || above > kSlack) {
      out << (out.tellp() > 0 ? ", " : "") << "taller than its box by " << std::max(below, 0.f) + std::max(above, 0.f);
    }
    if (out.tellp() > 0) out << " (box " << box.size.x << " x " << box.size.y << ")";
    return out.str();
  }

  void Measure(engine::Text& text, const std::string& where, const std::string& key, const std::string& shown) {
    measured_.insert(key);
    const std::string overflow = Overflow(text);
    EXPECT_EQ(overflow, "") << Strings::Language() << " " << where << " \"" << key << "\": \"" << shown << "\"";
  }

  engine::Canvas* canvas_ = nullptr;
  std::map<std::string, engine::GameObject*> made_;
  std::set<std::string> measured_;
};

void CollectTexts(engine::Transform* node, const std::string& path,
                  std::vector<std::pair<std::string, engine::Text*>>& out) {
  if (auto* text = node->GetGameObject()->GetComponent<engine::Text>()) out.emplace_back(path, text);
  for (int i = 0; i < node->ChildCount(); ++i) {
    engine::Transform* child = node->GetChild(i);
    CollectTexts(child, path + "/" + child->GetGameObject()->Name(), out);
  }
}

TEST_F(TextFitTest, EveryTextFitsItsBoxInEveryLanguage) {
  std::vector<std::string> templates;
  for (const fs::path& file : FilesUnder(fs::path(PAWBEAT_BUILT_ASSETS) / "Panel", {".json"})) {
    templates.push_back(fs::relative(file, PAWBEAT_BUILT_ASSETS).replace_extension().string());
  }
  ASSERT_GT(templates.size(), 10u);
  for (const std::string& language : Strings::Languages()) {
    Strings::SetLanguage(language);
    ASSERT_EQ(Strings::Language(), language);
    // The keyed texts of every template.
    for (const std::string& path : templates) {
      engine::GameObject* root = Instantiate(path);
      ASSERT_NE(root, nullptr) << path;
      std::vector<std::pair<std::string, engine::Text*>> texts;
      CollectTexts(root->GetTransform(), path, texts);
      for (auto& [where, text] : texts) {
        const std::string key = text->Key();
        if (!key.empty()) Measure(*text, where, key, text->GetText());
      }
    }
    // The texts the code writes, in the boxes it writes them to.
    std::vector<CodeBox> boxes = CodeBoxes();
    std::vector<const char*> messages;
    static std::vector<std::string> messageKeys;
    messageKeys.clear();
    for (const auto& [key, text] : TableOf(language)) {
      if (key.rfind("message.", 0) == 0) messageKeys.push_back(key);
    }
    for (const std::string& key : messageKeys) messages.push_back(key.c_str());
    boxes.push_back({"Panel/TipPanel", kMessageBox, messages, kMessageValues});
    for (const CodeBox& box : boxes) {
      engine::GameObject* root = Instantiate(box.templatePath);
      ASSERT_NE(root, nullptr) << box.templatePath;
      engine::Transform* widget = root->GetTransform()->Find(box.widget);
      ASSERT_NE(widget, nullptr) << box.templatePath << "/" << box.widget;
      auto* text = widget->GetGameObject()->GetComponent<engine::Text>();
      ASSERT_NE(text, nullptr) << box.templatePath << "/" << box.widget;
      for (const char* key : box.keys) {
        text->SetText(Strings::Format(key, box.values));
        Measure(*text, std::string(box.templatePath) + "/" + box.widget, key, text->GetText());
      }
    }
  }
  // A key nobody measures would go unchecked: a new text names its box here or in a template.
  std::vector<std::string> unmeasured;
  for (const auto& [key, text] : TableOf("en")) {
    if (!measured_.count(key)) unmeasured.push_back(key);
  }
  EXPECT_EQ(unmeasured, std::vector<std::string>{}) << "keys in no template and in no box of CodeBoxes()";
}

}  // namespace
