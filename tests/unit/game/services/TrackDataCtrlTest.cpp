/*
 * Checks the record TrackDataCtrl keeps in json/track.json and the events made from it. Update
 * calls fill the record, and a Post call sends what is pending and clears it, so a repeated Post
 * sends nothing. Because the record is on disk, a run can outlive its process: one test kills a
 * forked child before it posts and lets later starts send the event. The first test covers the
 * property strings that TrackEventManager parses.
 */
#include <signal.h>
#include <sys/wait.h>

#include "ServicesTestSupport.h"
#include "engine/storage/AtomicFile.h"
#include "game/services/TrackDataCtrl.h"
#include "game/services/TrackEventManager.h"

namespace pawbeat {
namespace {

using testing::ServicesTest;

TEST_F(ServicesTest, PropertyStringsBecomeTextPropertiesOrRejectTheWholeEvent) {
  struct Case {
    std::string str;
    bool ok;
    nlohmann::ordered_json properties;
  };
  // Parts are split at "&" and each at "=". A repeated key keeps its last value, text after a
  // second "=" is dropped, and an empty value is allowed. A part without "=" rejects the whole
  // event, which is why the empty string and a trailing "&" fail too. Values stay text, so "2"
  // does not become a number.
  const std::vector<Case> cases = {
      {"songname=Cat Song&unlock_way=ad", true, {{"songname", "Cat Song"}, {"unlock_way", "ad"}}},
      {"a=1&a=2", true, {{"a", "2"}}},
      {"a=b=c", true, {{"a", "b"}}},
      {"device_Information=", true, {{"device_Information", ""}}},
      {"songname=x&broken", false, nullptr},
      {"", false, nullptr},
      {"a=1&", false, nullptr},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so the errors compared below belong to this string alone.
    engine::LogCapture log;
    const size_t before = Sent().size();
    TrackEventManager::Instance()->Track("unlock_song", c.str);
    auto sent = Sent();
    if (c.ok) {
      // Must stop the test on failure, since back() below needs at least one event.
      ASSERT_EQ(sent.size(), before + 1) << c.str;
      EXPECT_EQ(sent.back().properties, c.properties) << c.str;
      EXPECT_TRUE(log.Errors().empty()) << c.str;
    } else {
      EXPECT_EQ(sent.size(), before) << c.str;
      EXPECT_EQ(log.Errors(), std::vector<std::string>{"TrackEventManager.Track参数错误：" + c.str});
    }
  }
}

TEST_F(ServicesTest, ANewRecordFileHoldsEveryKeyInOrder) {
  // Creating the instance is enough to write the file; no update is needed.
  TrackDataCtrl::Instance();
  auto text = engine::AtomicFile::Read((folder_ / "json/track.json").string());
  ASSERT_TRUE(text.has_value());
  // An ordered_json is needed here, as plain json would sort the keys and hide their real order.
  auto json = nlohmann::ordered_json::parse(text->substr(3));  // after the byte-order mark
  std::vector<std::string> keys;
  for (auto& [k, v] : json.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "songname",         "enterType",      "isWin",           "isQuit",         "finishTimes",
                      "starCount",        "moneyCount",     "claimReward",     "postTrack",      "reviveADList",
                      "reviveRewardList", "reviveTimeList", "postRewardTrack", "postInterTrack", "rewardParmas",
                      "rewardReason",     "rewardError",    "rewardShowState", "rewardGiven",    "interRequest",
                      "interError",       "interClose",     "songList"}));
  // The value a fresh record holds before UpdateSongName sets another.
  EXPECT_EQ(json["enterType"], "ad");
}

// The run reports its position every frame; the file follows within a second, and any other save carries the
// latest value.
TEST_F(ServicesTest, TheFinishTimeReachesTheFileWithinASecond) {
  TrackDataCtrl* t = TrackDataCtrl::Instance();
  // Reads the file again on each call, so it shows what is on disk and not what the controller
  // holds in memory.
  auto saved = [&] {
    auto text = engine::AtomicFile::Read((folder_ / "json/track.json").string());
    return nlohmann::ordered_json::parse(text->substr(3))["finishTimes"].get<float>();
  };
  // Pairs of reported time and time expected in the file. 0.25 is saved; 0.9 is only 0.65 later
  // and stays in memory; 1.25 is exactly 1.0 after the last saved value and is written; 2.0 is
  // 0.75 after that and waits.
  const std::vector<std::pair<float, float>> steps = {{0.25f, 0.25f}, {0.9f, 0.25f}, {1.25f, 1.25f}, {2.0f, 1.25f}};
  for (auto [time, inFile] : steps) {
    t->UpdateFinishTime(time);
    EXPECT_FLOAT_EQ(saved(), inFile) << time;
    EXPECT_FLOAT_EQ(t->Data().finishTimes, time);
  }
  // Saving the win writes the whole record, so the waiting 2.0 goes with it.
  t->UpdateWin(true);
  EXPECT_FLOAT_EQ(saved(), 2.0f);
}

