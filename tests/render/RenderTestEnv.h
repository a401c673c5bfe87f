#pragma once
#include <string>

namespace rendertest {
// Where a test writes its pictures (the test's build folder under CTest).
std::string OutputPath(const std::string& file);
}  // namespace rendertest
