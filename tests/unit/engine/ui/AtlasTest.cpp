// Sprite atlases: packing without overlap and with the pixels in place, the index and the sprite lookup,
// AtlasManager's load-once cache, and the magenta placeholder for a missing atlas or sprite.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "UiTestSupport.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/render/ImageFile.h"
#include "engine/ui/AtlasManager.h"
#include "engine/ui/AtlasPacking.h"
#include "support/TestTempFolder.h"

namespace {

using namespace engine;

// Packs small generated images into atlas pages, checks the pixels and the index, then reads
// sprites back through SpriteAtlas and AtlasManager. Solid fills an opaque image with a single
// shade, so a pixel on the page tells which sample it came from. The packing tests stay in memory,
// whereas AtlasManagerTest writes a page and its index to a temporary folder and points the
// Resources root at it. That root is shared state, so it has to be put back after each test.
AtlasImage Solid(const std::string& name, int w, int h, uint8_t shade) {
  AtlasImage image{name, w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, shade)};
  // Byte 3 of each four-byte pixel is alpha; the fill above set it to the shade, so it is raised
  // to opaque here.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

std::vector<AtlasImage> SampleImages() {
  // The order matters: packed sprites come back in input order, and the index test picks the bar
  // as number 2.
  return {Solid("star1", 64, 64, 10), Solid("star2", 64, 64, 20), Solid("bar", 300, 20, 30), Solid("dot", 5, 7, 40)};
}

TEST(AtlasPackingTest, SpritesDoNotOverlapAndKeepTheirPixels) {
  const std::vector<AtlasImage> images = SampleImages();
  PackedAtlas atlas;
  std::string error;
  ASSERT_TRUE(PackAtlas(images, atlas, error)) << error;
  // Neither remainder can be negative, so the sum is 0 only if both sides are multiples of 4.
  EXPECT_EQ(atlas.width % 4 + atlas.height % 4, 0);
  EXPECT_GE(atlas.width, 304);  // the bar with its padding
  ASSERT_EQ(atlas.sprites.size(), images.size());
  for (size_t i = 0; i < atlas.sprites.size(); ++i) {
    const PackedSprite& a = atlas.sprites[i];
    EXPECT_EQ(a.name, images[i].name);
    EXPECT_GE(a.x, 0);
    EXPECT_LE(a.x + a.width, atlas.width);
    EXPECT_LE(a.y + a.height, atlas.height);
    for (size_t j = i + 1; j < atlas.sprites.size(); ++j) {
      const PackedSprite& b = atlas.sprites[j];
      // One clear side is enough. A sprite ending at x = 66 is apart from a neighbour starting at
      // 68 or later, whatever their rows; failing that, a 2-pixel gap between rows will do.
      const bool apart = a.x + a.width + 2 <= b.x || b.x + b.width + 2 <= a.x || a.y + a.height + 2 <= b.y ||
                         b.y + b.height + 2 <= a.y;
      EXPECT_TRUE(apart) << a.name << " touches " << b.name;
    }
    // Corner pixels of each sprite carry its shade.
    const auto pixel = [&](int x, int y) { return atlas.rgba[(static_cast<size_t>(y) * atlas.width + x) * 4]; };
    // Only the first channel is compared. The sample shades 10 to 40 all differ, so sprites placed
    // under each other's names would be noticed.
    EXPECT_EQ(pixel(a.x, a.y), images[i].rgba[0]);
    EXPECT_EQ(pixel(a.x + a.width - 1, a.y + a.height - 1), images[i].rgba[0]);
  }
  // Same inputs, same bytes.
  PackedAtlas again;
  ASSERT_TRUE(PackAtlas(images, again, error));
  EXPECT_EQ(again.rgba, atlas.rgba);
  EXPECT_EQ(AtlasIndexJson(again), AtlasIndexJson(atlas));
}

// A sprite's padding repeats its edge pixels: filtering at the edge of an opaque piece (a dialog's top, middle or
// bottom) blends the edge with itself, so pieces drawn edge to edge show no dark line of transparent black.
TEST(AtlasPackingTest, PaddingRepeatsEachSpritesEdgePixels) {
  // Red encodes the column and green the row, which makes all 30 pixels different: a shifted or
  // mirrored copy cannot pass. Both peak at 200 (40 * 5 and 50 * 4), so nothing wraps in a byte.
  AtlasImage ramp{"ramp", 6, 5, {}};
  for (int y = 0; y < ramp.height; ++y) {
    for (int x = 0; x < ramp.width; ++x) {
      for (uint8_t c : {static_cast<uint8_t>(40 * x), static_cast<uint8_t>(50 * y), uint8_t{7}, uint8_t{255}}) {
        ramp.rgba.push_back(c);
      }
    }
  }
  PackedAtlas atlas;
  std::string error;
  ASSERT_TRUE(PackAtlas({Solid("block", 9, 9, 200), ramp}, atlas, error, 2)) << error;
  for (const PackedSprite& s : atlas.sprites) {
    // Mixing a named image with a temporary makes the whole expression a temporary copy; binding
    // it to a const reference keeps it alive for this pass of the loop.
    const AtlasImage& image = s.name == "ramp" ? ramp : Solid("block", 9, 9, 200);
    for (int py = s.y - 2; py < s.y + s.height + 2; ++py) {
      for (int px = s.x - 2; px < s.x + s.width + 2; ++px) {
        // Clamping sends a padding position to the nearest pixel of the sprite. For the 6-wide
        // ramp, offset -2 reads column 0 and offset 7 reads column 5; a corner of the padding
        // repeats the corner pixel.
        const int ix = std::clamp(px - s.x, 0, s.width - 1), iy = std::clamp(py - s.y, 0, s.height - 1);
        for (int c = 0; c < 4; ++c) {
          ASSERT_EQ(atlas.rgba[(static_cast<size_t>(py) * atlas.width + px) * 4 + c],
                    image.rgba[(static_cast<size_t>(iy) * image.width + ix) * 4 + c])
              << s.name << " at " << px - s.x << "," << py - s.y << " channel " << c;
        }
      }
    }
  }
}

TEST(AtlasPackingTest, PagesHugTheirSpritesWithinWhatEveryDeviceTakes) {
  // A portrait backdrop with buttons, and a long row of wide buttons: no power-of-two slack, sides up to 2048.
  std::vector<AtlasImage> backdrop = {
      Solid("bg", 720, 1560, 1),   Solid("bar", 620, 40, 2),   Solid("fill", 600, 24, 3),  Solid("back", 220, 84, 4),
      Solid("start", 440, 160, 5), Solid("cat1", 180, 130, 6), Solid("cat2", 180, 130, 7), Solid("paw", 64, 64, 8)};
  std::vector<AtlasImage> buttons;
  // With 2 pixels of padding around each, three columns by four rows take 1692 x 1176 and are
  // about 98% full. A 2048 x 2048 page would be only 46% full and miss the limit below.
  for (int i = 0; i < 12; ++i) buttons.push_back(Solid("button" + std::to_string(i), 560, 290, 9));
  for (const auto& images : {backdrop, buttons}) {
    PackedAtlas atlas;
    std::string error;
    ASSERT_TRUE(PackAtlas(images, atlas, error)) << error;
    double used = 0;
    // Counts sprite pixels only, so padding weighs as waste in the share.
    for (const AtlasImage& image : images) used += static_cast<double>(image.width) * image.height;
    EXPECT_GT(used / (static_cast<double>(atlas.width) * atlas.height), 0.85) << atlas.width << " x " << atlas.height;
    EXPECT_LE(std::max(atlas.width, atlas.height), 2048);
  }
}

TEST(AtlasPackingTest, RefusesMalformedOrOversizedImages) {
  PackedAtlas atlas;
  std::string error;
  AtlasImage broken = Solid("broken", 4, 4, 0);
  // Leaves 63 bytes where 4 x 4 pixels need 64; the error has to name the image at fault.
  broken.rgba.pop_back();
  EXPECT_FALSE(PackAtlas({broken}, atlas, error));
  EXPECT_NE(error.find("broken"), std::string::npos);
  // The last two arguments are the padding and the largest page side: 300 pixels cannot fit in
  // 256.
  EXPECT_FALSE(PackAtlas({Solid("huge", 300, 300, 0)}, atlas, error, 2, 256));
  EXPECT_NE(error.find("do not fit"), std::string::npos);
}

TEST(AtlasPackingTest, IndexMapsSpritesIntoTextureCoordinates) {
  PackedAtlas packed;
  std::string error;
  ASSERT_TRUE(PackAtlas(SampleImages(), packed, error));
  auto page = std::make_shared<Texture>(packed.width, packed.height, packed.rgba, "page");
  auto atlas = SpriteAtlas::FromIndex("Test", page, AtlasIndexJson(packed), error);
  ASSERT_NE(atlas, nullptr) << error;
  EXPECT_EQ(atlas->Count(), 4u);
  const PackedSprite& bar = packed.sprites[2];
  SpritePtr sprite = atlas->Find("bar");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->pixelSize, glm::vec2(300, 20));
  EXPECT_EQ(sprite->texture, page);
  // Texture coordinates start at the page's bottom-left; the index counts rows from the top.
  EXPECT_FLOAT_EQ(sprite->uv.min.x, bar.x / float(packed.width));
  // The row order flips: a 20-high sprite at row 2 of a 100-high page spans v from 0.78 to 0.98.
  EXPECT_FLOAT_EQ(sprite->uv.min.y, 1.0f - (bar.y + bar.height) / float(packed.height));
  EXPECT_FLOAT_EQ(sprite->uv.Max().y, 1.0f - bar.y / float(packed.height));
  // An unknown name gives null at this level; the placeholder comes in only when loading through
  // AtlasManager.
  EXPECT_EQ(atlas->Find("nope"), nullptr);
  // This is valid JSON of the wrong shape, and it too must end in null.
  EXPECT_EQ(SpriteAtlas::FromIndex("Bad", page, "{\"sprites\": 3}", error), nullptr);
}

