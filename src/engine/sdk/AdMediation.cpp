/*
 * Plays the part of an advert network with timers: loads, shows and closes are steps of an AdUnit,
 * and each outcome is reported as an AdEvent posted to the SDK worker. A unit goes from loading to
 * ready to showing, and closing a full-screen advert starts the next load. Callers and worker
 * tasks share one State behind its mutex. Tasks hold that State by shared_ptr, so they can outlive
 * the AdMediation that posted them. Event handlers and overlays are called with the mutex
 * released.
 */
#include "engine/sdk/AdMediation.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <vector>

#include "engine/base/Log.h"
#include "engine/sdk/AdFill.h"
#include "engine/sdk/SdkRuntime.h"
#include "engine/storage/Settings.h"

namespace engine {

// The progress of one unit id, created by its first load request. StartLoad turns a request away
// while the unit is loading, ready or showing.
struct AdUnit {
  AdFormat format = AdFormat::Rewarded;
  bool loading = false;
  bool ready = false;
  bool showing = false;    // full-screen advert on screen, or banner visible
  bool rewardDue = false;  // the rewarded countdown is running
  // Handle of the countdown task, for CloseOverlay to cancel; only meaningful while `rewardDue` is
  // true.
  uint64_t rewardTask = 0;
  double fillProbability = 1.0;  // taken from the settings on the main thread at the last request
};

// Take the mutex before touching anything in here, as both the callers and the worker read and
// write it.
struct AdMediation::State {
  mutable std::mutex mutex;
  std::vector<InitHandler> initHandlers;
  AdMap customMap;
  bool delayedLoading = false;
  // Set by the first Initialize call; `initialized` follows later, when the worker task has run.
  bool initStarted = false;
  bool initialized = false;
  AdEventHandler handler;
  // Not null from the start, and SetOverlay puts a headless one in place of null.
  std::shared_ptr<AdOverlay> overlay = std::make_shared<HeadlessAdOverlay>();
  std::map<std::string, AdUnit> units;
  // CompleteLoad draws from this on the worker, under the mutex; it is separate from the generator
  // in AdFill.
  std::mt19937 rng{std::random_device{}()};
  // Timing read from the settings on the main thread (the settings are not shared with the worker).
  double loadSeconds = 1.0;
  double retrySeconds = 30.0;
  double rewardedSeconds = 5.0;
  double interstitialSeconds = 3.0;
  std::string ecpm = "10.00";
};

namespace {

constexpr double kImpressionDelay = 0.05;

std::unique_ptr<AdMediation>& Holder() {
  static std::unique_ptr<AdMediation> holder;
  return holder;
}

// Lower-case digits are refused. The cast matters because isdigit is undefined for a negative
// char.
bool IsAppId(const std::string& id) {
  return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F');
         });
}

// A negative time counts as missing.
double SettingSeconds(const SettingKey& key) {
  const double v = Settings::Number(key);
  // NaN fails the comparison as well, so it also takes the key's fallback text.
  return v >= 0.0 ? v : std::strtod(key.fallback, nullptr);
}

// Call with the mutex held and on the main thread: it reads the settings and writes the shared
// state.
void ReadTiming(AdMediation::State& s) {
  s.loadSeconds = SettingSeconds(setting::kAdsLoadSeconds);
  s.retrySeconds = SettingSeconds(setting::kAdsRetrySeconds);
  s.rewardedSeconds = SettingSeconds(setting::kAdsRewardedSeconds);
  s.interstitialSeconds = SettingSeconds(setting::kAdsInterstitialSeconds);
  char text[32];
  // Two decimals are always written, so 10 becomes "10.00".
  std::snprintf(text, sizeof text, "%.2f", Settings::Number(setting::kAdsEcpm));
  s.ecpm = text;
}

// Delivers one event on the worker to whichever handler is set when it runs.
void Emit(const std::shared_ptr<AdMediation::State>& state, AdEvent event, double delay = 0.0) {
  SdkRuntime::Worker().Post(delay, [state, event = std::move(event)] {
    AdEventHandler handler;
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      // Copied under the lock and called after it is released, so a handler can call back into
      // AdMediation without deadlocking on the mutex.
      handler = state->handler;
    }
    if (handler) handler(event);
  });
}

