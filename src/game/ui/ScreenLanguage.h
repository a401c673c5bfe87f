#pragma once
// The language the screens show: the settings screen's choice, else the settings file's "ui.language", else the
// system's locale. Choosing one re-texts the open screens at once: keyed texts follow the tables by themselves, and
// each open screen's RefreshLanguage writes its own texts again.

#include <string>
#include <vector>

namespace pawbeat {

struct ScreenLanguage {
  // The choices the settings screen steps through, in order.
  static const std::vector<std::string>& Choices();
  // The choice in effect: the screen's, else the settings file's; "auto" when neither names one.
  static std::string Choice();
  // Loads the tables of the choice in effect. Called once at start, before the first screen opens.
  static void Apply();
  // Stores a choice of Choices() (anything else is ignored with one log line), applies it and re-texts the open
  // screens.
  static void Choose(const std::string& choice);
  // The settings row's label of a choice, as a template text ("@settings.language_auto", ...).
  static std::string Label(const std::string& choice);
};

}  // namespace pawbeat