// Puts one good atlas, Game, and one with an unreadable index, Broken, on disk. The old root is
// saved before it is replaced, and tear-down restores it before deleting the folder, so the root
// does not stay on a removed path.
class AtlasManagerTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    previousRoot_ = Resources::Root();
    root_ = pawbeat::testsupport::TestTempPath("atlas");
    std::filesystem::create_directories(root_ / "Atlas");
    PackedAtlas packed;
    std::string error;
    ASSERT_TRUE(PackAtlas(SampleImages(), packed, error));
    ASSERT_TRUE(WritePng((root_ / "Atlas/Game.png").string(), packed.width, packed.height, packed.rgba));
    // The unnamed stream closes at the end of the statement, so the index is fully written before
    // a test loads it.
    std::ofstream((root_ / "Atlas/Game.json").string()) << AtlasIndexJson(packed);
    std::ofstream((root_ / "Atlas/Broken.json").string()) << "{ not json";
    // The image itself is valid, which leaves the index as the reason for Broken to fail.
    WritePng((root_ / "Atlas/Broken.png").string(), 1, 1, {0, 0, 0, 0});
    Resources::SetRoot(root_.string());
    manager_.Dispose();
  }
  void TearDown() override {
    Resources::SetRoot(previousRoot_);
    std::filesystem::remove_all(root_);
    UiTest::TearDown();
  }
  std::filesystem::path root_;
  std::string previousRoot_;
  AtlasManager manager_;
};

