/*
 * Checks the song list: column lookups, neighbours, the songs the player has or lacks, random
 * picks, and whether a song's audio is on the device. Ownership and stars come from callbacks over
 * owned_, installed by PlayerHas. Tests of random picks fix the draw first, so the expected ids
 * can be worked out by hand from the known order.
 */
#include <gtest/gtest.h>

#include <set>

#include "ConfigTestSupport.h"
#include "engine/storage/PersistentFolder.h"
#include "game/config/ProgressQueries.h"
#include "game/config/RandomOrder.h"
#include "game/config/SongCommonData.h"
#include "game/config/SongListManager.h"

namespace pawbeat {
namespace {

// The fixture table holds songs 1..10 in that order: 4 is the only "hard" song, 9 and 10 are "expert";
// 3, 5, 7 and 10 are downloaded, the rest packaged.
class SongListManagerTest : public testing::ConfigTest {
 protected:
  // The player has these songs with these stars.
  void PlayerHas(std::map<int, int> starsBySong) {
    owned_ = std::move(starsBySong);
    // A song missing from the map is not owned and has 0 stars. The two empty callbacks are the
    // ball queries, which are not needed here.
    ProgressQueries::Install({[this](int id) { return owned_.count(id) != 0; },
                              [this](int id) { return owned_.count(id) ? owned_.at(id) : 0; },
                              {},
                              {}});
  }
  // Every draw answers 0: GetRandomArr(0, n) is then 1, 2, ..., n - 1, 0.
  void DrawZero() {
    RandomOrder::SetDraw([](int) { return 0; });
  }
  std::vector<int> Ids(const std::vector<SongList>& songs) {
    std::vector<int> ids;
    for (auto& s : songs) ids.push_back(s.id);
    return ids;
  }
  void SetUp() override {
    ConfigTest::SetUp();
    songs = SongListManager::Instance();
  }
  SongListManager* songs = nullptr;
  std::map<int, int> owned_;
};

TEST_F(SongListManagerTest, LoadsTheTableInFileOrderWithItsColumns) {
  ASSERT_EQ(songs->ReadData.size(), 10u);
  EXPECT_EQ(songs->GetSongName(1), "First Steps");
  EXPECT_EQ(songs->GetSongSpeed(4), 13.25f);
  EXPECT_EQ(songs->GetSceneId(3), -1);
  EXPECT_EQ(songs->GetSongIcon(2), "song_2");
  EXPECT_EQ(songs->GetSongDifficult(9), "expert");
  EXPECT_EQ(songs->GetSongByIndex(0)->id, 1);
  // This index counts from 1 and uses 0 for an unknown id, while GetSongByIndex above counts from
  // 0.
  EXPECT_EQ(songs->GetSongIndexByID(10), 10);
  EXPECT_EQ(songs->GetSongIndexByID(42), 0);
  EXPECT_EQ(songs->GetNextSongByID(3)->id, 4);
  EXPECT_EQ(songs->GetNextSongByID(10)->id, 1);  // the first song follows the last
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SongListManagerTest, UnknownIdsLogTheIdAndGiveNeutralValues) {
  EXPECT_EQ(songs->GetSongByID(42), nullptr);
  EXPECT_EQ(songs->GetSongSpeed(43), 0.0f);
  EXPECT_EQ(songs->GetSongName(44), "");
  EXPECT_EQ(songs->GetSceneId(45), -1);
  EXPECT_EQ(songs->GetNextSongByID(46), nullptr);
  // Ten songs have the indexes 0 to 9, so 10 is the first one outside.
  EXPECT_EQ(songs->GetSongByIndex(10), nullptr);
  EXPECT_EQ(log.Errors(),
            (std::vector<std::string>{"the id not in the dic42", "the id not in the dic43", "the id not in the dic44",
                                      "the id not in the dic45", "the id not in the dic46",
                                      "the index is outside the song list: 10"}));
}

TEST_F(SongListManagerTest, SongsThePlayerHas) {
  // With no progress installed the player has no songs. The three lookups mark that differently:
  // -1 here, 0 in the next two.
  EXPECT_EQ(songs->GetUnlockSong(), -1);
  EXPECT_EQ(songs->GetLevelSongID(), 0);
  EXPECT_EQ(songs->GetStarSongID(), 0);

  PlayerHas({{2, 1}, {5, 1}, {8, 0}, {9, 3}});
  EXPECT_EQ(songs->GetUnlockSong(), 2);
  EXPECT_EQ(songs->GetLevelSongID(), 2);
  EXPECT_EQ(songs->GetStarSongID(), 8);  // 0 stars beats every 1-star song, wherever it stands
  PlayerHas({{2, 1}, {5, 1}, {9, 3}});
  EXPECT_EQ(songs->GetStarSongID(), 2);  // between equals, the earlier one
  // Despite its name this lists the songs the player lacks, in table order: all but 2, 5 and 9.
  EXPECT_EQ(Ids(songs->GetUnlockSongArr()), (std::vector<int>{1, 3, 4, 6, 7, 8, 10}));
}

TEST_F(SongListManagerTest, RandomPicksFollowTheRandomOrder) {
  DrawZero();
  EXPECT_EQ(RandomOrder::GetRandomArr(0, 5), (std::vector<int>{1, 2, 3, 4, 0}));
  PlayerHas({{2, 0}, {3, 0}});
  // The order begins with positions 1, 2 and 3, which hold the songs 2, 3 and 4. The first two are
  // owned, so the pick is 4.
  EXPECT_EQ(songs->GetRandomUnlockSong(), 4);  // positions 1 and 2 are owned
  PlayerHas({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}});
  EXPECT_EQ(songs->GetRandomUnlockSong(), -1);

