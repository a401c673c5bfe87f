#include "app/Report.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/storage/AtomicFile.h"
#include "engine/time/Time.h"

namespace pawbeat::app {

void WriteReport(const std::string& file, const std::string& result) {
  if (file.empty()) return;
  nlohmann::ordered_json report;
  report["result"] = result;
  report["frames"] = engine::Time::FrameCount();
  report["game_seconds"] = engine::Time::GameTime();
  report["audio"] = engine::AudioSystem::IsOpen() ? engine::AudioSystem::Backend().Name() : "none";
  engine::AtomicFile::Replace(file, report.dump(2) + "\n");
}

}  // namespace pawbeat::app
