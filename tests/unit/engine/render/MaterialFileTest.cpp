#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MaterialFile.h"
#include "support/TestTempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

class MaterialFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = Resources::Root();
    root_ = pawbeat::testsupport::TestTempPath("material");
    fs::create_directories(root_ / "Material");
    fs::create_directories(root_ / "Texture");
    Resources::SetRoot(root_.string());
    MaterialLibrary::Clear();
    Textures::Clear();
  }
  // Caches are emptied along with the folder, or later tests could be handed materials whose files
  // no longer exist.
  void TearDown() override {
    MaterialLibrary::Clear();
    Textures::Clear();
    Resources::SetRoot(previous_);
    fs::remove_all(root_);
  }
  // The stream is a temporary and closes within the statement, so the file is ready to load on
  // return. The folder in the name must already exist.
  void Write(const std::string& name, const std::string& text) { std::ofstream(root_ / name) << text; }
  std::string previous_;
  fs::path root_;
};

TEST_F(MaterialFileTest, SharedMaterialsLoadOnceFromTheMaterialFolder) {
  // Two RGBA pixels: opaque red, then blue with alpha 128.
  ASSERT_TRUE(WritePng((root_ / "Texture" / "spark.png").string(), 2, 1, {255, 0, 0, 255, 0, 0, 255, 128}));
  Write("Material/Tile.json", R"({"shader": "Gradient", "blend": "alpha", "queue": 2500,
      "properties": {"_Color": "#33E6CC", "_Color2": [0.5, 0.2, 1], "_Alpha": 0.75, "_MainTex": "Texture/spark"}})");
  MaterialPtr tile = MaterialLibrary::Get("Tile");
  // The second lookup returns the same object, so a change to it is seen by everyone who holds it.
  EXPECT_EQ(MaterialLibrary::Get("Tile"), tile);
  EXPECT_EQ(tile->Shader(), "Gradient");
  EXPECT_EQ(tile->Blend(), BlendMode::Alpha);
  EXPECT_EQ(tile->RenderQueue(), 2500);
  // Six hex digits carry no alpha, so it is filled in as FF; the three-number array below likewise
  // gets alpha 1.
  EXPECT_EQ(tile->GetColor("_Color"), glm::vec4(0x33, 0xE6, 0xCC, 0xFF) / 255.0f);
  EXPECT_EQ(tile->GetColor("_Color2"), glm::vec4(0.5f, 0.2f, 1, 1));
  EXPECT_FLOAT_EQ(tile->GetFloat("_Alpha"), 0.75f);
  TexturePtr spark = tile->Properties().GetTexture("_MainTex");
  ASSERT_NE(spark, nullptr);
  EXPECT_EQ(spark->Width(), 2);
  // Four bytes per pixel, so byte 6 is 1 x 4 + 2.
  EXPECT_EQ(spark->Pixels()[6], 255);  // second pixel's blue
  EXPECT_EQ(Textures::Get("Texture/spark"), spark);
}

TEST_F(MaterialFileTest, BrokenOrMissingContentLogsOneLineAndStaysVisible) {
  Write("Material/NoShader.json", R"({"properties": {}})");
  Write("Material/BadBlend.json", R"({"shader": "Lit", "blend": "multiply"})");
  Write("Material/Garbled.json", "{");
  Write("Material/NoTexture.json", R"({"shader": "UnlitTransparent", "properties": {"_MainTex": "Texture/none"}})");
  LogCapture log;
  Log::SetEcho(false);
  for (const char* name : {"NoShader", "BadBlend", "Garbled", "Missing"}) {
    MaterialPtr m = MaterialLibrary::Get(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_EQ(m->Shader(), "") << name;  // the device draws it magenta
  }
  // The material itself is valid here; the failure concerns its texture alone, which is replaced
  // by a placeholder.
  TexturePtr none = MaterialLibrary::Get("NoTexture")->Properties().GetTexture("_MainTex");
  Log::SetEcho(true);
  // The whole list is compared, so the order matters too: the four materials in loop order, then
  // the texture.
  EXPECT_EQ(log.Errors(),
            (std::vector<std::string>{"Material NoShader: a material needs a \"shader\" name",
                                      "Material BadBlend: unknown blend multiply", "Material Garbled: malformed JSON",
                                      "Material not found: Missing", "Texture not found: Texture/none"}));
  ASSERT_NE(none, nullptr);
  // One opaque magenta pixel, visible on screen.
  EXPECT_EQ(none->Pixels(), (std::vector<uint8_t>{255, 0, 255, 255}));
}

}  // namespace
