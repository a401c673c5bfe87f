#pragma once
// A full or read-only disk fails every save of a run, and a run saves often. Each file says so in the log once
// (again only after it was written since), and the player is told once, on screen, through the notice handler the
// game installs.

#include <functional>
#include <string>

namespace engine {

class WriteFaults {
 public:
  static constexpr const char* kNotice = "Your progress cannot be saved: the disk is full or read-only.";

  // Logs `line` unless `path` failed already without a success since; the first failure of the run that
  // `tellsPlayer` (a file of the player's, not a report) also goes to the notice handler.
  static void Failed(const std::string& path, const std::string& line, bool tellsPlayer = true);
  static void Succeeded(const std::string& path);
  // Called once per run, with kNotice, at the first failed write (none installed: the log line only).
  static void SetNoticeHandler(std::function<void(const std::string&)> handler);
  // kNotice once a write failed this run; empty before.
  static const std::string& Notice();
  static void Reset();
};

}  // namespace engine
