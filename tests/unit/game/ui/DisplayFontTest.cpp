// Every text of every screen template is set in the display font (its Chinese comes from the bold CJK face behind
// it), so no label of a screen falls back to the plain default face beside the rounded titles and buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kDisplayFont = "Font/PangMenZhengDaoBiao";

void CollectOtherFonts(const nlohmann::json& node, const std::string& path, int& texts,
                       std::vector<std::string>& others) {
  const std::string here = path + "/" + node.value("name", std::string("?"));
  for (const nlohmann::json& component : node.value("components", nlohmann::json::array())) {
    if (component.value("type", std::string()) != "Text") continue;
    ++texts;
    const std::string font = component.value("font", std::string("(default)"));
    if (font != kDisplayFont) others.push_back(here + " in " + font);
  }
  for (const nlohmann::json& child : node.value("children", nlohmann::json::array())) {
    CollectOtherFonts(child, here, texts, others);
  }
}

TEST(DisplayFontTest, EveryTemplateTextIsInTheDisplayFont) {
  int texts = 0;
  std::vector<std::string> others;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(PAWBEAT_SOURCE_ASSETS) / "Panel")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(root.is_discarded()) << entry.path();
    CollectOtherFonts(root, fs::relative(entry.path(), PAWBEAT_SOURCE_ASSETS).string(), texts, others);
  }
  EXPECT_GT(texts, 200);
  EXPECT_EQ(others, std::vector<std::string>{}) << others.size() << " of " << texts << " texts";
}

}  // namespace
