#pragma once
// A key-value preferences store kept in one JSON file in the persistent folder. Every change hands the whole store
// to the writer (DurableWriter.h: an atomic replace, off the frame, at most one a second during a run); setting a
// key to the value it already has writes nothing. While saving is stopped (Saving.h) changes stay in memory and
// the file is left as it is.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Preferences {
 public:
  // Loads the store from `file` (missing file: empty store; a file that is not a JSON object: one log line, empty
  // store, and the broken file is kept aside as file + ".broken" so nothing is lost). A file that is there but
  // cannot be read (permissions, too many open files, an I/O error) is not taken as empty: one log line, an empty
  // store in memory, and saving stops for this run so the file is never overwritten.
  static void Open(const std::string& file);
  // The store file in the persistent folder ("prefs.json"), opened on first use when Open was not called.
  static const std::string& File();

  static bool HasKey(const std::string& key);
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static int GetInt(const std::string& key, int fallback = 0);
  static void SetString(const std::string& key, const std::string& value);
  static void SetInt(const std::string& key, int value);
  static void DeleteKey(const std::string& key);
  // Every key, in the file's order.
  static std::vector<std::string> Keys();

  // Forgets the loaded store (tests); the next use opens it again.
  static void Reset();
};

}  // namespace engine
