// The drawn advert overlay, driven by pointer taps on its close buttons through the UI event system, with the
// SDK on the manual clock and no window.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include "../ui/UiTestSupport.h"
#include "engine/base/Log.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/SdkRuntime.h"
#include "engine/sdk/SdkStandIns.h"
#include "engine/sdk/UiAdOverlay.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

// Brings the SDK to the point where one advert of each format is loaded and no events are
// recorded, so a test can begin with a Show call. Time passes only through Frame().
class UiAdOverlayTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Log::SetEcho(false);
    ResetSdkStandIns();
    Settings::Reset();
    SdkRuntime::UseManualClock();
    overlay_ = std::make_shared<UiAdOverlay>();
    Sdk().SetOverlay(overlay_);
    // The handler captures this fixture and takes the mutex, as Events() does, so an event may be
    // recorded from another thread than the test's.
    Sdk().SetEventHandler([this](const AdEvent& e) {
      std::lock_guard<std::mutex> lock(mutex_);
      events_.push_back(e.type);
    });
    Sdk().Initialize("0123456789ABCDEF0123456789ABCDEF");
    // Initialization and loading finish on the SDK clock, so each needs its own Advance before its
    // result can be relied on.
    SdkRuntime::Advance(0.5);
    Sdk().LoadRewarded("R", {});
    Sdk().LoadInterstitial("I", {}, {});
    Sdk().LoadBanner("B", "", {});
    SdkRuntime::Advance(1.0);
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with an advert that
    // did not load.
    ASSERT_TRUE(Sdk().IsRewardedReady("R") && Sdk().IsInterstitialReady("I") && Sdk().IsBannerReady("B"));
    std::lock_guard<std::mutex> lock(mutex_);
    // Drops the events from initialization and loading. The lists expected by the tests begin with
    // the first Show.
    events_.clear();
  }
  void TearDown() override {
    // The SDK is reset while the overlay and the fixture captured by its handler still exist. Only
    // then does the fixture give up its own reference to the overlay.
    ResetSdkStandIns();
    overlay_.reset();
    Settings::Reset();
    UiTest::TearDown();
  }
  static AdMediation& Sdk() { return AdMediation::Instance(); }
  // One frame: the SDK clock moves on, then the overlay and the UI layout catch up.
  void Frame(double seconds) {
    // The order matters: the overlay must see the new time before it updates, and the layout must
    // follow so that a tap computed from the corners hits the button where it now stands.
    SdkRuntime::Advance(seconds);
    overlay_->Update();
    UiSystem::Layout();
  }
  void TapClose(AdFormat format) {
    Button* close = overlay_->CloseButton(format);
    // ASSERT leaves only this helper; the calling test carries on after the failure.
    ASSERT_NE(close, nullptr);
    auto corners = close->GetGameObject()->GetComponent<RectTransform>()->WorldCorners();
    Tap(glm::vec2(corners[0] + corners[2]) * 0.5f);  // an overlay canvas: world units are screen pixels
  }
  std::vector<AdEventType> Events() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }

  std::shared_ptr<UiAdOverlay> overlay_;
  std::mutex mutex_;
  std::vector<AdEventType> events_;
};

TEST_F(UiAdOverlayTest, ClosingTheVideoBeforeTheCountdownEndsPaysNothing) {
  Sdk().ShowRewarded("R", "");
  Frame(0.1);
  ASSERT_TRUE(overlay_->IsVisible(AdFormat::Rewarded));
  // The seconds left are rounded up: 5 - 0.1 = 4.9 shows 5, and after two more seconds 2.9 shows
  // 3.
  EXPECT_EQ(overlay_->CountdownText(), "Reward in 5 s");
  Frame(2.0);
  EXPECT_EQ(overlay_->CountdownText(), "Reward in 3 s");
  TapClose(AdFormat::Rewarded);
  Frame(0.1);
  EXPECT_FALSE(overlay_->IsVisible(AdFormat::Rewarded));
  // Long enough for a replacement advert to load without another LoadRewarded call, hence the
  // Loaded event at the end. The list holds no Reward, even though the clock has passed the five
  // seconds.
  Frame(10.0);
  EXPECT_EQ(Events(), (std::vector<AdEventType>{AdEventType::Impression, AdEventType::Closed, AdEventType::Loaded}));
}

