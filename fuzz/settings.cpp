// Any bytes as the user's config.json over the packaged defaults: merged or refused, then read as the game reads it.
#include "engine/storage/Settings.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "engine/storage/AtomicFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built once and shared by every input; only the user file changes between runs.
  static const nlohmann::json defaults = {
      {"download", {{"songBase", "https://songs.example/"}, {"timeoutSeconds", 30}}},
      {"net", {{"allowHttp", false}}},
      {"ads", {{"fill", "always"}, {"loadSeconds", 1.5}}}};
  const std::string file = (fuzzing::Scratch() / "config.json").string();
  engine::AtomicFile::Replace(file, fuzzing::Text(data, size));
  // Load comes after Replace because it is given that file's path, so the input has to be on disk
  // first.
  engine::Settings::Load(defaults, file);
  engine::Settings::GetString("download.songBase");
  engine::Settings::GetNumber("download.timeoutSeconds", 30.0);
  engine::Settings::GetBool("net.allowHttp", false);
  engine::Settings::GetString("ads.fill");
  // The defaults have no "links" group, so this key can only come from the input.
  engine::Settings::Has("links.termsUrl");
  // Settings are process-wide, so they are dropped here to keep one input's values out of the
  // next.
  engine::Settings::Reset();
  return 0;
}
