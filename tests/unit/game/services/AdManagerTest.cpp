/*
 * Drives AdManager against the engine's AdMediation by moving frames forward, and counts how often
 * the handlers given to it run. A show request goes to AdMediation, whose events come back to
 * AdManager and turn into handler calls, log lines and tracked events, which the tests read
 * through Sent() and Named(). Order matters: the fill setting and the overlay are set before
 * StartAds(), which loads the units, and the reward type is broadcast before ShowRewardAd(). Times
 * are simulated seconds, so the limits in the tests are counted in frames.
 */
#include <algorithm>
#include <memory>

#include "ServicesTestSupport.h"
#include "engine/sdk/AdMediation.h"
#include "game/config/ADConfigManager.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/services/AdManager.h"
#include "game/services/TrackDataCtrl.h"

namespace pawbeat {
namespace {

// Counts the runs of a handler. The handler keeps a pointer to this object, so a Counter has to
// stay in place and outlive the frames in which the handler may still run.
struct Counter {
  int calls = 0;
  void Hit() { ++calls; }
  OnHandleRewardCallBack Handler() { return OnHandleRewardCallBack::Bind<&Counter::Hit>(this); }
};

class AdManagerTest : public testing::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // The hooks are static and outlast a test, so one left set would be called in the next.
    AdManager::takeReviveDieState = nullptr;
    AdManager::playingTime = nullptr;
    AdManager::openTipPanel = nullptr;
  }
  void TearDown() override {
    // A hook may hold a lambda over locals of the test that has just ended, such as dieState in
    // the no-video test, so it is dropped before the base class tears down.
    AdManager::takeReviveDieState = nullptr;
    AdManager::playingTime = nullptr;
    ServicesTest::TearDown();
  }
  // The service started and every unit loaded (banner at once, interstitial after 3 s, rewarded after 6 s).
  AdManager* StartAds(std::shared_ptr<engine::AdOverlay> overlay = nullptr) {
    // A ManualAdOverlay leaves an advert on screen until the test closes it; with no overlay
    // given, adverts end by themselves.
    engine::AdMediation::Instance().SetOverlay(std::move(overlay));
    AdManager* ads = AdManager::Instance();
    ads->InitAds();
    // 7.5 s passes the last request at 6 s and leaves 1.5 s for the rewarded video to load.
    Frames(7.5);
    return ads;
  }
  void SetAdTime(int seconds) {
    // Replaces the whole table by one row, whose adTime is the least number of seconds between two
    // interstitials.
    auto& table = ADConfigManager::Instance()->configDic;
    table.Clear();
    ADConfig row;
    row.id = 1;
    row.adTime = seconds;
    table.Add(1, row);
  }
  // Sets the type that the next rewarded video is tracked under; the key is cut off, so
  // "type=revive" is reported as "revive".
  static void Request(const std::string& type) { MessageManager::BroadMessage(MessageNames::OnHandleRewardType, type); }
};

TEST_F(AdManagerTest, StartingTracksInitialisationAndLoadsEveryUnitOnItsSchedule) {
  AdManager* ads = AdManager::Instance();
  ads->InitAds();
  Frames(2.0);
  EXPECT_TRUE(engine::AdMediation::Instance().IsBannerReady("BANNER"));
  EXPECT_FALSE(engine::AdMediation::Instance().IsInterstitialReady("INTER"));
  // 2.0 + 5.5 = 7.5 s since the start, past the interstitial's request at 3 s and the rewarded one
  // at 6 s.
  Frames(5.5);
  EXPECT_TRUE(engine::AdMediation::Instance().IsInterstitialReady("INTER"));
  EXPECT_TRUE(ads->GetRewardAdReady());
  std::vector<std::string> names;
  for (auto& e : Sent()) names.push_back(e.event);
  EXPECT_EQ(names,
            (std::vector<std::string>{"ad_mediation_init", "ad_mediation_init", "ad_mediation_init_success",
                                      "ad_inter_request", "ad_inter_request_1st", "ad_inter_request_success",
                                      "ad_reward_request", "ad_reward_request_1st", "ad_reward_request_success"}));
  // The second of the two events carries the result, as the text "True" and not as a JSON boolean.
  EXPECT_EQ(Named("ad_mediation_init")[1].properties["init_result"], "True");
}

