/*
 * Gives the setting types their printable names and collects the addresses of the key constants in
 * one list, for code that walks the whole table.
 */
#include "engine/storage/SettingKeys.h"

namespace engine {

std::string_view SettingTypeName(SettingType type) {
  switch (type) {
    case SettingType::Text:
      return "text";
    case SettingType::Number:
      return "number";
    case SettingType::Flag:
      return "true/false";
    case SettingType::Fill:
      return "fill";
    case SettingType::TextTable:
      return "table of texts";
  }
  // Reached when the value matches no case, such as an enumerator added without a name here.
  return "?";
}

// A key declared in the header does not join this list by itself: it needs its own line, at the
// same place in the order.
const std::vector<const SettingKey*>& AllSettingKeys() {
  using namespace setting;
  // Built once, on the first call; the pointers stay valid because the constants have static
  // storage.
  static const std::vector<const SettingKey*> keys = {
      &kNetAllowHttp,
      &kNetCaFile,
      &kDownloadSongBase,
      &kDownloadSongKey,
      &kDownloadFileBase,
      &kDownloadFileKey,
      &kDownloadServerTimeAddress,
      &kDownloadTimeoutSeconds,
      &kDownloadPackIndex,
      &kAdsAppId,
      &kAdsRewardId,
      &kAdsBannerId,
      &kAdsInterstitialId,
      &kAdsFill,
      &kAdsInitSeconds,
      &kAdsLoadSeconds,
      &kAdsRetrySeconds,
      &kAdsRewardedSeconds,
      &kAdsInterstitialSeconds,
      &kAdsEcpm,
      &kAnalyticsDependencySeconds,
      &kAttributionAppToken,
      &kAttributionEnvironment,
      &kAttributionTokens,
      &kLinksTermsUrl,
      &kLinksPrivacyUrl,
      &kLinksStoreUrl,
      &kWindowFrameCap,
      &kUiLanguage,
  };
  return keys;
}

}  // namespace engine
