#include "engine/storage/DurableWriter.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

struct Entry {
  std::string path;
  std::string bytes;
  // A failed write: waits for the next save or barrier instead of being retried in a loop.
  bool kept = false;
  // The barrier during which it failed; a later barrier tries it once more.
  uint64_t failedAt = 0;
};

struct State {
  std::mutex mutex;
  std::condition_variable wake;      // the writer: new text, a barrier, a new spacing, stop
  std::condition_variable finished;  // Flush: a barrier is done
  std::list<Entry> queue;            // in the order the files were handed over
  std::unordered_map<std::string, std::list<Entry>::iterator> queued;
  // The entry being written, off the queue while the writer works on it without the lock.
  std::optional<Entry> writing;
  std::thread thread;
  // Without the thread, one caller at a time writes; Start waits for it.
  std::mutex caller;
  bool running = false;
  bool stopping = false;
  // The headless virtual clock: no thread; the frames advance `manualNow` and the caller writes what is due.
  bool manual = false;
  Clock::time_point manualNow{};
  uint64_t barriersAsked = 0;
  uint64_t barriersDone = 0;
  Clock::duration spacing = Clock::duration::zero();
  Clock::time_point lastWrite{};
};

// Never destroyed: a thread the game failed to stop must not meet a destroyed queue at exit.
State& S() {
  static State* state = new State;
  return *state;
}

Clock::time_point Now(const State& s) { return s.manual ? s.manualNow : Clock::now(); }

// A file already queued keeps its place and takes the newer text.
void Enqueue(State& s, const std::string& path, std::string bytes) {
  for (Entry& entry : s.queue) entry.kept = false;  // a new save is the moment to try failed writes again
  auto it = s.queued.find(path);
  if (it != s.queued.end()) {
    it->second->bytes = std::move(bytes);
    return;
  }
  s.queue.push_back(Entry{path, std::move(bytes)});
  s.queued[path] = std::prev(s.queue.end());
}

std::list<Entry>::iterator NextToWrite(State& s) {
  for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
    if (!it->kept || it->failedAt < s.barriersAsked) return it;
  }
  return s.queue.end();
}

// Writes the first entry due, without the lock while on the disk. False when none is due.
bool WriteNext(State& s, std::unique_lock<std::mutex>& lock) {
  auto next = NextToWrite(s);
  if (next == s.queue.end()) return false;
  s.queued.erase(next->path);
  s.writing = std::move(*next);
  s.queue.erase(next);
  const std::string& path = s.writing->path;
  const std::string& bytes = s.writing->bytes;
  lock.unlock();
  // A save that changes nothing costs no disk flush. The writer's own read, so no frame pays for it.
  const bool unchanged = AtomicFile::Read(path) == bytes;
  const bool written = unchanged || AtomicFile::Replace(path, bytes);  // a failure logs its own line
  lock.lock();
  if (!unchanged) s.lastWrite = Now(s);
  Entry done = std::move(*s.writing);
  s.writing.reset();
  if (!written && !s.queued.contains(done.path)) {  // a newer text handed over meanwhile supersedes this one
    done.kept = true;
    done.failedAt = s.barriersAsked;
    s.queue.push_back(std::move(done));
    s.queued[s.queue.back().path] = std::prev(s.queue.end());
  }
  return true;
}

// Without the thread: everything due is written on the caller's thread, at once.
void WriteAllDue(State& s, std::unique_lock<std::mutex>& lock) {
  while (WriteNext(s, lock)) {
  }
  s.barriersDone = s.barriersAsked;
}

// The caller writes when no thread does; false when the thread does (started meanwhile). On the manual clock
// the spacing holds as on the thread, past a barrier.
bool WriteHere(State& s, bool barrier) {
  std::lock_guard<std::mutex> one(s.caller);
  std::unique_lock<std::mutex> lock(s.mutex);
  if (s.running) return false;
  if (barrier || !s.manual) {
    WriteAllDue(s, lock);
    return true;
  }
  while (Now(s) >= s.lastWrite + s.spacing && WriteNext(s, lock)) {
  }
  return true;
}