TEST_F(AdManagerTest, TheRewardHandlerRunsOnceInTheFrameAfterTheRewardAndOnlyAfterAnImpression) {
  AdManager* ads = StartAds();
  Counter counter;
  Request("type=revive");
  ads->ShowRewardAd(counter.Handler(), {});
  // The reward is earned after about 5 s of watching, so 4.9 s is just too early and one more
  // second is enough.
  Frames(4.9);
  EXPECT_EQ(counter.calls, 0);  // still watching
  Frames(1.0);
  EXPECT_EQ(counter.calls, 1);
  // Lets the video finish and close, which must not run the handler a second time.
  Frames(3.0);
  EXPECT_EQ(counter.calls, 1);
  auto reward = Named("ad_reward");
  ASSERT_EQ(reward.size(), 1u);
  EXPECT_EQ(reward[0].properties["type"], "revive");
  EXPECT_EQ(reward[0].properties["reason"], "null");
  EXPECT_EQ(reward[0].properties["is_show_success"], true);
  EXPECT_EQ(reward[0].properties["is_reward_given"], true);
  EXPECT_EQ(Named("ad_reward_given")[0].properties["type"], "revive");

  // The next video is requested; a stray reward report before its impression grants nothing, its own does.
  Request("type=revive");
  ads->ShowRewardAd(counter.Handler(), {});
  // The new handler is already in place when this report arrives, so only the missing impression
  // keeps the count at 1.
  engine::AdEvent stray;
  stray.format = engine::AdFormat::Rewarded;
  stray.type = engine::AdEventType::Reward;
  engine::AdMediation::Instance().InjectEvent(stray);
  Frame();
  EXPECT_EQ(counter.calls, 1);
  Frames(6.0);
  EXPECT_EQ(counter.calls, 2);
}

TEST_F(AdManagerTest, ClosingBeforeTheRewardGrantsNothingAndTheNextRequestReplacesTheHandler) {
  auto overlay = std::make_shared<engine::ManualAdOverlay>();
  AdManager* ads = StartAds(overlay);
  Counter first, second;
  Request("type=unlocksong");
  MessageManager::BroadMessage(MessageNames::OnHandleRewardParam, std::string("1003"));
  ads->ShowRewardAd(first.Handler(), {});
  // Closed at 2 s, well before the reward at about 5 s.
  Frames(2.0);
  ASSERT_TRUE(engine::AdMediation::Instance().CloseOverlay(engine::AdFormat::Rewarded));
  // Runs past the moment when the reward would have come, and gives the next video time to load.
  Frames(6.0);
  EXPECT_EQ(first.calls, 0);
  EXPECT_EQ(Named("ad_reward_close").size(), 1u);
  EXPECT_TRUE(Named("ad_reward_given").empty());

  Request("type=unlocksong");
  ads->ShowRewardAd(second.Handler(), {});
  // Just past the reward this time, so closing must not lose it.
  Frames(5.2);
  ASSERT_TRUE(engine::AdMediation::Instance().CloseOverlay(engine::AdFormat::Rewarded));
  Frames(0.5);
  // The first handler was replaced, not queued: the second reward goes to the second handler
  // alone.
  EXPECT_EQ(first.calls, 0);
  EXPECT_EQ(second.calls, 1);
}

TEST_F(AdManagerTest, NoVideoShowsTheTipRecordsTheErrorAndDeclinesAPendingRevive) {
  // Has to be set before StartAds(), since the units are requested there; with "never" no request
  // brings an advert.
  engine::Settings::Set("ads.fill", "never");
  AdManager* ads = StartAds();
  std::vector<std::string> tips;
  struct TipListener {
    std::vector<std::string>* tips;
    void OnHandleTip(std::string text) { tips->push_back(text); }
  } listener{&tips};
  MessageManager::AddListener(MessageNames::OnHandleTip,
                              MessageManager::CallBack<std::string>::Bind<&TipListener::OnHandleTip>(&listener));
  bool dieState = true;
  // Answers true once and lowers the flag as it does so; dieState being false afterwards proves
  // that AdManager asked for it.
  AdManager::takeReviveDieState = [&] { return std::exchange(dieState, false); };
  AdManager::playingTime = [] { return 33.5f; };
  Counter counter, failed;
  Request("type=revive");
  ads->ShowRewardAd(counter.Handler(), failed.Handler());
  Frames(1.0);
  EXPECT_EQ(tips, std::vector<std::string>{"AD not ready!"});
  EXPECT_EQ(counter.calls, 0);
  // The second handler passed to ShowRewardAd is the one for failure, and it runs in place of the
  // reward handler.
  EXPECT_EQ(failed.calls, 1);
  EXPECT_FALSE(dieState);
  auto reward = Named("ad_reward");
  ASSERT_EQ(reward.size(), 1u);
  EXPECT_EQ(reward[0].properties["error_message"], "ad not ready");
  EXPECT_EQ(reward[0].properties["is_show_success"], false);
  // A revive refused for lack of a video is recorded as one taken without an advert, together with
  // the playing time from the hook.
  const TrackData& data = TrackDataCtrl::Instance()->Data();
  ASSERT_EQ(data.reviveADList.size(), 1u);
  EXPECT_FALSE(data.reviveADList[0].is_ad);
  EXPECT_FLOAT_EQ(data.reviveTimeList[0].ad_times, 33.5f);
  EXPECT_EQ(Named("ad_reward_request_fail").size(), 1u);
}

