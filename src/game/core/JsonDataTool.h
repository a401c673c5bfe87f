#pragma once
// The file store of the records kept as JSON (the progress record, the pending analytics record). A record file
// is the record as one indented JSON object, keys in declaration order, UTF-8 with a byte-order mark. Every write
// hands the text to the writer (DurableWriter.h: an atomic replace off the frame; a read sees a text not yet on the
// disk) and mirrors the same text in the preferences store under the file's path relative to the persistent folder
// ("json/userData.json", so a moved data folder still finds it), the copy that a read falls back on when the file
// is damaged.
//
// A file that is there but cannot be read (permissions, too many open files, an I/O error) is not damaged: it is
// left exactly as it is, and so is its copy; saving stops for the run (Saving.h, one error line) and the record
// is taken from the copy in memory, or is new. While saving is stopped WriteJson writes nothing.
//
// Records derive from IData and declare their fields with PAWBEAT_JSON_RECORD (JsonDataToolFields.h).

#include <optional>
#include <string>
#include <type_traits>

#include "engine/storage/Preferences.h"
#include "game/config/IData.h"
#include "game/core/JsonDataToolFields.h"

namespace pawbeat {

class JsonDataTool {
 public:
  // The folder "/json" under the persistent folder; created on the first write when missing.
  static std::string josnDir();

  // Writes the record to `path` (a full path). A failed write logs one error line and leaves the previous file as
  // it was, the writer keeping the text for its next try; the preferences copy is updated either way.
  template <typename T>
  static void WriteJson(const std::string& path, const T& jsonData) {
    static_assert(std::is_base_of_v<IData, T>, "JSON record files hold IData records");
    WriteText(path, Serialise(jsonData));
  }

  // Reads the record at `path`: a missing file yields a new T, written at once; keys the record lacks keep the
  // defaults of a new T, unknown keys are ignored. A file that cannot be parsed (or is a folder) falls back on the
  // preferences copy (two error lines). When that copy is unusable too, the broken file is moved aside as
  // path + ".corrupt-" + a UTC time (one more error line), so nothing a player could recover is overwritten, and a
  // new T is written in its place. A file that cannot be read stops saving instead (see above).
  template <typename T>
  static T ReadJson(const std::string& path) {
    static_assert(std::is_base_of_v<IData, T>, "JSON record files hold IData records");
    FileText file = ReadText(path);
    MoveOldCopy(path);
    if (file.state == FileState::Missing) {
      T fresh;
      WriteJson(path, fresh);
      return fresh;
    }
    if (file.state == FileState::OutOfReach) {
      StopSavingOver(path, file.error);
      T recovered;
      std::string copyError;
      const std::string copy = engine::Preferences::GetString(CopyKey(path));
      if (!copy.empty() && Parse(copy, recovered, copyError)) return recovered;
      return T{};
    }
    std::string error = file.error;
    if (file.state == FileState::Read) {
      T parsed;
      if (Parse(file.text, parsed, error)) return parsed;
    }
    // The file is damaged: the preferences copy, then a new record.
    std::string fallback = ReportAndTakeFallback(path, error, file.text);
    T recovered;
    std::string fallbackError;
    if (!fallback.empty() && Parse(fallback, recovered, fallbackError)) return recovered;
    T fresh;
    if (MoveAside(path)) WriteJson(path, fresh);
    return fresh;
  }

  // The serialised text (indented, no byte-order mark), or nullopt after one error line.
  template <typename T>
  static std::optional<std::string> Serialise(const T& record) {
    return DumpText(jsonrecord::ToJson(record), std::string(T::JsonRecordName));
  }

  // Parses JSON text (a leading byte-order mark is skipped) into `out`; on failure `error` describes why.
  template <typename T>
  static bool Parse(const std::string& text, T& out, std::string& error) {
    auto json = ParseText(text, error);
    if (!json) return false;
    return jsonrecord::FromJson(*json, out, "", error);
  }

  // The preferences key of the copy of `path`: the path relative to the persistent folder, or `path` itself for a
  // file outside it.
  static std::string CopyKey(const std::string& path);

 private:
  // OutOfReach: the file is there but cannot be read; NotAFile: something else is in its place.
  enum class FileState { Missing, OutOfReach, NotAFile, Read };
  struct FileText {
    FileState state = FileState::Missing;
    std::string text;   // what was read (without the byte-order mark)
    std::string error;  // why it could not be read
  };

  static std::optional<std::string> DumpText(const jsonrecord::Json& json, const std::string& recordName);
  static std::optional<jsonrecord::Json> ParseText(const std::string& text, std::string& error);
  static void WriteText(const std::string& path, const std::optional<std::string>& text);
  static FileText ReadText(const std::string& path);
  // Logs the failed read and returns the preferences copy (empty when there is none), logging it too.
  static std::string ReportAndTakeFallback(const std::string& path, const std::string& error,
                                           const std::string& textRead);
  // Keys of older builds (the full path, wherever the folder was then) become the relative key, once.
  static void MoveOldCopy(const std::string& path);
  // One error line, and no saving for the rest of the run.
  static void StopSavingOver(const std::string& path, const std::string& error);
  // Renames the unusable file out of the way; false (logged) when it could not be moved.
  static bool MoveAside(const std::string& path);
};

}  // namespace pawbeat