  EXPECT_EQ(songs->GetDailySongID("expert", 0), 9);
  // The second argument is the song to leave out: 9 comes first in the order, so excluding it
  // moves the pick on to 10.
  EXPECT_EQ(songs->GetDailySongID("expert", 9), 10);
  EXPECT_EQ(songs->GetDailySongID("hard", 0), 4);
  EXPECT_EQ(songs->GetDailySongID("hard", 4), -1);  // the only hard song is the last one
  EXPECT_EQ(songs->GetDailySongID("insane", 0), -1);
  // Position 0 comes last in the order, so song 1 is not reached. Song 2 is excluded and 3 is the
  // next normal one.
  EXPECT_EQ(songs->GetDailySongID("", 2), 3);  // "" is the normal difficulty
}

TEST_F(SongListManagerTest, UnlockArrayFillsUpFromARandomOrderOfTheWholeTable) {
  DrawZero();
  PlayerHas({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {8, 0}, {9, 0}, {10, 0}});
  // Lacking only song 7: song 7, then the records at positions 1 and 2 of the random order 1, 2, ..., 9, 0.
  EXPECT_EQ(Ids(songs->GetUnlockSongArr(3)), (std::vector<int>{7, 2, 3}));
  PlayerHas({});
  // Enough songs are lacking here, so the first two come in table order. The random order would
  // have given 2 and 3.
  EXPECT_EQ(Ids(songs->GetUnlockSongArr(2)), (std::vector<int>{1, 2}));
  EXPECT_TRUE(log.Lines().empty());
  // A request beyond the table is cut to its ten songs and reported, not padded with repeats.
  EXPECT_EQ(songs->GetUnlockSongArr(11).size(), 10u);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"config: asked for 11 songs, the song list has 10"});
}

TEST_F(SongListManagerTest, RandomOrderIsAPermutation) {
  RandomOrder::Seed(7);
  for (int length : {1, 5, 10}) {
    auto order = RandomOrder::GetRandomArr(3, length);
    std::set<int> values(order.begin(), order.end());
    // As many distinct values as the length, with 3 the smallest and 3 + length - 1 the largest,
    // can only be the complete range.
    EXPECT_EQ(values.size(), static_cast<size_t>(length));
    EXPECT_EQ(*values.begin(), 3);
    EXPECT_EQ(*values.rbegin(), 3 + length - 1);
  }
}

TEST_F(SongListManagerTest, LocalAudioIsPackagedOrCached) {
  auto data = UseScratchRoot();
  // UseScratchRoot also moved the resource root, so it is set back to the fixture. The scratch
  // folder serves only as the persistent folder.
  engine::Resources::SetRoot(testing::FixtureRoot());
  engine::PersistentFolder::Override(data.string());
  std::filesystem::create_directories(data / "mp3");
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // checks look for it.
  std::ofstream(data / "mp3" / "5.mp3") << "x";

  EXPECT_TRUE(songs->GetDownLoadState(1));
  // True means packaged with the game and false means the song has to be downloaded. A cached file
  // plays no part in this flag.
  EXPECT_FALSE(songs->GetDownLoadState(3));
  EXPECT_TRUE(SongCommonData::InStreaming(1));
  EXPECT_TRUE(SongCommonData::InLocal(1));   // packaged, nothing cached
  EXPECT_FALSE(SongCommonData::InLocal(3));  // downloaded and not cached
  EXPECT_TRUE(SongCommonData::InLocal(5));   // downloaded and cached
  // The override is lifted before TearDown deletes the folder it points to.
  engine::PersistentFolder::Reset();
}

}  // namespace
}  // namespace pawbeat