AdEvent MakeEvent(AdFormat format, AdEventType type, const std::string& unitId, AdMap info = {}, AdMap error = {}) {
  AdEvent e;
  e.format = format;
  e.type = type;
  e.unitId = unitId;
  e.info = std::move(info);
  e.error = std::move(error);
  return e;
}

// Completes (or retries) a load on the worker.
void CompleteLoad(const std::shared_ptr<AdMediation::State>& state, const std::string& unitId) {
  AdEvent event;
  double retry = 0.0;
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    AdUnit& unit = state->units[unitId];
    unit.loading = false;
    // Failing here clears `loading` and plans no retry, so the unit waits for a new load request.
    if (!state->initialized) {
      event = MakeEvent(unit.format, AdEventType::LoadFailed, unitId, {},
                        {{"code", "-3"}, {"message", "sdk not initialised"}});
    } else if (std::uniform_real_distribution<double>(0.0, 1.0)(state->rng) < unit.fillProbability) {
      // The draw lies in [0, 1), so a probability of 1 always gets here and 0 never does.
      unit.ready = true;
      event = MakeEvent(unit.format, AdEventType::Loaded, unitId,
                        {{"unit_id", unitId}, {"network", "house"}, {"format", AdFormatName(unit.format)}});
    } else {
      event = MakeEvent(unit.format, AdEventType::LoadFailed, unitId, {}, {{"code", "204"}, {"message", "no fill"}});
      // A waiting retry still counts as the same load, so a request made meanwhile does not start
      // a second chain of tasks.
      unit.loading = true;
      retry = state->retrySeconds;
    }
  }
  Emit(state, event);
  // Each unfilled try reports its own LoadFailed before the next one is scheduled.
  if (retry > 0.0) SdkRuntime::Worker().Post(retry, [state, unitId] { CompleteLoad(state, unitId); });
}

void StartLoad(const std::shared_ptr<AdMediation::State>& state, AdFormat format, const std::string& unitId) {
  if (unitId.empty()) {
    Log::Error(std::string("ads: a ") + AdFormatName(format) + " load without a unit id");
    Emit(state, MakeEvent(format, AdEventType::LoadFailed, unitId, {}, {{"code", "-1"}, {"message", "empty unit id"}}));
    return;
  }
  // Read here on the caller's thread and stored in the unit, because the worker must not read the
  // settings.
  const double probability = AdFill::Probability();
  double delay = 0.0;
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    ReadTiming(*state);
    AdUnit& unit = state->units[unitId];
    unit.format = format;
    unit.fillProbability = probability;
    // The timing and probability above are refreshed even when the request is turned away, so a
    // load already waiting uses the new odds.
    if (unit.loading || unit.ready || unit.showing) return;  // one advert per unit at a time
    unit.loading = true;
    delay = state->loadSeconds;
  }
  SdkRuntime::Worker().Post(delay, [state, unitId] { CompleteLoad(state, unitId); });
}

// Needs a ready unit of the same format and no other full-screen advert on screen; otherwise the
// only result is a ShowFailed event. With a countdown of 5 seconds, a rewarded show gives
// Impression at 0.05 and Reward at 5, unless it is closed before that.
void ShowFullScreen(const std::shared_ptr<AdMediation::State>& state, AdFormat format, const std::string& unitId) {
  std::shared_ptr<AdOverlay> overlay;
  double seconds = 0.0;
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    ReadTiming(*state);
    auto it = state->units.find(unitId);
    // Looks at all units, not just this one, since two full-screen adverts cannot share the
    // screen. A visible banner does not count.
    const bool anyShowing = std::any_of(state->units.begin(), state->units.end(), [](const auto& u) {
      return u.second.showing && u.second.format != AdFormat::Banner;
    });
    if (it == state->units.end() || it->second.format != format || !it->second.ready || anyShowing) {
      Emit(state, MakeEvent(format, AdEventType::ShowFailed, unitId, {{"unit_id", unitId}},
                            {{"code", "-2"}, {"message", "ad not ready"}}));
      return;
    }
    AdUnit& unit = it->second;
    unit.ready = false;
    unit.showing = true;
    // Renewed now for the load that CloseOverlay starts by itself, without passing through
    // StartLoad.
    unit.fillProbability = AdFill::Probability();
    seconds = format == AdFormat::Rewarded ? state->rewardedSeconds : state->interstitialSeconds;
    Emit(state, MakeEvent(format, AdEventType::Impression, unitId, {{"ecpm", state->ecpm}, {"unit_id", unitId}}),
         kImpressionDelay);
    if (format == AdFormat::Rewarded) {
      // The flag and the task handle are both set under the mutex, which the task also takes, so
      // the countdown cannot see one without the other.
      unit.rewardDue = true;
      unit.rewardTask = SdkRuntime::Worker().Post(seconds, [state, unitId] {
        bool give = false;
        {
          std::lock_guard<std::mutex> inner(state->mutex);
          AdUnit& u = state->units[unitId];
          // Pays only if the advert is still open and the reward was not withdrawn. Clearing the
          // flag next makes sure it is paid once at most.
          give = u.showing && u.rewardDue;
          u.rewardDue = false;
        }
        if (give) Emit(state, MakeEvent(AdFormat::Rewarded, AdEventType::Reward, unitId, {{"unit_id", unitId}}));
      });
    }
    overlay = state->overlay;
  }
  // The local shared_ptr keeps the overlay alive even if SetOverlay replaces it during the call.
  if (overlay) overlay->Open(format, seconds);
}

}  // namespace

