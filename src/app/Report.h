#pragma once
// The JSON report a run leaves for automation (--report FILE).

#include <string>

namespace pawbeat::app {

// Writes the report when `file` is not empty: the result and what the frame loop saw.
void WriteReport(const std::string& file, const std::string& result);

}  // namespace pawbeat::app