TEST_F(ServicesTest, LevelEndListsEveryReviveOfferAndClearsTheRunButNotTheSongCounts) {
  TrackDataCtrl* t = TrackDataCtrl::Instance();
  // Counted twice, which gives the song_rs of 2 in the event below.
  t->UpdateSongList("Cat Song");
  t->UpdateSongList("Cat Song");
  t->UpdateSongName("Cat Song", "normal");
  // The first two calls are revive offers, one taken at 12.5 s and one refused at 30.25 s, and get
  // the ids 1 and 2. The third, with stars, money and the claim, ends the run: it sets
  // finish_times to 40 and adds no offer.
  t->UpdateTrackData(true, true, 12.5f);
  t->UpdateTrackData(false, false, 30.25f);
  t->UpdateTrackData(false, false, 40.0f, 2, 130, true);
  t->PostTrack();
  auto sent = Named("level_end");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].properties.dump(),
            R"({"songname":"Cat Song","enter_type":"normal","is_win":false,"is_quit":false,"finish_times":40.0,)"
            R"("is_revive_ads":[{"id":1,"is_ad":true},{"id":2,"is_ad":false}],)"
            R"("is_revive_ads_reward":[{"id":1,"is_ad_reward":true},{"id":2,"is_ad_reward":false}],)"
            R"("revive_ads_times":[{"id":1,"ad_times":12.5},{"id":2,"ad_times":30.25}],)"
            R"("get_star":2,"get_money":130,"is_raise_reward":true,"song_rs":2})");
  EXPECT_FALSE(t->Data().postTrack);
  EXPECT_TRUE(t->Data().reviveADList.empty());
  // The enter type is not among the fields that posting clears.
  EXPECT_EQ(t->Data().enterType, "normal");
  EXPECT_EQ(t->SongCount("Cat Song"), 2);
  // postTrack is now false, so this sends nothing.
  t->PostTrack();
  EXPECT_EQ(Named("level_end").size(), 1u);
}

TEST_F(ServicesTest, ARunLeftPendingByAKilledProcessIsSentAtTheNextStartAndNotAgain) {
  engine::ResetSdkStandIns();  // no worker thread across the fork
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child must not return into the test framework. SIGKILL ends it with no destructors and no
  // TearDown, so the parent finds only what the update calls had already put on disk.
  if (child == 0) {
    TrackDataCtrl* t = TrackDataCtrl::Instance();
    t->UpdateSongName("Cat Song", "normal");
    t->UpdateTrackData(false, false, 21.5f, 1, 40, false);
    ::raise(SIGKILL);  // the app dies before the result screen posts
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Confirms that the child died by a signal and did not exit in some other way.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(Named("level_end").empty());

  // The first start finds the run pending, sends it and saves it as posted; the second finds
  // nothing left, so one event remains in total.
  for (int start = 0; start < 2; ++start) {  // two starts of the app
    GameReset::ResetAll();
    TrackDataCtrl::Instance()->PostTrack();
    TrackDataCtrl::Instance()->PostRewardTrack();
    TrackDataCtrl::Instance()->PostInterTrack();
  }
  auto sent = Named("level_end");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].properties["songname"], "Cat Song");
  EXPECT_EQ(sent[0].properties["finish_times"], 21.5);
  EXPECT_EQ(sent[0].properties["get_money"], 40);
}

TEST_F(ServicesTest, AdvertRecordsPostOnceWithTheirFields) {
  TrackDataCtrl* t = TrackDataCtrl::Instance();
  // The "type=unlocksong" string becomes the event's type property. The two false flags are
  // replaced by the next two calls, and "null" is sent as plain text, not as a JSON null.
  t->UpdateReward("type=unlocksong", "1003", "null", false, false);
  t->UpdateRewardShowState(true);
  t->UpdateRewardGiven(true);
  t->PostRewardTrack();
  t->PostRewardTrack();
  t->UpdateInter(false, "null", false);
  // Replaces the "null" error given just above and leaves the two flags as they were.
  t->UpdateInterError("10s间隔");
  t->PostInterTrack();
  auto reward = Named("ad_reward");
  ASSERT_EQ(reward.size(), 1u);
  EXPECT_EQ(reward[0].properties.dump(),
            R"({"type":"unlocksong","reason":"1003","error_message":"null","is_show_success":true,)"
            R"("is_reward_given":true})");
  auto inter = Named("ad_inter");
  ASSERT_EQ(inter.size(), 1u);
  EXPECT_EQ(inter[0].properties.dump(), R"({"is_request":false,"error_message":"10s间隔","is_closed":false})");
  EXPECT_TRUE(t->Data().rewardParmas.empty());
  EXPECT_FALSE(t->Data().postInterTrack);
}

}  // namespace
}  // namespace pawbeat
