/*
 * Drives the advert mediation singleton and the worker under it on a manual clock, so delays of
 * seconds pass at once and at exact times. A call such as a load or a show sets up work for later;
 * Advance moves the clock, the worker runs what has come due, and the recorder stores the events
 * it delivers. The tests then compare the event types, in order, with the expected list. They read
 * results straight after Advance and so depend on the due work being finished when it returns. The
 * last test uses a worker of its own with a separate clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/sdk/AdFill.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/SdkRuntime.h"
#include "engine/sdk/SdkStandIns.h"
#include "engine/storage/Settings.h"

namespace {

using engine::AdEvent;
using engine::AdEventType;
using engine::AdFormat;
using engine::AdMediation;
using engine::SdkRuntime;

// Two runs of the sixteen upper-case hexadecimal digits make the 32 that initialisation asks for.
const std::string kApp = "0123456789ABCDEF0123456789ABCDEF";

// Collects what the SDK delivers, and on which thread.
struct Recorder {
  std::mutex mutex;
  std::vector<AdEvent> events;
  std::vector<std::thread::id> threads;

  // The handler keeps a bare pointer to this recorder, so the recorder must outlive its use by the
  // singleton. It is called on the worker thread, hence the lock around both lists.
  void Attach() {
    AdMediation::Instance().SetEventHandler([this](const AdEvent& e) {
      std::lock_guard<std::mutex> lock(mutex);
      events.push_back(e);
      threads.push_back(std::this_thread::get_id());
    });
  }
  // Gives a copy in delivery order, so the caller can compare it without holding the lock.
  std::vector<AdEventType> Types(AdFormat format) {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<AdEventType> out;
    for (const auto& e : events)
      if (e.format == format) out.push_back(e.type);
    return out;
  }
  // The thread ids are kept, so a later check of them also covers the events delivered before the
  // clearing.
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex);
    events.clear();
  }
};

class AdMediationTest : public ::testing::Test {
 protected:
  // The manual clock is chosen before Initialize, so that the start-up delay is measured on it,
  // and the handler is attached before anything can be delivered. The half second lets
  // initialisation finish before a test asks for a load.
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::ResetSdkStandIns();
    engine::Settings::Reset();
    SdkRuntime::UseManualClock();
    recorder_.Attach();
    AdMediation::Instance().Initialize(kApp);
    SdkRuntime::Advance(0.5);
  }
  void TearDown() override {
    engine::ResetSdkStandIns();
    engine::Settings::Reset();
  }
  AdMediation& Sdk() { return AdMediation::Instance(); }
  // Clears the Loaded event, so the expected lists in the tests begin with the show. A failed
  // assertion here leaves this helper, not the test that called it.
  void LoadRewarded() {
    Sdk().LoadRewarded("R", {});
    SdkRuntime::Advance(1.0);
    ASSERT_TRUE(Sdk().IsRewardedReady("R"));
    recorder_.Clear();
  }
  Recorder recorder_;
};

// A load takes one second. At 0.9 nothing has happened; at exactly 1.0 the advert is ready, so a
// task whose time equals the clock counts as due. A load without fill takes the same second and
// then reports a failure.
TEST_F(AdMediationTest, LoadsCompleteAfterTheDelayAndFollowTheFillSetting) {
  Sdk().LoadRewarded("R", {});
  SdkRuntime::Advance(0.9);
  EXPECT_FALSE(Sdk().IsRewardedReady("R"));
  EXPECT_TRUE(recorder_.Types(AdFormat::Rewarded).empty());
  SdkRuntime::Advance(0.1);
  EXPECT_TRUE(Sdk().IsRewardedReady("R"));
  EXPECT_EQ(recorder_.Types(AdFormat::Rewarded), std::vector<AdEventType>{AdEventType::Loaded});

  ASSERT_TRUE(engine::AdFill::ApplyAdsOption("none"));
  Sdk().LoadInterstitial("I", {}, {});
  SdkRuntime::Advance(1.0);
  EXPECT_FALSE(Sdk().IsInterstitialReady("I"));
  // Must hold before the next line, which takes the last event of the list.
  ASSERT_EQ(recorder_.Types(AdFormat::Interstitial), std::vector<AdEventType>{AdEventType::LoadFailed});
  EXPECT_EQ(recorder_.events.back().error.at("message"), "no fill");
}

// An unknown option is refused and leaves the probability as it was; a setting that is not a
// number falls back to 1.0. Each of the two logs one error, which makes the count of 2 at the end.
TEST_F(AdMediationTest, FillOptionsAndProbabilities) {
  engine::LogCapture log;
  EXPECT_TRUE(engine::AdFill::ApplyAdsOption("ready"));
  EXPECT_EQ(engine::AdFill::Probability(), 1.0);
  EXPECT_FALSE(engine::AdFill::ApplyAdsOption("maybe"));
  EXPECT_TRUE(log.Contains("ads: --ads takes ready or none, not maybe"));
  EXPECT_EQ(engine::AdFill::Probability(), 1.0);
  engine::Settings::Set("ads.fill", 0.25);
  EXPECT_EQ(engine::AdFill::Probability(), 0.25);
  // A fixed seed makes the draws repeatable. Of 4000 draws about 1000 should fill, and the
  // tolerance of 0.03 allows 120 either way, more than four standard deviations.
  engine::AdFill::Seed(7);
  int filled = 0;
  for (int i = 0; i < 4000; ++i) filled += engine::AdFill::Draw() ? 1 : 0;
  EXPECT_NEAR(filled / 4000.0, 0.25, 0.03);
  engine::Settings::Set("ads.fill", "sometimes");
  EXPECT_EQ(engine::AdFill::Probability(), 1.0);
  EXPECT_EQ(log.Errors().size(), 2u);
}

// The clock stands at 0.1, 4.9 and 5.15 seconds after the show. Reward and close both fall in the
// last step, because without a custom overlay the video closes by itself.
TEST_F(AdMediationTest, AWatchedVideoGivesImpressionThenRewardThenCloseOnTheWorkerAndReloads) {
  LoadRewarded();
  Sdk().ShowRewarded("R", "");
  // Showing uses up the loaded video at once, before the clock moves.
  EXPECT_FALSE(Sdk().IsRewardedReady("R"));
  SdkRuntime::Advance(0.1);
  EXPECT_EQ(recorder_.Types(AdFormat::Rewarded), std::vector<AdEventType>{AdEventType::Impression});
  EXPECT_EQ(recorder_.events[0].info.at("ecpm"), "10.00");
  SdkRuntime::Advance(4.8);
  EXPECT_EQ(recorder_.Types(AdFormat::Rewarded).size(), 1u);  // no reward before the five seconds
  SdkRuntime::Advance(0.25);
  EXPECT_EQ(recorder_.Types(AdFormat::Rewarded),
            (std::vector<AdEventType>{AdEventType::Impression, AdEventType::Reward, AdEventType::Closed}));
  for (auto id : recorder_.threads) EXPECT_NE(id, std::this_thread::get_id());
  // The close came no later than 5.15, so the one-second reload is done by 6.15.
  SdkRuntime::Advance(1.0);
  EXPECT_TRUE(Sdk().IsRewardedReady("R"));  // the unit loaded its next video by itself
}

// The first video opens at 0 and closes at 2, the reload ends at 3, and the second video opens
// then. At 6.5 the first countdown would have ended (5) but the second has not (8), so a reward
// here could come only from a countdown left running.
TEST_F(AdMediationTest, ClosingEarlyGivesNoRewardAndTheOldCountdownCannotReachTheNextVideo) {
  auto overlay = std::make_shared<engine::ManualAdOverlay>();
  Sdk().SetOverlay(overlay);
  LoadRewarded();
  Sdk().ShowRewarded("R", "");
  SdkRuntime::Advance(2.0);
  EXPECT_TRUE(Sdk().CloseOverlay(AdFormat::Rewarded));
  // Nothing is open any more, so a second close reports false and adds no Closed event.
  EXPECT_FALSE(Sdk().CloseOverlay(AdFormat::Rewarded));
  SdkRuntime::Advance(1.0);  // reloaded
  Sdk().ShowRewarded("R", "");
  SdkRuntime::Advance(3.5);  // the first video's five seconds are long past, the second's not yet
  EXPECT_EQ(recorder_.Types(AdFormat::Rewarded),
            (std::vector<AdEventType>{AdEventType::Impression, AdEventType::Closed, AdEventType::Loaded,
                                      AdEventType::Impression}));
  EXPECT_EQ(overlay->opened.load(), 2);
  EXPECT_EQ(overlay->closed.load(), 1);
}

TEST_F(AdMediationTest, ShowingWithoutAnAdvertFailsAndInitialisationReportsItsResult) {
  Sdk().ShowInterstitial("I", "");
  SdkRuntime::Advance(0.01);
  ASSERT_EQ(recorder_.Types(AdFormat::Interstitial), std::vector<AdEventType>{AdEventType::ShowFailed});

  // Starts over to initialise with a bad id, as SetUp has already used a good one. The manual
  // clock has to be chosen again after the reset, and the handler added before Initialize.
  engine::ResetSdkStandIns();
  SdkRuntime::UseManualClock();
  std::vector<bool> results;
  struct Receiver {
    std::vector<bool>* out;
    void OnInit(bool ok) { out->push_back(ok); }
  } receiver{&results};
  engine::LogCapture log;
  AdMediation::Instance().AddInitHandler(AdMediation::InitHandler::Bind<&Receiver::OnInit>(&receiver));
  AdMediation::Instance().Initialize("not-an-id");
  SdkRuntime::Advance(0.5);
  // One entry means the handler ran exactly once, also on failure.
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(AdMediation::Instance().IsInitialized());
  EXPECT_TRUE(log.Contains("ads: the application id is not 32 upper-case hexadecimal digits"));
}

// Visibility changes as soon as each call returns, while the events wait for the clock. Showing
// and displaying again each give an impression; hiding gives no event.
TEST_F(AdMediationTest, BannerShowsHidesAndDisplaysAgain) {
  Sdk().LoadBanner("B", "", {});
  SdkRuntime::Advance(1.0);
  ASSERT_TRUE(Sdk().IsBannerReady("B"));
  Sdk().ShowBanner("B", "");
  EXPECT_TRUE(Sdk().IsBannerVisible("B"));
  Sdk().HideBanner("B");
  EXPECT_FALSE(Sdk().IsBannerVisible("B"));
  Sdk().DisplayBannerAgain("B");
  EXPECT_TRUE(Sdk().IsBannerVisible("B"));
  SdkRuntime::Advance(0.1);
  EXPECT_EQ(recorder_.Types(AdFormat::Banner),
            (std::vector<AdEventType>{AdEventType::Loaded, AdEventType::Impression, AdEventType::Impression}));
}

TEST(SdkWorkerTest, TasksRunInDueOrderOnlyWhenDueAndCancelledOnesNever) {
  // Declared before the worker so that it is destroyed after it, as the worker is built on this
  // clock.
  engine::ManualSdkClock clock;
  engine::SdkWorker worker(clock);
  std::mutex mutex;
  std::vector<int> ran;
  auto add = [&](int v) {
    // The value is copied because the parameter is gone by the time the task runs.
    return [&, v] {
      std::lock_guard<std::mutex> lock(mutex);
      ran.push_back(v);
    };
  };
  // Posted out of order on purpose: the values give the expected order of running. Tasks 1 and 2
  // share the due time 1.0 and must run in the order they were posted.
  worker.Post(2.0, add(3));
  worker.Post(1.0, add(1));
  worker.Post(1.0, add(2));
  const uint64_t cancelled = worker.Post(1.5, add(99));
  EXPECT_TRUE(worker.Cancel(cancelled));
  clock.Advance(0.5);
  worker.WaitIdle();
  EXPECT_TRUE(ran.empty());
  // The clock now stands at 2.1, past all the due times, including the 1.5 of the cancelled task.
  clock.Advance(1.6);
  worker.WaitIdle();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(worker.Cancel(cancelled));
}

}  // namespace
