#pragma once
// The JSON report a run leaves for automation (--report FILE).

#include <nlohmann/json.hpp>
#include <string>

namespace pawbeat::app {

// Writes the report when `file` is not empty: `fields` (a run's own, when a run was played), then what the frame
// loop saw (frames, game seconds, audio output).
void WriteRunReport(const std::string& file, nlohmann::ordered_json fields);
// The report of a session without a run: only its result and the frame loop's figures.
void WriteReport(const std::string& file, const std::string& result);

}  // namespace pawbeat::app