TEST_F(AtlasManagerTest, LoadsAnAtlasOnceAndFindsItsSprites) {
  LogCapture log;
  SpritePtr star = manager_.LoadSprite("Game", "star2");
  ASSERT_NE(star, nullptr);
  EXPECT_FALSE(star->placeholder);
  EXPECT_EQ(star->pixelSize, glm::vec2(64, 64));
  EXPECT_TRUE(manager_.IsLoaded("Game"));
  // The page is shared: a second sprite comes from the same loaded atlas.
  EXPECT_EQ(manager_.LoadSprite("Game", "bar")->texture, star->texture);
  // With the page gone from disk, a manager that reloaded it would log an error and return the
  // placeholder.
  std::filesystem::remove(root_ / "Atlas/Game.png");
  EXPECT_FALSE(manager_.LoadSprite("Game", "dot")->placeholder);  // cached: the file is not read again
  EXPECT_TRUE(log.Errors().empty());
  manager_.Dispose();
  EXPECT_FALSE(manager_.IsLoaded("Game"));
}

TEST_F(AtlasManagerTest, MissingAtlasOrSpriteGivesOneErrorLineAndTheMagentaSquare) {
  struct Case {
    const char* atlas;
    const char* sprite;
    const char* line;
  } cases[] = {
      {"Game", "cup9", "Sprite not found: cup9 in atlas Game"},
      {"Nope", "star1", "Atlas not found: Nope ("},
      {"Broken", "star1", "Atlas Broken ("},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps its count of one error line apart from the other cases.
    LogCapture log;
    SpritePtr sprite = manager_.LoadSprite(c.atlas, c.sprite);
    ASSERT_NE(sprite, nullptr) << c.atlas;
    EXPECT_TRUE(sprite->placeholder);
    ASSERT_EQ(log.Errors().size(), 1u) << c.atlas;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the rest of the message is left open.
    EXPECT_EQ(log.Errors()[0].rfind(c.line, 0), 0u) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find(c.atlas), std::string::npos);
  }
  // The placeholder is a magenta square at 64 x 64.
  SpritePtr missing = MissingSprite();
  // The texture holds a single pixel; the 64 x 64 comes from the sprite's own pixel size, not from
  // the texture.
  EXPECT_EQ(missing->texture->Pixels(), (std::vector<uint8_t>{255, 0, 255, 255}));
  EXPECT_EQ(missing->pixelSize, glm::vec2(64, 64));
}

TEST_F(AtlasManagerTest, AnImageWithAMissingSpriteDrawsThePlaceholderAtItsNativeSize) {
  Canvas* canvas = MakeCanvas("Canvas", 0);
  Image* image = MakeBox(canvas, "Icon", {0, 0}, {10, 10});
  LogCapture log;
  // Goes through the shared manager, not the fixture's own manager_. The single error counted
  // below also shows that sizing the image does not report the missing atlas again.
  image->SetSprite(AtlasManager::Main().LoadSprite("NoSuchAtlas", "icon"));
  image->SetNativeSize();
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(image->MainTexture(), MissingSprite()->texture);
  EXPECT_EQ(image->GetRectTransform()->Size(), glm::vec2(64, 64));
  UiMesh mesh;
  image->PopulateMesh(mesh);
  EXPECT_EQ(mesh.TriangleCount(), 2);
}

}  // namespace
