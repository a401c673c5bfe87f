#pragma once
// How the game turns an MP3 into a playable song without knowing how charts are made: the app installs the
// chart maker (SongImportWork), and each import runs it on a thread of its own (SongImportJob), so the game
// keeps drawing frames while a song is analysed. The game layer never links the chart library.

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace pawbeat {

// Found by the game, never by the chart maker: Duplicate, the same bytes as a song already in My songs; NotKept,
// a dropped song no copy of could be kept in the folder (read-only, or the disk full).
enum class ImportRefusal { None, NotAudio, TooShort, TooLong, NoSteadyBeat, Duplicate, NotKept };

struct ImportedChart {
  ImportRefusal refusal = ImportRefusal::None;
  std::string title;   // the MP3's title tag, else the file name's stem
  std::string artist;  // may be empty
  double durationSeconds = 0;
  double bpm = 0;
  std::array<std::string, 3> beatMaps;  // normal, hard, expert: the text of a beat-map file
};

// Analyses the MP3 at `mp3Path`; runs on the import's thread, calls `progress(0..1)` from it and returns early
// (no refusal, empty maps) once `cancel` is true.
using SongImportWork = std::function<ImportedChart(
    const std::string& mp3Path, const std::function<void(float)>& progress, const std::atomic<bool>& cancel)>;

// Work that runs on the import's thread after an analysis that was not cancelled, whether it made a chart or
// refused the file (writing the chart or refusal record, keeping a copy of a dropped file), so no file is written
// on the main thread. It may change the chart (a refusal). Not run when the file could not be read.
using SongImportFinish = std::function<void(ImportedChart& chart, const std::string& md5Hex)>;

// One import on its own thread: reads the file and hashes its content, then runs the work. Reading the result
// is for the main thread once Done() is true. Destroying the job cancels it and waits for the thread.
class SongImportJob {
 public:
  SongImportJob(std::string mp3Path, SongImportWork work, SongImportFinish finish);
  ~SongImportJob();
  SongImportJob(const SongImportJob&) = delete;
  SongImportJob& operator=(const SongImportJob&) = delete;

  const std::string& Path() const { return path_; }
  float Progress() const { return progress_.load(std::memory_order_relaxed); }
  bool Done() const { return done_.load(std::memory_order_acquire); }
  // Valid once Done(): the chart, and the MD5 of the file's bytes (empty when the file could not be read).
  const ImportedChart& Result() const { return result_; }
  const std::string& ContentMd5() const { return md5_; }

 private:
  void Run(SongImportWork work, SongImportFinish finish);

  std::string path_;
  std::atomic<float> progress_{0.0f};
  std::atomic<bool> cancel_{false};
  std::atomic<bool> done_{false};
  ImportedChart result_;
  std::string md5_;
  std::thread thread_;
};

}  // namespace pawbeat
