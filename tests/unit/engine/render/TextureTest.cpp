// What a texture keeps in CPU memory and what it tells the uploader: a file's pixels go after upload and come back
// from the file when asked for; edited rows are reported so only they are sent again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "support/TestTempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

TEST(TextureTest, FileTextureDropsItsPixelsAfterUploadAndReadsThemAgain) {
  const fs::path file = pawbeat::testsupport::TestTempPath("texture.png");
  const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 128};
  ASSERT_TRUE(WritePng(file.string(), 2, 1, rgba));
  TexturePtr fromFile = Texture::LoadPng(file.string());
  auto inMemory = std::make_shared<Texture>(2, 1, rgba, "made");
  for (const TexturePtr& texture : {fromFile, inMemory}) texture->MarkUploaded();

  EXPECT_FALSE(fromFile->PixelsResident());
  EXPECT_TRUE(fromFile->HasImage());
  EXPECT_EQ(fromFile->Pixels(), rgba);
  EXPECT_TRUE(inMemory->PixelsResident());
  EXPECT_EQ(inMemory->Pixels(), rgba);

  // Gone from disk: one error line, no pixels, still the same size.
  fromFile->MarkUploaded();
  fs::remove(file);
  LogCapture log;
  EXPECT_TRUE(fromFile->Pixels().empty());
  EXPECT_TRUE(fromFile->Pixels().empty());
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"Texture: cannot read image " + file.string() + " again"});
  EXPECT_EQ(fromFile->Width(), 2);
}

TEST(TextureTest, EditedRowsAreReportedSinceAnUploadedVersion) {
  Texture page(4, 10, std::vector<uint8_t>(40, 0), "page", TextureFormat::Alpha8);
  const uint32_t created = page.Version();
  page.MarkUploaded();
  EXPECT_EQ(page.ChangedRowsSince(created).end, 0);  // nothing changed
  page.EditPixels()[4 * 3] = 200;
  page.MarkRowsChanged(3, 5);
  const uint32_t middle = page.Version();
  page.MarkRowsChanged(7, 8);
  page.MarkRowsChanged(20, 30);  // outside the image: ignored
  struct Case {
    uint32_t since;
    int begin, end;
  };
  for (const Case& c : {Case{created, 3, 8}, Case{middle, 3, 8}, Case{page.Version(), 0, 0}, Case{0, 0, 10}}) {
    const Texture::Rows rows = page.ChangedRowsSince(c.since);
    EXPECT_EQ(rows.begin, c.begin) << "since " << c.since;
    EXPECT_EQ(rows.end, c.end) << "since " << c.since;
  }
  page.MarkUploaded();
  EXPECT_EQ(page.ChangedRowsSince(middle).end, 10);  // older than what is tracked now: everything
  EXPECT_EQ(page.Pixels()[12], 200);                 // edited pixels stay
}

}  // namespace
