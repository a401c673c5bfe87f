/*
 * Declares the settings as compile-time constants that pair a dotted name with a type, a default
 * in JSON text and a description. Settings looks the name up in the loaded values and parses the
 * default when the value is absent or has another JSON type. Keys are passed by reference and
 * listed by address in AllSettingKeys, so readers and the table share the same objects. The type
 * field describes the key: it is the getter a caller picks that decides which JSON type is
 * accepted.
 */
#pragma once
// Every settings key the programs read, with its type, built-in default and meaning: code reads settings only
// through these (Settings::Text(key) and friends), and docs/settings.md shows the same table; a test compares
// the two, the packaged settings file and the sample config against it.

#include <string_view>
#include <vector>

namespace engine {

// A new enumerator needs a case in SettingTypeName, which otherwise returns "?" for it.
enum class SettingType {
  Text,
  Number,
  Flag,
  // Covers two JSON types: "always" is a string, 0.5 a number. Settings::Text passes over the
  // number and Settings::Number over the string, so a reader of both can take the raw JSON from
  // Settings::Value, which gives null, not the default, when the key is absent.
  Fill,       // "always", "never" or a probability between 0 and 1
  // Settings::TableText reads one entry at a time; an entry that is missing or not a string comes
  // back as an empty text.
  TextTable,  // an object of texts, one per entry name
};

// The members point at string literals, which live as long as the program, so a key owns nothing
// and can be constexpr.
struct SettingKey {
  // Each dot goes one object deeper: "download.songBase" is looked up as /download/songBase, the
  // member songBase of the object download.
  const char* name;  // dotted path into the settings ("download.songBase")
  SettingType type;
  // Parsed as JSON when a getter needs it, so a text carries its own quotes inside the C++
  // literal, while 30, false and {} stand bare.
  const char* fallback;  // JSON text of the value used when no settings file gives one
  const char* meaning;
};

// The view points at a string literal, so the caller may keep it.
std::string_view SettingTypeName(SettingType type);

namespace setting {

// `inline` gives the constant one address in the whole program, so the pointer in AllSettingKeys
// is the very object a caller passes. A quoted "true" in a settings file is a string, not a
// boolean, so Settings::Flag gives the default false for it.
inline constexpr SettingKey kNetAllowHttp{"net.allowHttp", SettingType::Flag, "false",
                                          "Downloads may use plain http:// addresses too (local test servers)."};
// The raw literal holds two characters, a pair of quotes, which is the JSON text of an empty
// string. A literal with no characters at all would not parse as JSON.
inline constexpr SettingKey kNetCaFile{"net.caFile", SettingType::Text, R"("")",
                                       "A PEM file of certificate authorities trusted beside the system's, for a "
                                       "private song server."};
inline constexpr SettingKey kDownloadSongBase{"download.songBase", SettingType::Text, R"("")",
                                              "The song server, \"https://host/\"; empty: no downloads, packaged and "
                                              "cached songs only."};
inline constexpr SettingKey kDownloadSongKey{"download.songKey", SettingType::Text, R"("")",
                                             "The key that signs song addresses on the song server."};
inline constexpr SettingKey kDownloadFileBase{"download.fileBase", SettingType::Text, R"("")",
                                              "The file server (song-pack indexes and other remote files), "
                                              "\"https://host/\"."};
inline constexpr SettingKey kDownloadFileKey{"download.fileKey", SettingType::Text, R"("")",
                                             "The key that signs file addresses on the file server."};
inline constexpr SettingKey kDownloadServerTimeAddress{"download.serverTimeAddress", SettingType::Text, R"("")",
                                                       "Where the server time is asked; empty: on the song server."};
// An unquoted 45 or 2.5 in a settings file is taken; a quoted "45" is a string, so
// Settings::Number gives 30.
inline constexpr SettingKey kDownloadTimeoutSeconds{"download.timeoutSeconds", SettingType::Number, "30",
                                                    "Seconds a download may take before it fails."};
inline constexpr SettingKey kDownloadPackIndex{"download.packIndex", SettingType::Text, R"("")",
                                               "Path of the song-pack index on the file server; empty: no packs."};
inline constexpr SettingKey kAdsAppId{"ads.appId", SettingType::Text, R"("")",
                                      "The advert service's app id (32 hexadecimal digits)."};
inline constexpr SettingKey kAdsRewardId{"ads.rewardId", SettingType::Text, R"("")", "The rewarded-video unit."};
inline constexpr SettingKey kAdsBannerId{"ads.bannerId", SettingType::Text, R"("")", "The banner unit."};
inline constexpr SettingKey kAdsInterstitialId{"ads.interstitialId", SettingType::Text, R"("")",
                                               "The interstitial unit."};
// The inner quotes make the default a JSON string; a probability in a settings file is written
// bare, as 0.5.
inline constexpr SettingKey kAdsFill{"ads.fill", SettingType::Fill, R"("always")",
                                     "Whether the advert stand-in has an advert to show: \"always\", \"never\" or a "
                                     "probability (--ads ready or none sets it for one run)."};
// Settings::Number checks the type but no range, so a zero or negative number of seconds reaches
// the caller as written.
inline constexpr SettingKey kAdsInitSeconds{"ads.initSeconds", SettingType::Number, "0.2",
                                            "Seconds until the advert service reports it started."};
inline constexpr SettingKey kAdsLoadSeconds{"ads.loadSeconds", SettingType::Number, "1",
                                            "Seconds an advert takes to load."};
inline constexpr SettingKey kAdsRetrySeconds{"ads.retrySeconds", SettingType::Number, "30",
                                             "Seconds before a unit that got no advert tries again."};
inline constexpr SettingKey kAdsRewardedSeconds{"ads.rewardedSeconds", SettingType::Number, "5",
                                                "Seconds of rewarded video before the reward is earned."};
inline constexpr SettingKey kAdsInterstitialSeconds{"ads.interstitialSeconds", SettingType::Number, "3",
                                                    "Seconds an interstitial lasts."};
inline constexpr SettingKey kAdsEcpm{"ads.ecpm", SettingType::Number, "10",
                                     "Revenue per thousand impressions the advert events report."};
inline constexpr SettingKey kAnalyticsDependencySeconds{"analytics.dependencySeconds", SettingType::Number, "0.1",
                                                        "Seconds the event-logging service takes to check its "
                                                        "dependencies at start."};
inline constexpr SettingKey kAttributionAppToken{"attribution.appToken", SettingType::Text, R"("")",
                                                 "The attribution service's app token."};
// Without the inner quotes the default would not parse, and Settings::Text would return an empty
// string instead of production.
inline constexpr SettingKey kAttributionEnvironment{"attribution.environment", SettingType::Text, R"("production")",
                                                    "The attribution service's environment: \"sandbox\" or "
                                                    "\"production\"."};
// The user's table is merged into the packaged one entry by entry, so a file that names one
// milestone leaves the other tokens in place.
inline constexpr SettingKey kAttributionTokens{"attribution.tokens", SettingType::TextTable, "{}",
                                               "The attribution event token of each milestone, by milestone name "
                                               "(\"vl_open_day_2\", \"vl_play_song_3\", ...)."};
inline constexpr SettingKey kLinksTermsUrl{"links.termsUrl", SettingType::Text, R"("")",
                                           "The https page the settings screen's terms button opens."};
inline constexpr SettingKey kLinksPrivacyUrl{"links.privacyUrl", SettingType::Text, R"("")",
                                             "The https page the settings screen's privacy button opens."};
inline constexpr SettingKey kLinksStoreUrl{"links.storeUrl", SettingType::Text, R"("")",
                                           "The https store page five stars on the rating screen open; empty: a "
                                           "thank-you instead."};

// Settings::Text passes over a bare 120 and returns "display"; a reader that accepts numbers has
// to ask for them through Settings::Number or Settings::Value.
inline constexpr SettingKey kWindowFrameCap{"window.frameCap", SettingType::Text, R"("display")",
                                            "Frames a second the window draws at most when the display does not pace "
                                            "it (no vsync): \"60\", \"120\", \"144\" (or those numbers), "
                                            "\"uncapped\", or \"display\": the display's refresh rate, 60 when "
                                            "unknown."};
// Settings::Text returns the word auto as it stands; turning it into a language is left to the
// caller.
inline constexpr SettingKey kUiLanguage{"ui.language", SettingType::Text, R"("auto")",
                                        "The language of the screens: \"en\", \"zh-Hans\" or \"auto\": the "
                                        "system's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG; zh... is Chinese). A choice "
                                        "made in the settings screen wins over it."};
}  // namespace setting

// Every key above, in the order of docs/settings.md.
const std::vector<const SettingKey*>& AllSettingKeys();

}  // namespace engine