// How the interstitial phase ends, and when its handler runs.
struct InterCase {
  const char* name;
  std::string fill;
  int endBy;         // 0 close at 0.2 s, 1 show failure (another advert on screen), 2 not ready, 3 nothing (fallback)
  double handlerBy;  // seconds after the show request by which the handler has run
  double handlerNotBy;  // seconds by which it has not run yet (-1: none)
};

class InterstitialPhaseTest : public AdManagerTest, public ::testing::WithParamInterface<InterCase> {};

TEST_P(InterstitialPhaseTest, TheHandlerRunsExactlyOnce) {
  const InterCase& c = GetParam();
  engine::Settings::Set("ads.fill", c.fill);
  SetAdTime(10);
  auto overlay = std::make_shared<engine::ManualAdOverlay>();
  AdManager* ads = StartAds(overlay);
  Counter counter;
  // The rewarded video takes the screen first, so the interstitial fails to show although it is
  // loaded.
  if (c.endBy == 1) engine::AdMediation::Instance().ShowRewarded("REWARD", "");
  ads->ShowIniterstitialAd(counter.Handler());
  double t = 0;
  const double dt = 1.0 / 60.0;
  while (t < 3.0) {
    // Asked before the frame runs, so that frame can already deliver the close: asked at 0.2 s,
    // the handler runs at about 0.217 s, inside the row's limit of 0.25 s.
    if (c.endBy == 0 && t >= 0.2 && engine::AdMediation::Instance().IsShowing(engine::AdFormat::Interstitial))
      engine::AdMediation::Instance().CloseOverlay(engine::AdFormat::Interstitial);
    Frame(dt);
    t += dt;
    // The small margin is for rounding: twelve steps of 1/60 may add up to slightly less than 0.2,
    // and that frame must not count as too early.
    if (c.handlerNotBy > 0 && t < c.handlerNotBy - 1e-6) {
      EXPECT_EQ(counter.calls, 0) << c.name << " at " << t;
    }
    // Checked in every frame from the limit up to 3 s, so a second run is caught too, for example
    // by the fallback at about 0.5 s after a close at 0.2 s.
    if (t >= c.handlerBy) {
      EXPECT_EQ(counter.calls, 1) << c.name << " at " << t;
    }
  }
  EXPECT_EQ(counter.calls, 1) << c.name;
  auto inter = Named("ad_inter");
  // The fallback row also posts only once because its advert is never closed; a close after the
  // fallback would post again, as the cooldown test shows.
  ASSERT_EQ(inter.size(), 1u) << c.name;
  if (c.endBy == 2) {
    // Comparing the dumped text fixes the order of the keys as well, and shows that "null" is a
    // string.
    EXPECT_EQ(inter[0].properties.dump(), R"({"is_request":false,"error_message":"null","is_closed":false})");
  }
  if (c.endBy == 0) {
    EXPECT_EQ(inter[0].properties["is_closed"], true);
  }
  if (c.endBy == 1) {
    EXPECT_EQ(inter[0].properties["error_message"], R"({"code":"-2","message":"ad not ready"})");
  }
}

