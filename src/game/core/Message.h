#pragma once
// A message of the bus: its name and, in the type, what it carries. MessageNames.h declares every one; the bus
// takes these so a listener or broadcast of another payload is a compile error, not a log line at run time.

#include <string_view>

namespace pawbeat {

template <typename... Payload>
struct Message {
  std::string_view name;
};

}  // namespace pawbeat
