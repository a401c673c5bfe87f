/*
 * Turns advert enums and string maps into text: fixed names for formats and events, and one-line
 * JSON for maps.
 */
#include "engine/sdk/AdTypes.h"

#include <nlohmann/json.hpp>

namespace engine {

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Banner:
      return "banner";
  }
  // Reached only by a value outside the enumerators, such as a bad cast.
  return "unknown";
}

const char* AdEventTypeName(AdEventType type) {
  switch (type) {
    case AdEventType::Loaded:
      return "loaded";
    case AdEventType::LoadFailed:
      return "load_failed";
    case AdEventType::Impression:
      return "impression";
    case AdEventType::ShowFailed:
      return "show_failed";
    case AdEventType::Clicked:
      return "clicked";
    case AdEventType::Closed:
      return "closed";
    case AdEventType::Reward:
      return "reward";
    case AdEventType::LayerFailed:
      return "layer_failed";
  }
  return "unknown";
}

std::string AdMapJson(const AdMap& map) {
  // Starting from an object makes an empty map give {} rather than null.
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [key, value] : map) json[key] = value;
  // Invalid UTF-8 is replaced in the output; the default handler would throw.
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
