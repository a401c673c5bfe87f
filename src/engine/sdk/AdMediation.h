#pragma once
// The advert mediation stand-in ("house ads"): one SDK object with the operations a mediation SDK offers and the
// events it reports. Loads complete after a short delay and are filled by the "ads.fill" setting; a shown advert
// opens an overlay; every event is delivered on the SDK worker thread to the one event handler.
//
// Timing (settings, seconds): "ads.initSeconds" (0.2) until the initialisation result, "ads.loadSeconds" (1) until a
// load completes, "ads.retrySeconds" (30) before an unfilled unit tries again, "ads.rewardedSeconds" (5) of video
// before the reward, "ads.interstitialSeconds" (3) of an interstitial; "ads.ecpm" the revenue reported per
// impression. After a full-screen advert ends the unit loads its next advert by itself, as mediation SDKs do.
//
// Operations are called on the main thread; IsReady and CloseOverlay may be called from any thread.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/AdTypes.h"

namespace engine {

class AdMediation {
 public:
  using InitHandler = Delegate<void(bool)>;

  static AdMediation& Instance();
  // A fresh SDK: no handlers, units or overlay state (tests; call after SdkRuntime::Reset).
  static void Reset();

  // Initialisation handlers are called once, on the worker, with the result of Initialize.
  void AddInitHandler(const InitHandler& handler);
  void RemoveInitHandler(const InitHandler& handler);
  void SetCustomMap(const AdMap& map);
  void SetDelayedLoading(bool enabled);
  // Succeeds when `appId` is 32 upper-case hexadecimal digits; a second call is ignored.
  void Initialize(const std::string& appId);
  bool IsInitialized() const;

  void SetEventHandler(AdEventHandler handler);
  // The overlay that shows adverts; the headless overlay when never set or set to nullptr.
  void SetOverlay(std::shared_ptr<AdOverlay> overlay);

  void LoadRewarded(const std::string& unitId, const RewardedLoadOptions& options);
  bool IsRewardedReady(const std::string& unitId) const;
  void ShowRewarded(const std::string& unitId, const std::string& sceneName);

  void LoadInterstitial(const std::string& unitId, const AdMap& customMap, const AdMap& localParameters);
  bool IsInterstitialReady(const std::string& unitId) const;
  void ShowInterstitial(const std::string& unitId, const std::string& sceneName);

  void LoadBanner(const std::string& unitId, const std::string& sceneName, const BannerLoadOptions& options);
  bool IsBannerReady(const std::string& unitId) const;
  void ShowBanner(const std::string& unitId, const std::string& sceneName);
  void DisplayBannerAgain(const std::string& unitId);
  void HideBanner(const std::string& unitId);
  bool IsBannerVisible(const std::string& unitId) const;

  // The player closed the full-screen advert of `format` (its close button, or the headless overlay at the end).
  // A rewarded video closed before its time gives no reward. False when no such advert is showing.
  bool CloseOverlay(AdFormat format);
  // Which full-screen advert is on screen now, if any.
  bool IsShowing(AdFormat format) const;

  // Delivers `event` from the worker as if the SDK had reported it (rare SDK paths in tests: clicks, layer
  // failures, show failures).
  void InjectEvent(const AdEvent& event);

  struct State;

 private:
  AdMediation();
  std::shared_ptr<State> state_;
};

}  // namespace engine
