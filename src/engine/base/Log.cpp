/*
 * Sends each line through one function to a rotating file, stderr and the registered sinks, as far
 * as these are switched on. One mutex guards the shared state, but the sinks are copied under it
 * and called after it is released, so a sink may itself log, or add and remove sinks, without a
 * deadlock. File and stderr lines carry the caller's place in debug builds, while sinks get the
 * bare text. LogCapture is built on such a sink and collects lines from its construction to its
 * destruction.
 */
#include "engine/base/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;  // engine backends may log from their worker threads
  bool enabled = true;
  bool echo = true;
  int nextId = 1;
  std::vector<std::pair<int, Log::Sink>> sinks;
  std::shared_ptr<spdlog::logger> logger = spdlog::stderr_color_mt("pawbeat");
  std::shared_ptr<spdlog::logger> file;  // the rotating log file, when opened
  std::string muted;
};

LogState& State() {
  // Built on first use, so code that runs before main can log too. It must stay a single instance:
  // spdlog refuses a second logger registered under the same name.
  static LogState state;
  return state;
}

spdlog::level::level_enum SpdlogLevel(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      break;
  }
  return spdlog::level::err;
}

// "(file:line)" of the caller in debug builds, nothing in release builds.
std::string SourceSuffix(const SourcePlace& where) {
#ifdef NDEBUG
  (void)where;
  return {};
#else
  return fmt::format(" ({}:{})", std::filesystem::path(where.file).filename().string(), where.line);
#endif
}

void Write(LogLevel level, std::string_view text, const SourcePlace& where) {
  LogState& s = State();
  std::vector<Log::Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (!s.enabled) return;
    // Without the empty test no error would get through, as an empty string is found in every
    // text. A muted line reaches no sink either.
    if (level == LogLevel::Error && !s.muted.empty() && text.find(s.muted) != std::string_view::npos) return;
    const std::string suffix = SourceSuffix(where);
    // The text goes in as an argument, so braces in it are not read as format fields.
    if (s.file) s.file->log(SpdlogLevel(level), "{}{}", text, suffix);
    if (s.echo) s.logger->log(SpdlogLevel(level), "{}{}", text, suffix);
    for (auto& entry : s.sinks) sinks.push_back(entry.second);
  }
  LogLine line{level, std::string(text)};
  for (auto& sink : sinks) sink(line);
}

}  // namespace

void Log::Info(std::string_view text, SourcePlace where) { Write(LogLevel::Info, text, where); }
void Log::Warning(std::string_view text, SourcePlace where) { Write(LogLevel::Warning, text, where); }
void Log::Error(std::string_view text, SourcePlace where) { Write(LogLevel::Error, text, where); }

void Log::SetEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().enabled = enabled;
}

bool Log::IsEnabled() {
  std::lock_guard lock(State().mutex);
  return State().enabled;
}

void Log::SetEcho(bool echo) {
  std::lock_guard lock(State().mutex);
  State().echo = echo;
}

bool Log::OpenFile(const std::string& path, std::size_t maxBytes, std::size_t keptFiles) {
  std::error_code ec;
  // An error here is not reported: a folder that is really missing makes the open below fail.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::shared_ptr<spdlog::logger> file;
  try {
    // Runs append to one file until it reaches maxBytes, so the last runs' lines are all there to send.
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, keptFiles);
    file = std::make_shared<spdlog::logger>("pawbeat-file", std::move(sink));
    // Info is the lowest level written here, so each line is flushed at once instead of waiting in
    // a buffer.
    file->flush_on(spdlog::level::info);
  } catch (const spdlog::spdlog_ex& e) {
    // Not through Log: the line would name a file that is not there to hold it.
    std::cerr << "log: cannot open " << path << ": " << e.what() << "; logging to stderr only\n";
    return false;
  }
  // Locked only now, so other threads can log during the open; after a failed open an earlier file
  // stays in use.
  std::lock_guard lock(State().mutex);
  State().file = std::move(file);
  return true;
}

void Log::CloseFile() {
  std::lock_guard lock(State().mutex);
  State().file.reset();
}

void Log::MuteErrorsMentioning(std::string text) {
  std::lock_guard lock(State().mutex);
  State().muted = std::move(text);
}

int Log::AddSink(Sink sink) {
  std::lock_guard lock(State().mutex);
  // Ids only go up, so the id of a removed sink does not come to name another.
  int id = State().nextId++;
  State().sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(State().mutex);
  auto& sinks = State().sinks;
  sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](auto& e) { return e.first == id; }), sinks.end());
}

LogCapture::LogCapture() {
  // The sink keeps this object's address, so the object must stay in place while it is registered.
  id_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

std::vector<std::string> LogCapture::Errors() const {
  std::vector<std::string> out;
  for (auto& l : lines_)
    if (l.level == LogLevel::Error) out.push_back(l.text);
  return out;
}

std::vector<std::string> LogCapture::Warnings() const {
  std::vector<std::string> out;
  for (auto& l : lines_)
    if (l.level == LogLevel::Warning) out.push_back(l.text);
  return out;
}

std::vector<std::string> LogCapture::Infos() const {
  std::vector<std::string> out;
  for (auto& l : lines_)
    if (l.level == LogLevel::Info) out.push_back(l.text);
  return out;
}

// Matches a whole line, not a part of one: "x" is not found in "tag: x".
bool LogCapture::Contains(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](auto& l) { return l.text == text; });
}

// Keeps whole UTF-8 characters and turns control characters and broken bytes into '?', so a
// newline cannot split the log line. maxBytes limits the quoted part only; the ending with the
// full size comes on top. For "aé" plus a newline (4 bytes) and a limit of 2, 'a' fits, the two
// bytes of 'é' would make 3, and the result is "a … (4 bytes)".
std::string QuoteForLog(std::string_view text, std::size_t maxBytes) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    bool valid = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    // A broken sequence uses up one byte only, so a good character right after it is still read.
    if (!valid) length = 1;
    if (out.size() + (valid ? length : 1) > maxBytes) break;
    if (!valid || lead < 0x20 || lead == 0x7F) {
      out += '?';
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  // Bytes are left over only when the limit ended the loop.
  if (i < text.size()) out += " \u2026 (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace engine