AdMediation::AdMediation() : state_(std::make_shared<State>()) {}

AdMediation& AdMediation::Instance() {
  if (!Holder()) Holder().reset(new AdMediation());
  return *Holder();
}

// Tasks already posted finish against the old State and its handler. References obtained from
// Instance before this call are no longer valid.
void AdMediation::Reset() { Holder().reset(new AdMediation()); }

void AdMediation::AddInitHandler(const InitHandler& handler) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->initHandlers.push_back(handler);
}

// Removes one registration, the latest: taking A out of [A, B, A] leaves [A, B]. An unknown
// handler changes nothing.
void AdMediation::RemoveInitHandler(const InitHandler& handler) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  auto& list = state_->initHandlers;
  auto it = std::find(list.rbegin(), list.rend(), handler);
  // A reverse iterator's base() points one element past it, so it is advanced first to erase the
  // element found.
  if (it != list.rend()) list.erase(std::next(it).base());
}

void AdMediation::SetCustomMap(const AdMap& map) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->customMap = map;
}

void AdMediation::SetDelayedLoading(bool enabled) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->delayedLoading = enabled;
}

// Only the first call counts, even when its id is malformed; the handlers are then told false and
// loads keep failing.
void AdMediation::Initialize(const std::string& appId) {
  const double delay = SettingSeconds(setting::kAdsInitSeconds);
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->initStarted) return;
    state_->initStarted = true;
  }
  const bool ok = IsAppId(appId);
  if (!ok) Log::Error("ads: the application id is not 32 upper-case hexadecimal digits");
  auto state = state_;
  SdkRuntime::Worker().Post(delay, [state, ok] {
    std::vector<InitHandler> handlers;
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      state->initialized = ok;
      // The list is copied when the delay is over, so handlers added after Initialize but before
      // then are still called. They run outside the lock and may add or remove handlers.
      handlers = state->initHandlers;
    }
    for (const auto& h : handlers) h(ok);
  });
}

bool AdMediation::IsInitialized() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->initialized;
}

void AdMediation::SetEventHandler(AdEventHandler handler) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->handler = std::move(handler);
}

void AdMediation::SetOverlay(std::shared_ptr<AdOverlay> overlay) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->overlay = overlay ? std::move(overlay) : std::make_shared<HeadlessAdOverlay>();
}

void AdMediation::LoadRewarded(const std::string& unitId, const RewardedLoadOptions&) {
  StartLoad(state_, AdFormat::Rewarded, unitId);
}

void AdMediation::LoadInterstitial(const std::string& unitId, const AdMap&, const AdMap&) {
  StartLoad(state_, AdFormat::Interstitial, unitId);
}

void AdMediation::LoadBanner(const std::string& unitId, const std::string&, const BannerLoadOptions&) {
  StartLoad(state_, AdFormat::Banner, unitId);
}

// The caller holds the mutex. The format must match too, so a ready rewarded unit does not count
// as a ready banner.
static bool UnitReady(const AdMediation::State& s, const std::string& unitId, AdFormat format) {
  auto it = s.units.find(unitId);
  return it != s.units.end() && it->second.format == format && it->second.ready;
}

