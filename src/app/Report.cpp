/*
 * Builds a session's JSON fields and writes them to a file together with the frame loop's figures.
 * WriteReport goes through WriteRunReport, so both kinds of report end with the same fields, while
 * ScriptReport only builds and leaves the writing to its caller.
 */
#include "app/Report.h"

#include "app/ScreenBot.h"
#include "app/UiScript.h"
#include "engine/audio/AudioSystem.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DurableWriter.h"
#include "engine/time/Time.h"

namespace pawbeat::app {

void WriteRunReport(const std::string& file, nlohmann::ordered_json fields) {
  if (file.empty()) return;
  // Assigning by key replaces a field of the same name that the caller passed in.
  fields["frames"] = engine::Time::FrameCount();
  fields["game_seconds"] = engine::Time::GameTime();
  fields["audio"] = engine::AudioSystem::IsOpen() ? engine::AudioSystem::Backend().Name() : "none";
  // Every save of the run on the disk first, so the count is the run's own (the report itself not counted).
  engine::DurableWriter::Flush();
  fields["durable_writes"] = engine::AtomicFile::DurableWrites();
  engine::AtomicFile::Replace(file, fields.dump(2) + "\n");
}

void WriteReport(const std::string& file, const std::string& result) {
  nlohmann::ordered_json fields;
  fields["result"] = result;
  WriteRunReport(file, std::move(fields));
}

nlohmann::ordered_json ScriptReport(const std::optional<UiScript>& script, const std::optional<ScreenBot>& bot) {
  const bool failed = script && script->Failed();
  nlohmann::ordered_json report;
  report["result"] = failed ? "script_failed" : "quit";
  if (bot) {
    nlohmann::ordered_json run = bot->Report();
    // update overwrites equal keys, so the bot's result is dropped first to keep "script_failed".
    // Otherwise a result from the bot replaces "quit".
    if (failed) run.erase("result");
    report.update(run);
  }
  if (script) report["script"] = script->Summary();
  return report;
}

}  // namespace pawbeat::app
