#pragma once
// What the advert mediation stand-in passes to the game: advert formats, the kinds of event it reports, and its
// string-keyed info and error maps (the game serialises them as JSON where it records them).

#include <functional>
#include <map>
#include <string>

namespace engine {

enum class AdFormat { Rewarded, Interstitial, Banner };

enum class AdEventType {
  Loaded,
  LoadFailed,  // error map
  Impression,  // info map with "ecpm"
  ShowFailed,  // info and error maps
  Clicked,
  Closed,
  Reward,       // rewarded videos only
  LayerFailed,  // one waterfall layer failed: info and error maps
};

using AdMap = std::map<std::string, std::string>;

struct AdEvent {
  AdFormat format = AdFormat::Rewarded;
  AdEventType type = AdEventType::Loaded;
  std::string unitId;
  AdMap info;
  AdMap error;
};

// Receives every advert event. Called on the SDK's worker thread: it may only record the event for the main thread.
using AdEventHandler = std::function<void(const AdEvent&)>;

// Extra settings of a rewarded load.
struct RewardedLoadOptions {
  AdMap customMap;
  AdMap localParameters;
  std::string userId;
  std::string customData;
};

enum class BannerPosition { BottomCenter, TopCenter };

struct BannerLoadOptions {
  BannerPosition position = BannerPosition::BottomCenter;
  int x = 0;
  int y = 0;
  int width = 320;
  int height = 50;
  bool autoShow = false;
  AdMap customMap;
  AdMap localParameters;
};

const char* AdFormatName(AdFormat format);
const char* AdEventTypeName(AdEventType type);
// {"a":"1"} style JSON text of a map.
std::string AdMapJson(const AdMap& map);

}  // namespace engine
