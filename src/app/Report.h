#pragma once
// The JSON report a run leaves for automation (--report FILE).

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace pawbeat::app {

class ScreenBot;
class UiScript;

// Writes the report when `file` is not empty: `fields` (a run's own, when a run was played), then what the frame
// loop saw (frames, game seconds, audio output).
void WriteRunReport(const std::string& file, nlohmann::ordered_json fields);
// The report of a session without a run: only its result and the frame loop's figures.
void WriteReport(const std::string& file, const std::string& result);
// The fields of a session with a script or a bot (or both): its result, the bot's run (whose own result gives way
// to a failed script's), the script's summary.
nlohmann::ordered_json ScriptReport(const std::optional<UiScript>& script, const std::optional<ScreenBot>& bot);

}  // namespace pawbeat::app
