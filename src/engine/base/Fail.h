#pragma once
// One way to fail. A failure the program survives is one error line "tag: message" (the tag names the component:
// "storage", "downloads", "csv"...) and a value that lets the caller go on; a programmer error (a state only a
// bug reaches) is PAWBEAT_ASSERT, which stops a debug build at the fault and logs one line in a release build.
//
//   if (!file) return engine::Fail("storage", "cannot open " + path);                 // false
//   if (rows.empty()) return engine::FailWith(std::nullopt, "csv", path + ": no rows");
//   PAWBEAT_ASSERT(panel != nullptr, "ui", "a panel type without its panel");
//
// Lines whose exact words the game's behaviour fixes keep them and go through engine::Log directly.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/Log.h"

namespace engine {

inline std::string Tagged(std::string_view tag, std::string_view message) {
  std::string line(tag);
  line += ": ";
  line += message;
  return line;
}

// Logs "tag: message" as an error; false, for `return Fail(...)` from a function that reports success.
inline bool Fail(std::string_view tag, std::string_view message, SourcePlace where = SourcePlace::Here()) {
  Log::Error(Tagged(tag, message), where);
  return false;
}

// Logs "tag: message" as an error and hands `result` back to return.
template <typename T>
T FailWith(T result, std::string_view tag, std::string_view message, SourcePlace where = SourcePlace::Here()) {
  Log::Error(Tagged(tag, message), where);
  return result;
}

// Logs "tag: message" as a warning: something was off and a fallback took over.
inline void Warn(std::string_view tag, std::string_view message, SourcePlace where = SourcePlace::Here()) {
  Log::Warning(Tagged(tag, message), where);
}

// After the line of a programmer error whose words are fixed: a debug build stops here, a release build goes on.
inline void StopInDebugBuild(std::string_view why, SourcePlace where = SourcePlace::Here()) {
#ifndef NDEBUG
  // Straight to stderr as well: the log may be quiet (tests) and this is the last word of the process.
  std::fprintf(stderr, "assert: %.*s (%s:%u)\n", static_cast<int>(why.size()), why.data(), where.file,
               static_cast<unsigned>(where.line));
  Log::Error(Tagged("assert", why), where);
  std::abort();
#else
  (void)why;
  (void)where;
#endif
}

// A programmer error seen: one line in every build, then a debug build stops here.
inline void AssertFailed(std::string_view tag, std::string_view message, std::string_view condition,
                         SourcePlace where = SourcePlace::Here()) {
  Log::Error(Tagged(tag, message), where);
  StopInDebugBuild(condition, where);
}

}  // namespace engine

#define PAWBEAT_ASSERT(condition, tag, message)                       \
  do {                                                                \
    if (!(condition)) engine::AssertFailed(tag, message, #condition); \
  } while (false)
