#pragma once
// What puts an advert on the screen. The mediation stand-in opens an overlay when it shows an advert and closes it
// when the advert ends; the overlay tells the mediation when the player closes it (AdMediation::CloseOverlay).
// Open and Close are called on the thread that asked the mediation to show or hide (the main thread in the game),
// or on the SDK worker when the headless overlay closes itself.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

#include "engine/sdk/AdTypes.h"

namespace engine {

class AdOverlay {
 public:
  virtual ~AdOverlay() = default;
  // A full-screen advert for `seconds` (rewarded: the countdown to the reward; interstitial: its running time),
  // or the banner (seconds 0) until it is closed.
  virtual void Open(AdFormat format, double seconds) = 0;
  virtual void Close(AdFormat format) = 0;
};

// No picture, and a player who watches every advert to its end: a full-screen advert closes itself a moment after
// its time is up, on the SDK clock. Used headless and in tests.
class HeadlessAdOverlay final : public AdOverlay {
 public:
  void Open(AdFormat format, double seconds) override;
  // An advert closed another way drops its pending self-close, so it cannot close the next advert.
  void Close(AdFormat format) override;
  // How long after its time a watched advert is closed.
  static constexpr double kLingerSeconds = 0.1;

 private:
  std::mutex mutex_;
  std::map<AdFormat, uint64_t> pendingClose_;
};

// Shows nothing and never closes by itself: the caller closes adverts through AdMediation::CloseOverlay, like a
// player pressing the close button (tests of early closing).
class ManualAdOverlay final : public AdOverlay {
 public:
  void Open(AdFormat, double) override { ++opened; }
  void Close(AdFormat) override { ++closed; }
  std::atomic<int> opened{0};
  std::atomic<int> closed{0};
};

}  // namespace engine
