#pragma once
// The player's own songs: MP3s placed in "<data>/mysongs" or dropped on the window. Each is imported once on a
// thread of its own (one at a time, SongImportJob), given ids from its content hash (OwnSongIds), a scenery
// and a cover from the same hash, and then listed in the song table under three ids, one per difficulty, so
// it plays, scores and keeps its best like any song. The charts are kept in "<data>/mysongcharts", so the next
// start lists the song at once; an MP3 that changed is imported again, one that went away leaves the list.
// A refused file (not audio, too short, too long, no steady beat, a song already listed) only shows its sentence
// on its row; a folder file's refusal is kept in "<data>/mysongcharts/refused" (OwnSongRefusal), so an unchanged
// one is shown refused at the next start without analysing it again. A removed song's ids leave the song table.
//
// The song list shows Rows(); Revision() changes whenever a row comes, goes or changes state.

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "game/mysongs/OwnSongRecord.h"
#include "game/mysongs/SongImporter.h"

namespace pawbeat {

struct MySongRow {
  enum class State { Importing, Ready, Refused };
  State state = State::Importing;
  std::string key;                              // the path the MP3 is read from: the row's identity
  std::string file;                             // the MP3's file name
  std::string title;                            // the song's title once imported, else the file name's stem
  float progress = 0;                           // 0..1 while importing
  ImportRefusal refusal = ImportRefusal::None;  // why it was refused
  int baseId = 0;                               // the normal chart's id once ready
};

class MySongs : public Singleton<MySongs> {
 public:
  ~MySongs() override;

  // The chart maker (the app's); without one, files wait and a log line says so.
  static void InstallImporter(SongImportWork work);
  static void UninstallImporter();
  static bool HasImporter();

  static std::string Folder();
  static std::string ChartFolder();
  static std::string RefusalFolder();

  void Init() override;
  // Looks at the folder again: new or changed MP3s are imported, the rows of removed ones go.
  void Rescan();
  // A file dropped on the window: imported from where it is, and copied into the folder once it is a song.
  void Drop(const std::string& path);
  // Once a frame: the running import's progress, its result, the next import.
  void Update();

  // An import is running or waiting.
  bool Busy() const { return job_ != nullptr || !queue_.empty(); }
  const std::vector<MySongRow>& Rows() const { return rows_; }
  int Revision() const { return revision_; }
  // The MP3 of an own song id; empty for any other id.
  std::string AudioPath(int songID) const;

  // The string-table key of the sentence a refusal shows, and that sentence in the shown language.
  static const char* SentenceKey(ImportRefusal refusal);
  static std::string Sentence(ImportRefusal refusal);

 private:
  struct FrameTimes {
    std::chrono::steady_clock::time_point begun;
    std::chrono::steady_clock::time_point last;
    bool started = false;
    int count = 0;
    int slow = 0;
    double longestMs = 0;
  };
  static constexpr double kSlowFrameMs = 20.0;
  struct Pending {
    std::string source;  // where the file is read from
    std::string file;    // its name in the folder
    bool dropped = false;
    std::shared_ptr<OwnSongRecord> record = std::make_shared<OwnSongRecord>();
  };
  struct Stat {
    std::int64_t size = 0;
    std::int64_t modified = 0;
  };

  static void Tick(FrameTimes& times, std::chrono::steady_clock::time_point now);
  void Queue(Pending pending);
  void StartNext();
  void FinishJob();
  // Lists the song. A new chart is checked against the building rules first; a chart record's were checked when
  // it was made (the check is most of a start's cost with many songs), and a run checks them again anyway.
  bool Register(const OwnSongRecord& record, bool checkMaps);
  void ShowRefused(const std::string& key, const std::string& file, ImportRefusal refusal);
  // Whether the run the game holds plays one of this song's ids.
  static bool InPlay(int baseId);
  static void RemoveFromTable(int baseId);
  // The ids of removed songs leave the song table once no run holds them.
  void ForgetSongs();
  MySongRow* FindRow(const std::string& key);
  void SetRow(MySongRow row);
  void RemoveRow(const std::string& key);
  bool Known(const std::string& file, const Stat& stat) const;

  std::vector<OwnSongRecord> songs_;  // registered, in listing order
  struct Refused {
    Stat stat;
    ImportRefusal refusal = ImportRefusal::NotAudio;
    std::string md5;  // a duplicate's: tried again once no listed song has it
  };
  std::map<std::string, Refused> refused_;  // folder files refused, not imported again unless they change
  std::vector<int> forgotten_;              // base ids of removed songs still in the song table
  std::deque<Pending> queue_;
  std::unique_ptr<SongImportJob> job_;
  Pending current_;
  std::vector<MySongRow> rows_;
  int revision_ = 0;
  bool updating_ = false;
  bool toldNoImporter_ = false;
  FrameTimes frames_;
  FrameTimes after_;
  int afterLeft_ = 0;
  std::string afterFile_;
};

}  // namespace pawbeat
