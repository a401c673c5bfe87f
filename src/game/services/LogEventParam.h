#pragma once
// One event for the event-logging SDK: a name and one parameter whose value travels as text with its type
// (0 text, 1 64-bit integer, 2 32-bit integer; in a parameter list 2 means a floating-point value).

#include <string>

namespace pawbeat {

struct LogEventParam {
  std::string evenetName;
  std::string paramName;
  std::string paramValue;
  int type = 0;

  LogEventParam() = default;
  // The event name stays empty; the caller sets it.
  LogEventParam(std::string name, std::string value, int type_)
      : paramName(std::move(name)), paramValue(std::move(value)), type(type_) {}
};

}  // namespace pawbeat
