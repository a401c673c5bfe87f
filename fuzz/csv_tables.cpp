// Any text as each of the game's tables: every line is read or refused with its line, never a crash.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/config/ADConfig.h"
#include "game/config/ColorList.h"
#include "game/config/ColorParse.h"
#include "game/config/CsvDataTools.h"
#include "game/config/DailyList.h"
#include "game/config/PlayerInfo.h"
#include "game/config/SceneInfo.h"
#include "game/config/SongConfig.h"
#include "game/config/SongList.h"

namespace {

template <typename T>
void Parse(const std::string& text) {
  // The table is dropped because its content is not judged; the target only shows that parsing
  // returns.
  auto table = pawbeat::CsvDataTools::ParseCsvData<T>(text, "CSV/fuzz");
  (void)table;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::QuietLog();
  return 0;
}

// One input goes through all seven row types, so a text that is well formed for one table also
// tests the others with the wrong columns.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzzing::Text(data, size);
  Parse<pawbeat::SongList>(text);
  Parse<pawbeat::SceneInfo>(text);
  Parse<pawbeat::ColorList>(text);
  Parse<pawbeat::PlayerInfo>(text);
  Parse<pawbeat::DailyList>(text);
  Parse<pawbeat::ADConfig>(text);
  Parse<pawbeat::SongConfig>(text);
  const auto colour = pawbeat::ParseHtmlColor(text);
  // No colour is a valid answer for most texts. Comparisons with NaN are false, so a NaN red or
  // alpha stops the run as well.
  if (colour) FUZZ_CHECK(colour->r >= 0.0f && colour->r <= 1.0f && colour->a >= 0.0f && colour->a <= 1.0f);
  return 0;
}
