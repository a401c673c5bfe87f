#pragma once
// One logger for the whole program. Log lines are behaviour: tests capture them through a sink and assert on the
// exact text. spdlog writes them to stderr underneath, and to a rotating log file once one is opened; the whole
// logger can be switched off (the entry component's log switch).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/SourcePlace.h"

namespace engine {

// Info: what happened. Warning: something was off and a fallback took over, nothing is lost. Error: something
// the player or a developer must know failed.
enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;  // the line as tests and the log file read it; never carries the source position
};

class Log {
 public:
  // Debug builds write the caller's file and line after the text on stderr and in the log file, so a line leads
  // to its code; the text itself (what sinks and tests see) is the same in every build.
  static void Info(std::string_view text, SourcePlace where = SourcePlace::Here());
  static void Warning(std::string_view text, SourcePlace where = SourcePlace::Here());
  static void Error(std::string_view text, SourcePlace where = SourcePlace::Here());

  // When disabled nothing is written or captured.
  static void SetEnabled(bool enabled);
  static bool IsEnabled();

  // Echo to stderr (on by default); tests turn it off to keep their output readable.
  static void SetEcho(bool echo);

  // Also writes every line to `path` (folders created), rotated at `maxBytes` with `keptFiles` older files
  // (path.1, path.2, ...). False, with one line on stderr, when it cannot be opened.
  static bool OpenFile(const std::string& path, std::size_t maxBytes = 1024 * 1024, std::size_t keptFiles = 3);
  static void CloseFile();

  // Drops error lines that mention `text` from now on: a problem already told once (an unwritable data folder)
  // is not repeated by every save that meets it. Empty text mutes nothing.
  static void MuteErrorsMentioning(std::string text);

  using Sink = std::function<void(const LogLine&)>;
  // Adds a sink that sees every line; returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// At most `maxBytes` of `text` for a log line: control characters and broken UTF-8 become '?', a cut is never inside
// a character, and a cut text ends with " … (N bytes)". A damaged file quoted whole would bury the log.
std::string QuoteForLog(std::string_view text, std::size_t maxBytes = 200);

// Collects every line logged while it lives. For tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  std::vector<std::string> Errors() const;
  std::vector<std::string> Warnings() const;
  std::vector<std::string> Infos() const;
  bool Contains(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<LogLine> lines_;
};

}  // namespace engine
