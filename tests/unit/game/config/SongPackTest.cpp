// Song pack indexes: what the game accepts, what it refuses entry by entry, and that a refused entry leaves the
// others loading.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/config/SongPack.h"
#include "game/core/GameReset.h"

namespace pawbeat {
namespace {

// Nine notes half a second apart, from 0 to 4 s. Entries built below share this map unless a test
// replaces it, so it has to stay acceptable to the parser. The round-trip test counts its rows, so
// a row added here changes the 9 expected there.
constexpr const char* kCleanMap =
    "id,time,pos_x,type,other\n1,0,0,c5,0\n2,0.5,0,c1,0\n3,1,0,c1,0\n4,1.5,0,c1,0\n5,2,0,c3,0\n"
    "6,2.5,0,c4,0\n7,3,0,c1,0\n8,3.5,0,c1,0\n9,4,0,c1,0\n";

// Builds an entry that passes every check under Rules(), with only the id and the name depending
// on the argument. A test that changes one field can therefore blame a refusal on that field.
nlohmann::json Entry(int id) {
  return {{"id", id},
          {"name", "Song " + std::to_string(id)},
          {"icon", "song_1001"},
          {"sceneId", 2},
          {"speed", 9.5},
          {"label", "new"},
          {"difficult", "hard"},
          {"map", kCleanMap},
          {"mp3Size", 12345},
          {"mp3Md5", "0123456789abcdef0123456789abcdef"}};
}

// Fixes the two lookups the parser asks its caller for, so the results don't depend on the shipped
// tables. Id 2500 counts as taken, and sceneries run from 1 to 4: the 2 in Entry() passes and the
// 9 in the refusal table doesn't.
SongPackRules Rules() {
  SongPackRules rules;
  rules.isPackagedSong = [](int id) { return id == 2500; };
  rules.isScenery = [](int id) { return id >= 1 && id <= 4; };
  return rules;
}

// Wraps the entries in a format 1 envelope and dumps it to text, so the tests go through the same
// text entry point as a real index.
std::vector<PackSong> Parse(const nlohmann::json& songs) {
  return ParseSongPack(nlohmann::json{{"format", 1}, {"songs", songs}}.dump(), Rules(), "test");
}

TEST(SongPackTest, AWrittenPackReadsBackTheSameSongs) {
  GameReset::ResetAll();
  std::vector<PackSong> songs = Parse({Entry(2001), Entry(2002)});
  ASSERT_EQ(songs.size(), 2u);
  EXPECT_EQ(songs[0].row.name, "Song 2001");
  EXPECT_EQ(songs[0].row.isDownload, 1);  // pack audio always comes by download
  EXPECT_EQ(songs[0].map.size(), 9u);
  // The second parse is compared with the first one, not with Entry(), so a field that
  // WriteSongPack drops or alters shows up here.
  std::vector<PackSong> again = ParseSongPack(WriteSongPack(songs), Rules(), "again");
  ASSERT_EQ(again.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(again[i].row.id, songs[i].row.id);
    EXPECT_EQ(again[i].row.speed, songs[i].row.speed);
    EXPECT_EQ(again[i].row.difficult, songs[i].row.difficult);
    EXPECT_EQ(again[i].mapText, songs[i].mapText);
    EXPECT_EQ(again[i].mp3Md5, songs[i].mp3Md5);
  }
}

TEST(SongPackTest, EachBadEntryIsRefusedAndTheOthersStillLoad) {
  GameReset::ResetAll();
  struct Case {
    const char* what;
    const char* key;
    // A null value means that the key is erased from the entry, not set to null.
    nlohmann::json value;
  };
  const Case cases[] = {
      {"an id of the packaged range", "id", 1005},
      {"an id clashing with a packaged song", "id", 2500},
      {"an id that is no number", "id", "2003"},
      {"an empty name", "name", ""},
      {"a name that breaks the table", "name", "Cats, Dogs"},
      {"a scenery that does not exist", "sceneId", 9},
      {"no speed", "speed", 0},
      {"a huge speed", "speed", 1e9},
      {"an unknown label", "label", "free"},
      {"an unknown difficulty", "difficult", "insane"},
      {"a map that breaks the building rules", "map", "id,time,pos_x,type,other\n1,0,0,c1,0\n"},
      {"no MP3 size", "mp3Size", 0},
      {"an MP3 digest that is no MD5", "mp3Md5", "not-a-digest"},
      {"a missing field", "icon", nullptr},
  };
  for (const Case& c : cases) {
    // Id 2003 is used by neither neighbour, so the entry can't be refused as a duplicate by
    // accident.
    nlohmann::json bad = Entry(2003);
    if (c.value.is_null()) {
      bad.erase(c.key);
    } else {
      bad[c.key] = c.value;
    }
    // The bad entry stands in the middle: a parser that stopped at the first refusal would return
    // 2001 alone.
    std::vector<PackSong> songs = Parse({Entry(2001), bad, Entry(2002)});
    ASSERT_EQ(songs.size(), 2u) << c.what;
    EXPECT_EQ(songs[0].row.id, 2001) << c.what;
    EXPECT_EQ(songs[1].row.id, 2002) << c.what;
  }
  // The second of two entries with one id is the one refused.
  EXPECT_EQ(Parse({Entry(2001), Entry(2001)}).size(), 1u);
}

TEST(SongPackTest, ATextThatIsNoPackGivesNothing) {
  GameReset::ResetAll();
  // The brackets balance, so this is well-formed JSON 100000 levels deep. Code that recursed once
  // per level could run out of stack on it.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  for (const std::string& text :
       {std::string(""), std::string("not json"), std::string("[1,2]"), std::string(R"({"format":2,"songs":[]})"),
        std::string(R"({"format":1})"), std::string(R"({"format":1,"songs":{}})"), deep,
        std::string(kSongPackMaxBytes + 1, ' ')}) {
    EXPECT_TRUE(ParseSongPack(text, Rules(), "broken").empty()) << text.substr(0, 40);
  }
}

}  // namespace
}  // namespace pawbeat
