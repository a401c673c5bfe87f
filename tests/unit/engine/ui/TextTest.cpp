// UI text: the fallback chain draws every symbol of the game's texts, glyphs land in the font's page, alignment
// and wrapping place lines in the rectangle, and missing fonts are visible (one error line, then the default font
// or boxes) rather than silent.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "UiTestSupport.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "support/TestTempFolder.h"

namespace {

using namespace engine;

// Fonts installed on the system, not shipped with the tests. The fixture skips its tests on a
// machine that lacks either of these two.
const char* kNoto = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Fixture with a known font chain. FontLibrary and Resources are shared by the whole process, so
// what SetUp changes there TearDown has to undo for the tests that follow.
class TextTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Skipping comes before the resource root and the font library are touched. TearDown still
    // runs after a skip.
    if (!std::filesystem::exists(kNoto) || !std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts not installed";
    // No packaged fonts, wherever the tests run from: the default root "assets" is relative to the working
    // directory, and the build folder has one.
    previousRoot_ = Resources::Root();
    Resources::SetRoot(pawbeat::testsupport::TestTempPath("no-assets").string());
    // Reset drops fonts left by earlier tests and has to come before Register, or it would drop
    // the new chain as well. The list is in order of preference: the second file fills what the
    // first lacks.
    FontLibrary::Reset();
    FontLibrary::Register("Default", {std::string(kNoto) + "#2", kDejaVu});
    canvas = MakeCanvas("Canvas", 0);
  }
  void TearDown() override {
    FontLibrary::Reset();
    // previousRoot_ is still empty when SetUp skipped; restoring it then would replace a root that
    // was never changed.
    if (!previousRoot_.empty()) Resources::SetRoot(previousRoot_);
    UiTest::TearDown();
  }
  std::string previousRoot_;
  // The text sets no font of its own, so it draws with the registered "Default" chain at size 40.
  Text* MakeText(const std::string& content, glm::vec2 size, TextAnchor alignment) {
    GameObject* object = GameObject::Create("Text", canvas->GetTransform());
    object->AddComponent<RectTransform>()->SetSizeDelta(size);
    Text* text = object->AddComponent<Text>();
    text->SetText(content);
    text->SetFontSize(40);
    text->SetAlignment(alignment);
    return text;
  }
  // Box around all vertices. The limits start inside out so the first vertex replaces both; an
  // empty mesh therefore gives a negative size, and callers need to know there is geometry. UiRect
  // stores a corner and a size, hence hi - lo.
  static UiRect Bounds(const UiMesh& mesh) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const UiVertex& v : mesh.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    return {lo, hi - lo};
  }
  Canvas* canvas = nullptr;
};

TEST_F(TextTest, EverySymbolOfTheGamesTextsHasAGlyph) {
  std::shared_ptr<Font> font = FontLibrary::Default();
  ASSERT_NE(font, nullptr);
  for (const char* sample : {"(╥﹏╥)", "(*^▽^*)", "Thanks for your feedback！", "错误的字符串解析", "Loading...50%"}) {
    for (char32_t code : DecodeUtf8(sample)) {
      // The code point goes into the message in hex, since a symbol that no font has may not be
      // readable in the test output either.
      EXPECT_TRUE(font->HasCharacter(code)) << sample << " U+" << std::hex << static_cast<uint32_t>(code);
      const Glyph& glyph = font->GetGlyph(code, 40);
      EXPECT_TRUE(glyph.found);
      EXPECT_GT(glyph.advance, 0.0f);
    }
  }
  // "╥" has ink: its bitmap sits in the page with some opaque coverage.
  const Glyph& glyph = font->GetGlyph(U'╥', 40);
  ASSERT_GT(glyph.size.x * glyph.size.y, 0.0f);
  const TexturePtr page = font->PageTexture();
  // One byte per pixel is what makes y * width + x a valid index into Pixels() below.
  ASSERT_EQ(page->Format(), TextureFormat::Alpha8);
  int inked = 0;
  const int x0 = static_cast<int>(glyph.uv.min.x * page->Width());
  // Texture v runs upwards while pixel rows run downwards, so the low v edge becomes the row just
  // past the bitmap. In a page of 512 rows, v = 0.75 gives row 128, and a glyph 30 high covers
  // rows 98 to 127. Rounding keeps a float result just under 128 from slipping to 127.
  const int y1 = static_cast<int>(std::lround((1.0f - glyph.uv.min.y) * page->Height()));  // bitmap's last row
  for (int y = y1 - static_cast<int>(glyph.size.y); y < y1; ++y) {
    // Adds one for each pixel with more than about half coverage, so faint edge pixels do not pass
    // for ink.
    for (int x = x0; x < x0 + static_cast<int>(glyph.size.x); ++x) inked += page->Pixels()[y * page->Width() + x] > 128;
  }
  EXPECT_GT(inked, 20);
}

