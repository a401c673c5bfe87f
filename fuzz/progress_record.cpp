// Any text as the progress record: refused with a reason, or read; what is read is written, and the written text
// must read back to the same record (the same text again).
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/core/JsonDataTool.h"
#include "game/progress/UserData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pawbeat::UserData record;
  std::string error;
  if (!pawbeat::JsonDataTool::Parse(fuzzing::Text(data, size), record, error)) return 0;
  const auto written = pawbeat::JsonDataTool::Serialise(record);
  FUZZ_CHECK(written.has_value());
  pawbeat::UserData again;
  if (!pawbeat::JsonDataTool::Parse(*written, again, error)) {
    std::fprintf(stderr, "the written record does not read back: %s\n", error.c_str());
    FUZZ_CHECK(false);
  }
  FUZZ_CHECK(pawbeat::JsonDataTool::Serialise(again) == written);
  return 0;
}