TEST_F(UiAdOverlayTest, AVideoWatchedToTheEndPaysAndWaitsForItsCloseButton) {
  Sdk().ShowRewarded("R", "");
  // At 4.9 s the remaining 0.1 s still shows as 1; the next 0.1 s reaches the end of the countdown
  // and earns the reward.
  Frame(4.9);
  EXPECT_EQ(overlay_->CountdownText(), "Reward in 1 s");
  Frame(0.1);
  EXPECT_EQ(overlay_->CountdownText(), "Reward earned");
  // Three more seconds show that the finished video does not close by itself. Closed therefore
  // comes after Reward in the event list.
  Frame(3.0);
  ASSERT_TRUE(overlay_->IsVisible(AdFormat::Rewarded));
  TapClose(AdFormat::Rewarded);
  Frame(0.1);
  EXPECT_FALSE(overlay_->IsVisible(AdFormat::Rewarded));
  EXPECT_EQ(Events(), (std::vector<AdEventType>{AdEventType::Impression, AdEventType::Reward, AdEventType::Closed}));
}

TEST_F(UiAdOverlayTest, InterstitialCoversTheGameAndTheBannerSitsAtTheBottomCentre) {
  int gameClicks = 0;
  Canvas* game = MakeCanvas("ThirdLayer", 100);
  // The button fills 720 by 1560 units, so a tap that gets past the advert is counted in
  // gameClicks.
  MakeBox(game, "Play", {0, 0}, {720, 1560})->GetGameObject()->AddComponent<Button>()->AddListener([&] {
    ++gameClicks;
  });

  Sdk().ShowBanner("B", "");
  Frame(0.1);
  RectTransform* banner = overlay_->BannerRect();
  ASSERT_TRUE(banner && overlay_->IsVisible(AdFormat::Banner));
  EXPECT_EQ(banner->Size(), glm::vec2(320, 50));
  // Corners 0 and 2 are opposite, so their mean is the centre: x = 360 is the middle of a 720 wide
  // screen, and y = 0 is its bottom edge.
  auto corners = banner->WorldCorners();
  EXPECT_FLOAT_EQ(corners[0].y, 0.0f);
  EXPECT_FLOAT_EQ((corners[0].x + corners[2].x) * 0.5f, 360.0f);
  EXPECT_EQ(overlay_->CloseButton(AdFormat::Banner), nullptr);

  Sdk().ShowInterstitial("I", "");
  Frame(0.1);
  ASSERT_TRUE(overlay_->IsVisible(AdFormat::Interstitial));
  Tap(Screen({0, 0}));  // the advert's backdrop takes the tap
  EXPECT_EQ(gameClicks, 0);
  TapClose(AdFormat::Interstitial);
  Frame(0.1);
  EXPECT_FALSE(overlay_->IsVisible(AdFormat::Interstitial));
  EXPECT_TRUE(overlay_->IsVisible(AdFormat::Banner));
  Sdk().HideBanner("B");
  // No Frame() comes between, so hiding has to take effect at once. The tap below then shows that
  // the game gets input again.
  EXPECT_FALSE(overlay_->IsVisible(AdFormat::Banner));
  Tap(Screen({0, 0}));
  EXPECT_EQ(gameClicks, 1);
  // One Impression belongs to the banner and one to the interstitial, whose closing gives the last
  // event. Hiding the banner adds none.
  EXPECT_EQ(Events(),
            (std::vector<AdEventType>{AdEventType::Impression, AdEventType::Impression, AdEventType::Closed}));
}

}  // namespace