TEST_F(TextTest, FallbackFacesFillWhatTheMainFaceLacks) {
  // DejaVu alone lacks the CJK wave dash; a named font gets the default faces behind it, so it has it.
  EXPECT_FALSE(Font::Open("LatinOnly", {kDejaVu})->HasCharacter(U'﹏'));
  FontLibrary::Register("Latin", {kDejaVu});
  // The default faces are added by FontLibrary, not by Font: the same file gains the symbol here
  // and lacks it when opened directly.
  EXPECT_TRUE(FontLibrary::Get("Latin")->HasCharacter(U'﹏'));
  EXPECT_TRUE(FontLibrary::Get("Latin")->GetGlyph(U'﹏', 30).found);
  // GetGlyph still returns a glyph for a missing character; callers tell the difference by found.
  EXPECT_FALSE(Font::Open("Latin", {kDejaVu})->GetGlyph(U'﹏', 30).found);
}

TEST_F(TextTest, AlignmentPlacesTheTextBlockInItsRectangle) {
  struct Case {
    TextAnchor anchor;
    int column, row;  // 0 low / left, 1 centre, 2 high / right
  } cases[] = {{TextAnchor::UpperLeft, 0, 2}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::LowerRight, 2, 0}};
  for (const Case& c : cases) {
    Text* text = MakeText("Score 120", {600, 300}, c.anchor);
    UiMesh mesh;
    text->PopulateMesh(mesh);
    ASSERT_GT(mesh.TriangleCount(), 0);
    const UiRect ink = Bounds(mesh);
    // Gaps between the ink and the rectangle's edges, which lie at +-300 and +-150 around the
    // middle pivot. Ink from x = -295 to -100 would give left 5 and right 400.
    const float left = ink.min.x + 300, right = 300 - ink.Max().x, bottom = ink.min.y + 150, top = 150 - ink.Max().y;
    if (c.column == 0) {
      EXPECT_LT(left, 10.0f);
    }
    if (c.column == 1) {
      EXPECT_NEAR(left, right, 8.0f);
    }
    if (c.column == 2) {
      EXPECT_LT(right, 10.0f);
    }
    if (c.row == 2) {
      // The vertical limits are looser than the horizontal ones because a line is taller than its
      // ink: it keeps room above the capitals and below the baseline.
      EXPECT_LT(top, 20.0f);
    }
    if (c.row == 1) {
      EXPECT_NEAR(top, bottom, 20.0f);
    }
    if (c.row == 0) {
      EXPECT_LT(bottom, 20.0f);
    }
    EXPECT_EQ(text->MainTexture(), FontLibrary::Default()->PageTexture());
  }
}

TEST_F(TextTest, LinesBreakAtNewlinesAndWhenWrapping) {
  Text* one = MakeText("HELLO", {1000, 400}, TextAnchor::UpperLeft);
  Text* two = MakeText("HELLO\nHELLO", {1000, 400}, TextAnchor::UpperLeft);
  // At size 40 one HELLO fits into 250 units but two do not, so each word takes a line of its own.
  Text* wrapped = MakeText("HELLO HELLO HELLO", {250, 400}, TextAnchor::UpperLeft);
  wrapped->SetWrap(true);
  const glm::vec2 single = one->PreferredSize(), doubled = two->PreferredSize(), tall = wrapped->PreferredSize();
  EXPECT_NEAR(doubled.x, single.x, 0.5f);
  // Less than twice the height is accepted, as the distance between lines need not equal the
  // height of a single line.
  EXPECT_GT(doubled.y, single.y * 1.6f);
  EXPECT_LE(tall.x, 250.0f);
  EXPECT_GT(tall.y, single.y * 2.5f);  // three lines
  UiMesh mesh;
  wrapped->PopulateMesh(mesh);
  // Three words of five letters make 15 quads of two triangles each; the two spaces between them
  // add none.
  EXPECT_EQ(mesh.TriangleCount(), 15 * 2);  // spaces draw nothing
}

TEST_F(TextTest, GlyphsAreRasterisedAtTheSizeTheyAppearOnScreen) {
  Text* text = MakeText("A", {200, 200}, TextAnchor::MiddleCenter);
  UiMesh small;
  text->PopulateMesh(small);
  Screen::SetSize({1440, 3120});  // scale factor 2
  // The canvas has to take up the new scale factor before the second mesh is built. Size 40 then
  // needs glyphs of 40 x 2 = 80 pixels, while the vertices stay in canvas units.
  canvas->UpdateLayout(Screen::Size());
  UiMesh large;
  text->PopulateMesh(large);
  // Same size in canvas units, twice the pixels in the page.
  EXPECT_NEAR(Bounds(large).size.y, Bounds(small).size.y, 1.5f);
  // Bitmaps have whole pixel sizes, so doubling is exact only to within a pixel or two.
  EXPECT_NEAR(FontLibrary::Default()->GetGlyph(U'A', 80).size.y, 2 * FontLibrary::Default()->GetGlyph(U'A', 40).size.y,
              2.0f);
}

