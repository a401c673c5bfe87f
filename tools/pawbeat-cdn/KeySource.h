#pragma once
// Where pawbeat-cdn's signing keys come from: a key file, else an environment variable. Never the command line,
// where any user of the machine could read it in the process list.

#include <string>

namespace pawbeat::cdn {

// The first line of `keyFile` without surrounding white space when `keyFile` is given, else the value of the
// environment variable `variable` (empty when unset). Logs one line when a named file cannot be read.
std::string LoadKey(const std::string& keyFile, const char* variable);

}  // namespace pawbeat::cdn
