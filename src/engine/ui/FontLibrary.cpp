// Fonts by name: registered files or the packaged "Font/<name>", each backed by the default font's faces for the
// characters it lacks. The same on the desktop and the page; only Font itself differs.
#include <filesystem>
#include <map>
#include <set>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/ui/Font.h"

namespace engine {

namespace {

struct LibraryState {
  std::map<std::string, std::shared_ptr<Font>> open;
  std::map<std::string, std::vector<std::string>> registered;
  std::set<std::string> reported;
  bool defaultTried = false;
  std::shared_ptr<Font> defaultFont;
};

LibraryState& State() {
  // Never destroyed: it holds textures, whose release must not run after the renderer's statics are gone.
  static LibraryState& state = *new LibraryState();
  return state;
}

// A packaged font file "Font/<name>" with any of the usual extensions, or "".
std::string PackagedFontFile(const std::string& name) {
  const std::string base = Resources::Root() + "/Font/" + name;
  for (const char* ext : {"", ".ttf", ".otf", ".ttc"}) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(base + ext, ec)) return base + ext;
  }
  return "";
}

}  // namespace

void FontLibrary::Register(const std::string& name, const std::vector<std::string>& files) {
  State().registered[name] = files;
  State().open.erase(name);
  if (name == "Default") {
    State().defaultTried = false;
    State().defaultFont.reset();
  }
}

void FontLibrary::Reset() { State() = LibraryState{}; }

std::shared_ptr<Font> FontLibrary::Default() {
  LibraryState& state = State();
  if (state.defaultTried) return state.defaultFont;
  state.defaultTried = true;
  std::vector<std::string> files;
  if (auto it = state.registered.find("Default"); it != state.registered.end()) {
    files = it->second;
  } else {
    // Simplified Chinese face of the collection first: the game's own texts are Chinese and English.
    if (std::string noto = PackagedFontFile("NotoSansCJK-Regular"); !noto.empty()) files.push_back(noto + "#2");
    if (std::string dejavu = PackagedFontFile("DejaVuSans"); !dejavu.empty()) files.push_back(dejavu);
  }
  state.defaultFont = Font::Open("Default", files);
  if (state.defaultFont == nullptr) Log::Error("Font not found: Default (Font/NotoSansCJK-Regular, Font/DejaVuSans)");
  return state.defaultFont;
}

std::shared_ptr<Font> FontLibrary::Get(const std::string& name) {
  if (name.empty() || name == "Default" || name == "Arial.ttf") return Default();
  LibraryState& state = State();
  if (auto it = state.open.find(name); it != state.open.end()) return it->second;
  std::vector<std::string> files;
  if (auto it = state.registered.find(name); it != state.registered.end()) {
    files = it->second;
  } else {
    // "Font/X" and "X" name the same packaged file.
    const std::string bare = name.rfind("Font/", 0) == 0 ? name.substr(5) : name;
    if (std::string file = PackagedFontFile(bare); !file.empty()) files.push_back(file);
  }
  std::shared_ptr<Font> font;
  if (!files.empty()) {
    // A bold font's Chinese from the bold face; then the default font's faces, behind every font for the
    // characters it lacks.
    if (std::string bold = PackagedFontFile("NotoSansCJK-Bold"); !bold.empty() && Font::IsBoldFile(files.front())) {
      files.push_back(bold + "#2");
    }
    if (Default() != nullptr) {
      const auto& defaults =
          state.registered.count("Default") ? state.registered["Default"] : std::vector<std::string>{};
      files.insert(files.end(), defaults.begin(), defaults.end());
      if (defaults.empty()) {
        if (std::string noto = PackagedFontFile("NotoSansCJK-Regular"); !noto.empty()) files.push_back(noto + "#2");
        if (std::string dejavu = PackagedFontFile("DejaVuSans"); !dejavu.empty()) files.push_back(dejavu);
      }
    }
    font = Font::Open(name, files);
  }
  if (font == nullptr) {
    if (state.reported.insert(name).second) Log::Error("Font not found: " + name);
    font = Default();
  }
  state.open[name] = font;
  return font;
}

}  // namespace engine