TEST_F(TextTest, ABoldPackagedFontDrawsItsChineseFromTheBoldFace) {
  const char* kBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
  const char* kComfortaa = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
  const char* kRegularLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // The fixture checks just the two regular fonts, so this test checks its additional ones itself,
  // before it changes the root.
  if (!std::filesystem::exists(kBold) || !std::filesystem::exists(kComfortaa)) GTEST_SKIP() << "fonts not installed";
  const std::filesystem::path root = pawbeat::testsupport::TestTempPath("bold-font");
  // A run that broke off may have left its links behind, and create_symlink throws when the name
  // is taken.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "Font");
  for (const auto& [name, file] : {std::pair{"NotoSansCJK-Regular.ttc", kNoto},
                                   std::pair{"NotoSansCJK-Bold.ttc", kBold}, std::pair{"DejaVuSans.ttf", kDejaVu},
                                   std::pair{"Display.ttf", kComfortaa}, std::pair{"Plain.ttf", kRegularLatin}}) {
    std::filesystem::create_symlink(file, root / "Font" / name);
  }
  Resources::SetRoot(root.string());
  // With the new root in place, Reset discards the "Default" chain registered by SetUp, so the
  // lookups below find the files linked under Font.
  FontLibrary::Reset();
  EXPECT_EQ(FontLibrary::Get("Font/Display")->FaceOf(U'A'), "Comfortaa Bold");
  // Comfortaa has no Chinese, so the character comes from a fallback face, and a bold main face
  // selects the bold one. Plain, a regular face, gets the regular fallback for the same character.
  EXPECT_EQ(FontLibrary::Get("Font/Display")->FaceOf(U'设'), "Noto Sans CJK SC Bold");
  EXPECT_EQ(FontLibrary::Get("Font/Plain")->FaceOf(U'设'), "Noto Sans CJK SC Regular");
  EXPECT_EQ(FontLibrary::Default()->FaceOf(U'设'), "Noto Sans CJK SC Regular");
  // A private use code point that none of these fonts covers: no face, hence an empty name.
  EXPECT_EQ(FontLibrary::Default()->FaceOf(U'\U0010FFFD'), "");
  // Removes the links and the folder but not the fonts they point to. TearDown then puts the old
  // root back.
  std::filesystem::remove_all(root);
}

TEST_F(TextTest, AMissingFontLogsOnceAndUsesTheDefault) {
  // Has to exist before the first lookup of the missing font, or its error line would not be
  // captured.
  LogCapture log;
  Text* text = MakeText("ok", {200, 100}, TextAnchor::MiddleCenter);
  text->SetFont("Font/PangMenZhengDaoBiao");
  EXPECT_EQ(text->GetFont(), FontLibrary::Default());
  Text* again = MakeText("ok", {200, 100}, TextAnchor::MiddleCenter);
  again->SetFont("Font/PangMenZhengDaoBiao");
  // Forces the lookup for the second text. Without it the count below could be 1 merely because
  // the name was looked up once.
  again->GetFont();
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0], "Font not found: Font/PangMenZhengDaoBiao");
  EXPECT_EQ(FontLibrary::Get("Arial.ttf"), FontLibrary::Default());
}

TEST_F(TextTest, WithoutAnyFontTextDrawsBoxes) {
  FontLibrary::Reset();
  // Replaces the fixture's working chain with a file that does not exist, so there is no default
  // to fall back to either.
  FontLibrary::Register("Default", {"/nonexistent/font.ttf"});
  LogCapture log;
  Text* text = MakeText("ab c", {400, 100}, TextAnchor::MiddleLeft);
  UiMesh mesh;
  text->PopulateMesh(mesh);
  EXPECT_EQ(mesh.TriangleCount(), 3 * 2);   // one box per visible character
  EXPECT_EQ(text->MainTexture(), nullptr);  // plain colour
  // Both building the mesh and asking for the texture need the font, yet the failure is reported
  // once.
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(Utf8Test, DecodesAndReplacesMalformedBytes) {
  EXPECT_EQ(DecodeUtf8("a！╥"), (std::u32string{U'a', U'！', U'╥'}));
  EXPECT_EQ(DecodeUtf8("\xF0\x9F\x98\x80"), std::u32string{U'\U0001F600'});
  // 0xC3 announces a two byte sequence, but the string ends there; the lone byte becomes one
  // replacement character.
  EXPECT_EQ(DecodeUtf8("x\xC3"), (std::u32string{U'x', U'\uFFFD'}));          // cut short
  // Decoded loosely these two bytes would give '/', which has a one byte form. The sequence is
  // rejected and each byte is replaced separately.
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::u32string{U'\uFFFD', U'\uFFFD'}));  // overlong
  // The bytes would decode to U+D800. As with the overlong form there is one result per byte, so
  // three.
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80").size(), 3u);                           // a surrogate is no character
}

}  // namespace