bool AdMediation::IsRewardedReady(const std::string& unitId) const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return UnitReady(*state_, unitId, AdFormat::Rewarded);
}

bool AdMediation::IsInterstitialReady(const std::string& unitId) const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return UnitReady(*state_, unitId, AdFormat::Interstitial);
}

bool AdMediation::IsBannerReady(const std::string& unitId) const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return UnitReady(*state_, unitId, AdFormat::Banner);
}

void AdMediation::ShowRewarded(const std::string& unitId, const std::string&) {
  ShowFullScreen(state_, AdFormat::Rewarded, unitId);
}

void AdMediation::ShowInterstitial(const std::string& unitId, const std::string&) {
  ShowFullScreen(state_, AdFormat::Interstitial, unitId);
}

void AdMediation::ShowBanner(const std::string& unitId, const std::string&) { DisplayBannerAgain(unitId); }

// Unlike a full-screen show, this leaves `ready` set, so a hidden banner can be shown again
// without another load. A banner that is not ready is ignored without an event.
void AdMediation::DisplayBannerAgain(const std::string& unitId) {
  std::shared_ptr<AdOverlay> overlay;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (!UnitReady(*state_, unitId, AdFormat::Banner)) return;
    AdUnit& unit = state_->units[unitId];
    // An already visible banner gives no second Impression.
    if (unit.showing) return;
    unit.showing = true;
    overlay = state_->overlay;
    Emit(state_,
         MakeEvent(AdFormat::Banner, AdEventType::Impression, unitId, {{"ecpm", state_->ecpm}, {"unit_id", unitId}}),
         kImpressionDelay);
  }
  if (overlay) overlay->Open(AdFormat::Banner, 0.0);
}

// Sends no Closed event and starts no load; the banner stays ready for DisplayBannerAgain.
void AdMediation::HideBanner(const std::string& unitId) {
  std::shared_ptr<AdOverlay> overlay;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    auto it = state_->units.find(unitId);
    if (it == state_->units.end() || it->second.format != AdFormat::Banner || !it->second.showing) return;
    it->second.showing = false;
    overlay = state_->overlay;
  }
  if (overlay) overlay->Close(AdFormat::Banner);
}

bool AdMediation::IsBannerVisible(const std::string& unitId) const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  auto it = state_->units.find(unitId);
  return it != state_->units.end() && it->second.format == AdFormat::Banner && it->second.showing;
}

// Ends the full-screen advert of this format and starts the unit's next load. Returns false for
// banners, which HideBanner handles, and when nothing of the format is showing.
bool AdMediation::CloseOverlay(AdFormat format) {
  if (format == AdFormat::Banner) return false;
  std::shared_ptr<AdOverlay> overlay;
  std::string unitId;
  double reload = 0.0;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // ShowFullScreen lets one full-screen advert through at a time, so the first match is enough.
    auto it = std::find_if(state_->units.begin(), state_->units.end(),
                           [format](const auto& u) { return u.second.format == format && u.second.showing; });
    if (it == state_->units.end()) return false;
    AdUnit& unit = it->second;
    unitId = it->first;
    unit.showing = false;
    if (unit.rewardDue) {
      unit.rewardDue = false;  // closed early: the countdown never pays out
      // Cancelling alone would not cover a task that has already started and is waiting for the
      // mutex; the cleared flag makes that one pay nothing.
      SdkRuntime::Worker().Cancel(unit.rewardTask);
    }
    Emit(state_, MakeEvent(format, AdEventType::Closed, unitId, {{"unit_id", unitId}}));
    // Set before the lock is released, so a StartLoad arriving before the Post below cannot begin
    // a second load.
    unit.loading = true;
    reload = state_->loadSeconds;
    overlay = state_->overlay;
  }
  // The task captures this copy instead of `this`, because Reset may destroy the object before the
  // delay is over.
  auto state = state_;
  SdkRuntime::Worker().Post(reload, [state, unitId] { CompleteLoad(state, unitId); });
  if (overlay) overlay->Close(format);
  return true;
}

bool AdMediation::IsShowing(AdFormat format) const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return std::any_of(state_->units.begin(), state_->units.end(),
                     [format](const auto& u) { return u.second.format == format && u.second.showing; });
}

// Goes straight to the event handler through the worker; the unit states are not changed.
void AdMediation::InjectEvent(const AdEvent& event) { Emit(state_, event); }

}  // namespace engine
