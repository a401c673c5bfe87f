/*
 * Covers the values a material carries and the helpers that supply them: property blocks,
 * per-shader defaults, the shared library, the built-in shader texts and colour parsing. A
 * material keeps its properties by name, may be shared through the library, and is cloned where
 * one object needs its own values. All checks run on plain data without a graphics device; the
 * library is process-wide, so its test clears it before and after.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/render/ColorParse.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderSources.h"

namespace {

using namespace engine;

TEST(PropertyBlockTest, StoresByNameAndFallsBackOnMissingOrOtherKinds) {
  PropertyBlock block;
  block.SetColor("_Color", {1, 0, 0, 1});
  block.SetFloat("_Alpha", 0.25f);
  EXPECT_EQ(block.GetColor("_Color"), glm::vec4(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(block.GetFloat("_Alpha", 1.0f), 0.25f);
  EXPECT_FLOAT_EQ(block.GetFloat("_Color", 7.0f), 7.0f);  // a colour is not a float
  EXPECT_EQ(block.GetColor("_Color2", glm::vec4(0.5f)), glm::vec4(0.5f));
  EXPECT_EQ(block.GetTexture("_MainTex"), nullptr);
  block.SetFloat("_Alpha", 1.0f);  // replaces, does not add
  // "_Color" and "_Alpha"; setting "_Alpha" again must not leave a second entry that would disturb
  // comparisons.
  EXPECT_EQ(block.Entries().size(), 2u);
}

TEST(PropertyBlockTest, EqualContentBatchesTogether) {
  PropertyBlock a, b, empty1, empty2;
  a.SetFloat("_Alpha", 0.5f);
  a.SetColor("_Color", {1, 1, 0, 1});
  b.SetColor("_Color", {1, 1, 0, 1});  // other order, same content
  b.SetFloat("_Alpha", 0.5f);
  EXPECT_TRUE(a.SameContent(b));
  b.SetFloat("_Alpha", 0.4f);
  EXPECT_FALSE(a.SameContent(b));
  EXPECT_NE(a.ContentHash(), b.ContentHash());
  a.Clear();
  EXPECT_TRUE(a.IsEmpty());
  // A cleared block equals one that was never filled, so leftovers from earlier use do not count
  // as content.
  EXPECT_TRUE(a.SameContent(empty1));
  EXPECT_TRUE(empty1.SameContent(empty2));
}

TEST(MaterialTest, CloneIsIndependentOfTheSharedMaterial) {
  auto shared = MakeMaterial("Lit", "Cat");
  shared->SetColor("_RimColor", {1, 0, 0, 1});
  auto own = shared->Clone();
  // The clone has its own properties: changing them leaves the shared material red for its other
  // users.
  own->SetColor("_RimColor", {0, 0, 1, 1});
  EXPECT_EQ(shared->GetColor("_RimColor"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(own->GetColor("_RimColor"), glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(own->Shader(), "Lit");
}

TEST(MaterialTest, DefaultsPerShaderKind) {
  EXPECT_FALSE(MakeMaterial("Lit")->IsTransparent());
  EXPECT_TRUE(MakeMaterial("UnlitTransparent")->IsTransparent());
  EXPECT_EQ(MakeMaterial("Particles")->Blend(), BlendMode::Additive);
  auto backdrop = MakeMaterial("BackgroundGradient");
  // Lower queues draw first, which puts the backdrop behind the tiles.
  EXPECT_LT(backdrop->RenderQueue(), MakeMaterial("Gradient")->RenderQueue());
  EXPECT_TRUE(backdrop->HasProperty("_Color1"));
  EXPECT_TRUE(backdrop->HasProperty("_Color2"));
  // A material that never sets "_Alpha" is fully opaque rather than invisible.
  EXPECT_FLOAT_EQ(MakeMaterial("Gradient")->GetFloat("_Alpha"), 1.0f);
}

TEST(MaterialLibraryTest, UnknownNameLogsOnceAndGivesAPlaceholder) {
  MaterialLibrary::Clear();
  auto tile = MakeMaterial("Gradient", "Tile");
  // A registered material is returned as the same object.
  MaterialLibrary::Register("Tile", tile);
  EXPECT_EQ(MaterialLibrary::Get("Tile"), tile);
  LogCapture log;
  Log::SetEcho(false);
  auto missing = MaterialLibrary::Get("Nope");
  Log::SetEcho(true);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"Material not found: Nope"});
  MaterialLibrary::Clear();
}

TEST(ShaderSourcesTest, EveryBuiltinIsEs300AndSwapsToDesktopCore) {
  for (const char* name : {"Lit", "Gradient", "BackgroundGradient", "UnlitTransparent", "Particles"}) {
    SCOPED_TRACE(name);
    auto source = BuiltinShaderSource(name);
    ASSERT_TRUE(source.has_value());
    for (const std::string* stage : {&source->vertex, &source->fragment}) {
      // Searching backwards from position 0 can only match at the very start, so this is a prefix
      // test. GLSL needs the version directive ahead of other code.
      EXPECT_EQ(stage->rfind("#version 300 es\nprecision highp float;\n", 0), 0u);
      const std::string desktop = ForDesktopGl(*stage);
      EXPECT_EQ(desktop.rfind("#version 330 core\nprecision highp float;\n", 0), 0u);
      // "330 core" is two characters longer than "300 es"; the size shows that the rest of the
      // text was neither cut nor extended.
      EXPECT_EQ(desktop.size(), stage->size() + 2);
      // Nothing that GLES 3.0 lacks.
      for (const char* word : {"gl_FragColor", "texture2D", "attribute ", "varying "}) {
        // These belong to the older shader language; the blank after the last two avoids hits
        // inside longer words.
        EXPECT_EQ(stage->find(word), std::string::npos) << word;
      }
    }
  }
  EXPECT_FALSE(BuiltinShaderSource("Standard").has_value());
  // Text without the expected version line passes through unchanged.
  EXPECT_EQ(ForDesktopGl("void main() {}"), "void main() {}");
}

TEST(ColorParseTest, WebColoursAndArrays) {
  EXPECT_EQ(ParseWebColor("#FF8000"), glm::vec4(1.0f, 128 / 255.0f, 0.0f, 1.0f));
  // The leading # is optional, and eight digits end with the alpha: 0x80 is 128.
  EXPECT_EQ(ParseWebColor("00000080"), glm::vec4(0, 0, 0, 128 / 255.0f));
  // In the short form each digit is doubled, so 8 becomes 0x88, which is 136.
  EXPECT_EQ(ParseWebColor("#F80"), glm::vec4(1.0f, 136 / 255.0f, 0.0f, 1.0f));
  EXPECT_EQ(ParseWebColor("#F808"), glm::vec4(1.0f, 136 / 255.0f, 0.0f, 136 / 255.0f));
  // Five digits fit none of the accepted lengths 3, 4, 6 and 8.
  EXPECT_FALSE(ParseWebColor("#FF800").has_value());
  EXPECT_FALSE(ParseWebColor("#GG0000").has_value());
  EXPECT_EQ(ParseColorField(nlohmann::json::parse("[0.5, 0.25, 1]")), glm::vec4(0.5f, 0.25f, 1, 1));
  EXPECT_FALSE(ParseColorField(nlohmann::json::parse("[1, \"a\", 0]")).has_value());
  // A bare number is neither a colour string nor an array.
  EXPECT_FALSE(ParseColorField(nlohmann::json::parse("3")).has_value());
}

}  // namespace
