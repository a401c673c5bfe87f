// Any bytes as prefs.json: read or set aside as broken, then a save and a second start, never a crash.
#include "engine/storage/Preferences.h"

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/storage/AtomicFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = (fuzzing::Scratch() / "prefs.json").string();
  engine::AtomicFile::Replace(file, fuzzing::Text(data, size));
  engine::Preferences::Reset();
  engine::Preferences::Open(file);
  const int count = engine::Preferences::GetInt("count", 0);
  engine::Preferences::GetString("nu_open");
  engine::Preferences::SetInt("count", count == 7 ? 8 : 7);
  const int saved = engine::Preferences::GetInt("count");
  engine::Preferences::Reset();
  engine::Preferences::Open(file);
  FUZZ_CHECK(engine::Preferences::GetInt("count") == saved);
  engine::Preferences::Reset();
  return 0;
}
