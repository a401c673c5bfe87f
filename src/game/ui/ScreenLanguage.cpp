/*
 * Finds the screen language from the player's choice, else the configured one, else "auto", and
 * sets it on engine::Strings. Choose stores a new choice, applies it by the same path and then
 * tells the panel manager.
 */
#include "game/ui/ScreenLanguage.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/storage/Settings.h"
#include "game/progress/PlayerSettings.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat {
namespace {

bool IsChoice(const std::string& choice) {
  const auto& choices = ScreenLanguage::Choices();
  return std::find(choices.begin(), choices.end(), choice) != choices.end();
}

}  // namespace

const std::vector<std::string>& ScreenLanguage::Choices() {
  // IsChoice accepts just these texts; one added here also needs a case in Label, which otherwise
  // gives the auto label.
  static const std::vector<std::string> choices{"auto", std::string(engine::Strings::kEnglish),
                                                std::string(engine::Strings::kChinese)};
  return choices;
}

std::string ScreenLanguage::Choice() {
  const std::string chosen = PlayerSettings::LanguageChoice();
  if (IsChoice(chosen)) return chosen;
  // An empty choice falls through to the configured language without an error line.
  if (!chosen.empty()) {
    engine::Log::Error("settings: \"language\" is not auto, en or zh-Hans; using the settings file's");
  }
  const std::string configured = engine::Settings::Text(engine::setting::kUiLanguage);
  return configured.empty() ? "auto" : configured;
}

void ScreenLanguage::Apply() {
  const std::string language = engine::Strings::ResolveChoice(Choice());
  if (language != engine::Strings::Language()) engine::Strings::SetLanguage(language);
}

void ScreenLanguage::Choose(const std::string& choice) {
  if (!IsChoice(choice)) {
    engine::Log::Error("settings: no language \"" + engine::QuoteForLog(choice, 40) + "\"");
    return;
  }
  // Stored before Apply, which reads the choice back through Choice and would otherwise still
  // apply the previous one.
  PlayerSettings::SetLanguageChoice(choice);
  Apply();
  // Comes after Apply, so that screens fetching their texts again get the new language.
  if (UIPanelManager::HasInstance()) UIPanelManager::Instance()->RefreshLanguage();
}

std::string ScreenLanguage::Label(const std::string& choice) {
  if (choice == engine::Strings::kEnglish) return "@settings.language_en";
  if (choice == engine::Strings::kChinese) return "@settings.language_zh";
  return "@settings.language_auto";
}

}  // namespace pawbeat