// The fallback comes at about 0.5 s, hence not by 0.49 and surely by 0.55. A row with -1 skips the
// "not yet" check, since its handler may run in the first frames.
INSTANTIATE_TEST_SUITE_P(Ends, InterstitialPhaseTest,
                         ::testing::Values(InterCase{"close", "always", 0, 0.25, 0.2},
                                           InterCase{"show failure", "always", 1, 0.05, -1},
                                           InterCase{"not ready", "never", 2, 0.02, -1},
                                           InterCase{"fallback", "always", 3, 0.55, 0.49}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "show failure" becomes "show_failure".
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

TEST_F(AdManagerTest, TwoRunEndsFiveSecondsApartWithAdTimeTenRefuseTheSecond) {
  SetAdTime(10);
  AdManager* ads = StartAds();
  Counter first, second, third;
  ads->ShowIniterstitialAd(first.Handler());
  // Halfway through the cooldown of 10 s.
  Frames(5.0);
  ads->ShowIniterstitialAd(second.Handler());
  EXPECT_EQ(second.calls, 1);      // at once, not a frame later
  auto inter = Named("ad_inter");  // the first phase posted at its fallback and again at its close
  ASSERT_EQ(inter.size(), 3u);
  EXPECT_EQ(inter[0].properties["error_message"], "null");
  // The number in the message is the adTime in force.
  EXPECT_EQ(inter[2].properties.dump(), R"({"is_request":false,"error_message":"10s间隔","is_closed":false})");
  EXPECT_EQ(Named("ad_inter_shouldshow").size(), 1u);
  // 5.0 + 5.1 = 10.1 s since the first attempt but only 5.1 s since the refused one, so a cooldown
  // restarted by the refusal would still be running here.
  Frames(5.1);  // the cooldown runs from the first attempt only
  ads->ShowIniterstitialAd(third.Handler());
  // A refusal runs the handler inside the call, so 0 here means that the advert was accepted.
  EXPECT_EQ(third.calls, 0);
  EXPECT_EQ(Named("ad_inter_shouldshow").size(), 2u);
}

TEST_F(AdManagerTest, EachAdvertEventLogsItsOwnLineAndTracksItsOwnEvent) {
  AdManager* ads = StartAds();
  const engine::AdMap info{{"ecpm", "1.5"}, {"network", "house"}};
  const engine::AdMap error{{"code", "3"}, {"message", "no fill"}};
  const std::string infoJson = engine::AdMapJson(info), errorJson = engine::AdMapJson(error);
  struct Case {
    engine::AdFormat format;
    engine::AdEventType type;
    std::string errorLine;  // "" = none
    std::string infoLine;   // "" = none checked
    std::string tracked;    // "" = none checked
  } cases[] = {
      {engine::AdFormat::Interstitial, engine::AdEventType::LoadFailed, "interstitial is faile  " + errorJson, "",
       "ad_inter_request_fail"},
      {engine::AdFormat::Interstitial, engine::AdEventType::ShowFailed, "fail interstitialFialed is " + errorJson, "",
       ""},
      {engine::AdFormat::Interstitial, engine::AdEventType::LayerFailed, "Institial :" + infoJson + ":" + errorJson, "",
       ""},
      {engine::AdFormat::Interstitial, engine::AdEventType::Closed, "", "", "ad_inter_show_success"},
      {engine::AdFormat::Banner, engine::AdEventType::Loaded, "", "banner is ok  " + infoJson, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errorLine + c.infoLine + c.tracked);
    // A capture for each case, so the comparison below sees the lines of this event alone.
    engine::LogCapture log;
    // Starting the service has already tracked events of its own, so only the increase is checked.
    const size_t before = c.tracked.empty() ? 0 : Named(c.tracked).size();
    engine::AdEvent event;
    event.format = c.format;
    event.type = c.type;
    event.info = info;
    event.error = error;
    engine::AdMediation::Instance().InjectEvent(event);
    Frames(0.1);
    if (!c.errorLine.empty()) {
      // Compares the full list: exactly one error line, with spelling and double spaces as
      // AdManager writes them.
      EXPECT_EQ(log.Errors(), std::vector<std::string>{c.errorLine});
    }
    if (!c.infoLine.empty()) {
      const std::vector<std::string> infos = log.Infos();
      // Searched and not compared whole, because other info lines may stand beside it.
      EXPECT_NE(std::find(infos.begin(), infos.end(), c.infoLine), infos.end());
    }
    if (!c.tracked.empty()) {
      EXPECT_EQ(Named(c.tracked).size(), before + 1);
    }
  }
  // A rewarded video: the request is a click, the impression a show.
  Request("type=revive");
  Counter counter;
  ads->ShowRewardAd(counter.Handler(), {});
  Frames(6.0);
  ASSERT_EQ(Named("ad_reward_click").size(), 1u);
  EXPECT_EQ(Named("ad_reward_click")[0].properties["type"], "revive");
  ASSERT_EQ(Named("ad_reward_show").size(), 1u);
  EXPECT_EQ(Named("ad_reward_show")[0].properties["type"], "revive");
}

TEST_F(AdManagerTest, TheBannerFollowsShowAndHideRequests) {
  AdManager* ads = StartAds();
  auto& sdk = engine::AdMediation::Instance();
  // The argument says whether to hide, so false shows the banner.
  ads->HideBannerAd(false);
  EXPECT_TRUE(ads->bannerState);
  EXPECT_TRUE(sdk.IsBannerVisible("BANNER"));
  ads->HideBannerAd(true);
  EXPECT_FALSE(sdk.IsBannerVisible("BANNER"));
  ads->HideBannerAd(false);
  EXPECT_TRUE(sdk.IsBannerVisible("BANNER"));
  Frames(0.1);
  // One impression for each of the two shows; hiding adds none.
  EXPECT_EQ(Named("ad_impression").size(), 2u);
  EXPECT_EQ(Named("ad_impression")[0].properties["ad_type"], "banner");
}

}  // namespace
}  // namespace pawbeat
