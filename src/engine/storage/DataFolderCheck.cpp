/*
 * Finds out whether the data folder can be written by trying it, and remembers the answer for the
 * process. The first call to Writable probes the folder and, on failure, logs the cause, mutes
 * later errors about the folder and stops saving; the other methods read the stored result.
 */
#include "engine/storage/DataFolderCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/base/Log.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Saving.h"

namespace engine {
namespace {

struct CheckState {
  // Unset until the first check, which tells "not asked yet" from "no".
  std::optional<bool> writable;
  std::string folder;
  std::string problem;
};

CheckState& State() {
  static CheckState state;
  return state;
}

// Empty when a file can be made, written and removed in `folder`.
std::string ProbeProblem(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return ec.message();
  const std::string probe = folder + "/.pawbeat-write-check";
  // Truncates, so a probe file left by an interrupted run does no harm.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return std::strerror(errno);
  const bool wrote = ::write(fd, "ok", 2) == 2;
  // Kept now, because close and unlink may overwrite errno.
  const int writeErrno = errno;
  ::close(fd);
  ::unlink(probe.c_str());
  return wrote ? std::string() : std::strerror(writeErrno);
}

}  // namespace

bool DataFolderCheck::Writable() {
  CheckState& s = State();
  if (s.writable) return *s.writable;
  s.folder = PersistentFolder::Where();
  s.problem = ProbeProblem(s.folder);
  s.writable = s.problem.empty();
  if (!*s.writable) {
    Log::Error("storage: cannot save in " + s.folder + " (" + s.problem + "); progress is not kept this session");
    // Comes after the log line above, which names the folder itself.
    Log::MuteErrorsMentioning(s.folder);
    // The player's files are not attempted at all; the start-up tip shows this notice.
    Saving::Stop(PlayerText());
  }
  return *s.writable;
}

const std::string& DataFolderCheck::Problem() { return State().problem; }

std::string DataFolderCheck::PlayerText() {
  if (State().problem.empty()) return "";
  return "Progress cannot be saved: " + State().folder + " is not writable.";
}

void DataFolderCheck::Reset() {
  State() = CheckState{};
  Log::MuteErrorsMentioning("");
}

}  // namespace engine
