/*
 * Builds one JSON line per event and appends it to a file. Append resolves the path, takes the
 * time stamp, pairs each property with a type name, then opens, writes and closes the file under
 * the mutex. That same mutex guards the path override and the time source, which tests may
 * replace. Failures go to WriteFaults and are not returned to the caller.
 */
#include "engine/sdk/AnalyticsSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/WriteFaults.h"

namespace engine {
namespace {

struct SinkState {
  std::mutex mutex;
  std::string overridePath;
  std::function<std::string()> timeSource;
};

SinkState& State() {
  static SinkState state;
  return state;
}

std::string UtcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  // The remainder keeps only the part below a second: 1700000000123 ms gives 123, printed as
  // ".123Z". strftime has no field for it.
  const int millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  char full[48];
  std::snprintf(full, sizeof full, "%s.%03dZ", text, millis);
  return full;
}

// Continues after a short write: if 60 of 100 bytes go out, the next call starts at byte 60 and
// asks for 40. An interrupted call is retried.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// Integers come out as "int" whatever their size and floating-point values as "float", so a caller
// that needs "long" or "double" must pass its own types.
std::string AnalyticsSink::TypeOf(const nlohmann::ordered_json& value) {
  if (value.is_boolean()) return "bool";
  if (value.is_number_integer()) return "int";
  if (value.is_number_float()) return "float";
  if (value.is_array()) return "list";
  if (value.is_object()) return "map";
  if (value.is_null()) return "null";
  return "string";
}

std::string AnalyticsSink::FilePath() {
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    if (!State().overridePath.empty()) return State().overridePath;
  }
  return PersistentFolder::Path() + "/events.jsonl";
}

void AnalyticsSink::Append(const std::string& sdk, const std::string& event, const nlohmann::ordered_json& properties,
                           const nlohmann::ordered_json& types) {
  // Must come before the lock below: FilePath takes the same mutex, which is not recursive.
  const std::string path = FilePath();
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  std::function<std::string()> source;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    // Copied so that the source runs unlocked and may itself call the sink.
    source = State().timeSource;
  }
  line["time"] = source ? source() : UtcNow();
  line["sdk"] = sdk;
  line["event"] = event;
  line["properties"] = properties.is_object() ? properties : nlohmann::ordered_json::object();
  nlohmann::ordered_json typeNames = nlohmann::ordered_json::object();
  // A type given by the caller wins: n = 5 with {"n":"long"} is recorded as "long", without it as
  // "int". Types for absent properties are dropped.
  for (const auto& [key, value] : line["properties"].items())
    typeNames[key] = types.is_object() && types.contains(key) ? types[key] : nlohmann::ordered_json(TypeOf(value));
  line["types"] = typeNames;
  const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

  std::lock_guard<std::mutex> lock(State().mutex);
  std::error_code ec;
  // With the error code a failure does not throw; it surfaces when the open fails.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    WriteFaults::Failed(path, "analytics: cannot open " + path + ": " + std::strerror(errno), false);
    return;
  }
  if (WriteAll(fd, text)) {
    WriteFaults::Succeeded(path);
  } else {
    WriteFaults::Failed(path, "analytics: cannot append to " + path + ": " + std::strerror(errno), false);
  }
  ::close(fd);
}

void AnalyticsSink::OverrideFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().overridePath = path;
}

void AnalyticsSink::SetTimeSource(std::function<std::string()> source) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().timeSource = std::move(source);
}

void AnalyticsSink::Reset() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().overridePath.clear();
  State().timeSource = nullptr;
}

}  // namespace engine