void Run() {
  State& s = S();
  std::unique_lock<std::mutex> lock(s.mutex);
  for (;;) {
    const bool barrier = s.barriersDone < s.barriersAsked;
    if (NextToWrite(s) == s.queue.end()) {
      if (barrier) {
        s.barriersDone = s.barriersAsked;
        s.finished.notify_all();
        continue;
      }
      if (s.stopping) return;
      s.wake.wait(lock);
      continue;
    }
    const Clock::time_point due = s.lastWrite + s.spacing;
    if (!barrier && Clock::now() < due) {
      s.wake.wait_until(lock, due);
      continue;
    }
    WriteNext(s, lock);
  }
}

bool NothingUnwritten(const State& s) { return s.queue.empty() && !s.writing; }

}  // namespace

void DurableWriter::Start() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return;  // the web page has one thread: every save is written (and synced to IndexedDB) as it is handed over
#endif
  State& s = S();
  std::lock_guard<std::mutex> one(s.caller);
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.running || s.manual) return;
  s.running = true;
  s.stopping = false;
  s.thread = std::thread(Run);
}

void DurableWriter::Stop() {
  State& s = S();
  {
    std::unique_lock<std::mutex> lock(s.mutex);
    if (s.manual) {
      ++s.barriersAsked;
      lock.unlock();
      WriteHere(s, true);
      return;
    }
    if (!s.running) return;
    s.stopping = true;
    ++s.barriersAsked;  // the last texts go past the spacing
  }
  s.wake.notify_all();
  s.thread.join();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.running = false;
  s.stopping = false;
  s.finished.notify_all();
}

void DurableWriter::Submit(const std::string& path, std::string bytes) {
  State& s = S();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    Enqueue(s, path, std::move(bytes));
  }
  if (!WriteHere(s, false)) s.wake.notify_all();
}

bool DurableWriter::Flush() {
  State& s = S();
  uint64_t barrier = 0;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    barrier = ++s.barriersAsked;
  }
  if (!WriteHere(s, true)) s.wake.notify_all();
  std::unique_lock<std::mutex> lock(s.mutex);
  s.finished.wait(lock, [&] { return s.barriersDone >= barrier || !s.running; });
  return NothingUnwritten(s);
}

void DurableWriter::FlushSoon() {
  State& s = S();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.barriersAsked;
  }
  if (!WriteHere(s, true)) s.wake.notify_all();
}

void DurableWriter::UseManualClock() {
  Stop();
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.manual = true;
  s.manualNow = Clock::time_point{} + std::chrono::hours(1);  // past the first write's spacing
}

void DurableWriter::Advance(double seconds) {
  State& s = S();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.manual) return;
    s.manualNow += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  }
  WriteHere(s, false);
}

void DurableWriter::SetSpacing(double seconds) {
  State& s = S();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.spacing = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds > 0 ? seconds : 0));
  }
  s.wake.notify_all();
}

std::optional<std::string> DurableWriter::Read(const std::string& path, int& error) {
  State& s = S();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.queued.find(path);
    if (it != s.queued.end()) {
      error = 0;
      return it->second->bytes;
    }
    if (s.writing && s.writing->path == path) {
      error = 0;
      return s.writing->bytes;
    }
  }
  // Nothing for it in the writer: the disk holds its newest text (a write ends before the entry leaves `writing`).
  return AtomicFile::Read(path, error);
}

bool DurableWriter::Pending(const std::string& path) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.queued.contains(path) || (s.writing && s.writing->path == path);
}

void DurableWriter::Reset() {
  Stop();
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.queue.clear();
  s.queued.clear();
  s.spacing = Clock::duration::zero();
  s.lastWrite = {};
  s.barriersDone = s.barriersAsked;
  s.manual = false;
}

}  // namespace engine
