#pragma once
// Opening a web address outside the game, in the user's browser (or the store app a "market:" address names).
// Callers say which schemes they accept; anything else, and anything that is not a plain well-formed address,
// is refused with one log line before any program runs.
//
// The desktop opener runs xdg-open with the address as its only argument, through posix_spawnp: no shell ever
// sees the address. The child is reaped by Browser::Poll, once a frame, without waiting, so a slow opener never
// holds a frame; a child that fails is logged when it is reaped. Tests install a RecordingUrlOpener.

#include <sys/types.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Starts opening an address that was already checked; false (after one log line) when it could not start.
  virtual bool Open(const std::string& address) = 0;
  // Collects openers that have finished, without waiting.
  virtual void Poll() {}
};

// Runs `program ADDRESS` as a child process (xdg-open by default), with stdin from /dev/null and none of the
// game's other descriptors.
class SpawnUrlOpener final : public UrlOpener {
 public:
  explicit SpawnUrlOpener(std::string program = "xdg-open");
  bool Open(const std::string& address) override;
  // Reaps finished children; one error line for each that exited with a failure or was killed.
  void Poll() override;
  // Children started and not yet reaped.
  size_t Running() const { return children_.size(); }

 private:
  struct Child {
    pid_t pid;
    std::string address;
  };
  std::string program_;
  std::vector<Child> children_;
};

// Remembers the addresses instead of opening them; `fail` makes every open fail (with one log line).
class RecordingUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& address) override;
  std::vector<std::string> opened;
  bool fail = false;
};

class Browser {
 public:
  // Opens `address` when it is well formed and its scheme is one of `schemes` (lower case: {"https"},
  // {"https", "market"}). A refused or failed open logs one line and changes nothing; true when started.
  static bool Open(std::string_view address, std::initializer_list<std::string_view> schemes);
  // Once a frame: lets the opener reap what has finished.
  static void Poll();

  static UrlOpener& Opener();
  // nullptr puts the desktop opener back.
  static void SetOpener(std::unique_ptr<UrlOpener> opener);

  // The lower-case scheme of a well-formed address: printable ASCII without spaces, at most 2048 characters, a
  // scheme by the URI rules followed by something, and for "//" addresses a host without user information.
  // Empty for anything else.
  static std::string SchemeOf(std::string_view address);
  // For log lines: an address as far as it is printable, and not too long.
  static std::string ForLog(std::string_view address);
};

}  // namespace engine
