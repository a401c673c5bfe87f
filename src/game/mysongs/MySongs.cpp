#include "game/mysongs/MySongs.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/PersistentFolder.h"
#include "game/config/BeatMapCheck.h"
#include "game/config/CsvDataTools.h"
#include "game/config/SceneListManager.h"
#include "game/config/SongConfigAsset.h"
#include "game/config/SongListManager.h"
#include "game/core/FrameUpdateManager.h"
#include "game/core/GameLoop.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/mysongs/OwnSongIds.h"
#include "game/mysongs/OwnSongRefusal.h"

namespace pawbeat {
namespace {

namespace fs = std::filesystem;

SongImportWork& InstalledWork() {
  static SongImportWork work;
  return work;
}

// The forward speeds of the song table's difficulties, so an own song's hard chart runs like a hard song.
constexpr float kLevelSpeed[kOwnSongLevels] = {9.0f, 12.0f, 14.0f};

bool IsMp3Name(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".mp3";
}

// For the log, which stays in English.
const char* RefusalReason(ImportRefusal refusal) {
  switch (refusal) {
    case ImportRefusal::TooShort:
      return "under 30 seconds";
    case ImportRefusal::TooLong:
      return "over 10 minutes";
    case ImportRefusal::NoSteadyBeat:
      return "no steady beat";
    case ImportRefusal::Duplicate:
      return "the same song as one already in My songs";
    case ImportRefusal::NotKept:
      return "no copy could be kept in the folder";
    case ImportRefusal::NotAudio:
    case ImportRefusal::None:
      break;
  }
  return "not audio";
}

std::string Stem(const std::string& file) { return fs::path(file).stem().string(); }

// A free name in the folder for a dropped file: its own, else "NAME (2).mp3" and so on.
std::string FreeName(const std::string& folder, const std::string& file) {
  std::error_code ec;
  if (!fs::exists(fs::path(folder) / file, ec)) return file;
  const fs::path name(file);
  for (int n = 2;; ++n) {
    std::string candidate = name.stem().string() + " (" + std::to_string(n) + ")" + name.extension().string();
    if (!fs::exists(fs::path(folder) / candidate, ec)) return candidate;
  }
}

}  // namespace

MySongs::~MySongs() {
  if (updating_) {
    FrameUpdateManager::RemoveUpdate(FrameUpdateManager::Callback::Bind<&MySongs::Update>(this));
    GameLoop::SetDropHandler(nullptr);
  }
  job_.reset();  // cancels and waits for the thread
}

void MySongs::InstallImporter(SongImportWork work) { InstalledWork() = std::move(work); }
void MySongs::UninstallImporter() { InstalledWork() = nullptr; }
bool MySongs::HasImporter() { return static_cast<bool>(InstalledWork()); }

std::string MySongs::Folder() { return engine::PersistentFolder::Path() + "/mysongs"; }
std::string MySongs::ChartFolder() { return engine::PersistentFolder::Path() + "/mysongcharts"; }
std::string MySongs::RefusalFolder() { return ChartFolder() + "/refused"; }

const char* MySongs::SentenceKey(ImportRefusal refusal) {
  switch (refusal) {
    case ImportRefusal::TooShort:
      return "mysongs.too_short";
    case ImportRefusal::TooLong:
      return "mysongs.too_long";
    case ImportRefusal::NoSteadyBeat:
      return "mysongs.no_steady_beat";
    case ImportRefusal::Duplicate:
      return "mysongs.duplicate";
    case ImportRefusal::NotKept:
      return "mysongs.not_kept";
    case ImportRefusal::NotAudio:
    case ImportRefusal::None:
      break;
  }
  return "mysongs.not_audio";
}

std::string MySongs::Sentence(ImportRefusal refusal) { return engine::Strings::Get(SentenceKey(refusal)); }

void MySongs::Init() {
  std::error_code ec;
  fs::create_directories(Folder(), ec);  // so the player finds where to put songs
  std::vector<OwnSongRecord> records = ReadOwnSongRecords(ChartFolder());
  std::vector<OwnSongRefusal> refusals = ReadOwnSongRefusals(RefusalFolder());
  std::vector<bool> used(records.size(), false);
  std::vector<bool> refusalUsed(refusals.size(), false);
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(Folder(), ec)) {
    if (IsMp3Name(entry.path()) && entry.is_regular_file(ec)) files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::pair<std::string, Stat>> unlisted;
  for (const std::string& file : files) {
    Stat stat;
    if (!StatOwnSongFile(Folder() + "/" + file, stat.size, stat.modified)) continue;
    bool listed = false;
    for (std::size_t i = 0; i < records.size() && !listed; ++i) {
      const OwnSongRecord& r = records[i];
      if (used[i] || r.file != file || r.size != stat.size || r.modified != stat.modified) continue;
      used[i] = true;
      listed = Register(r, false);
    }
    if (!listed) unlisted.emplace_back(file, stat);
  }
  // A file refused before and unchanged shows its sentence at once; a duplicate only while its twin is listed.
  for (const auto& [file, stat] : unlisted) {
    bool shown = false;
    for (std::size_t i = 0; i < refusals.size() && !shown; ++i) {
      const OwnSongRefusal& r = refusals[i];
      if (r.file != file || r.size != stat.size || r.modified != stat.modified) continue;
      if (r.refusal == ImportRefusal::Duplicate &&
          std::none_of(songs_.begin(), songs_.end(), [&](const OwnSongRecord& song) { return song.md5 == r.md5; })) {
        continue;
      }
      refusalUsed[i] = true;
      shown = true;
      ShowRefused(Folder() + "/" + file, file, r.refusal);
      refused_[file] = {stat, r.refusal, r.md5};
    }
    if (!shown) Queue({Folder() + "/" + file, file, false});
  }
  // The rows in the files' order, whichever way each came.
  std::stable_sort(rows_.begin(), rows_.end(), [](const MySongRow& a, const MySongRow& b) { return a.file < b.file; });
  // A chart whose MP3 went or changed is not kept: the same content imported again gets the same ids back.
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (used[i]) continue;
    engine::Log::Info("my songs: " + records[i].file + " is gone or changed; its chart record is dropped");
    fs::remove(ChartFolder() + "/" + records[i].md5 + ".json", ec);
  }
  for (std::size_t i = 0; i < refusals.size(); ++i) {
    if (!refusalUsed[i]) fs::remove(OwnSongRefusalPath(RefusalFolder(), refusals[i].file), ec);
  }
  updating_ = true;
  FrameUpdateManager::RegisterUpdate(FrameUpdateManager::Callback::Bind<&MySongs::Update>(this));
  GameLoop::SetDropHandler([](const std::string& path) { MySongs::Instance()->Drop(path); });
  StartNext();
}

bool MySongs::Known(const std::string& file, const Stat& stat) const {
  for (const OwnSongRecord& r : songs_) {
    if (r.file == file && r.size == stat.size && r.modified == stat.modified) return true;
  }
  if (current_.file == file && job_) return true;
  for (const Pending& p : queue_) {
    if (p.file == file) return true;
  }
  auto it = refused_.find(file);
  return it != refused_.end() && it->second.stat.size == stat.size && it->second.stat.modified == stat.modified;
}

void MySongs::Rescan() {
  std::error_code ec;
  std::vector<std::string> found;  // new or changed files, queued in name order whatever the folder's order
  for (const auto& entry : fs::directory_iterator(Folder(), ec)) {
    if (!IsMp3Name(entry.path()) || !entry.is_regular_file(ec)) continue;
    const std::string file = entry.path().filename().string();
    Stat stat;
    if (!StatOwnSongFile(entry.path().string(), stat.size, stat.modified) || Known(file, stat)) continue;
    found.push_back(file);
  }
  std::sort(found.begin(), found.end());
  for (const std::string& file : found) Queue({Folder() + "/" + file, file, false});
  // Rows of files no longer there leave the list, and a song's ids the song table.
  std::vector<MySongRow> gone;
  for (const MySongRow& row : rows_) {
    const bool fromFolder = row.key == Folder() + "/" + row.file;
    if (row.state != MySongRow::State::Importing && fromFolder && !fs::is_regular_file(row.key, ec)) {
      gone.push_back(row);
    }
  }
  for (const MySongRow& row : gone) {
    engine::Log::Info("my songs: " + row.file + " was removed from the folder");
    RemoveRow(row.key);
    if (row.state == MySongRow::State::Refused) {
      refused_.erase(row.file);
      fs::remove(OwnSongRefusalPath(RefusalFolder(), row.file), ec);
      continue;
    }
    for (auto it = songs_.begin(); it != songs_.end(); ++it) {
      if (it->file != row.file) continue;
      forgotten_.push_back(it->baseId);
      songs_.erase(it);
      break;
    }
  }
  // A copy refused for a song that has just gone is the song now.
  std::vector<std::string> orphans;
  for (const auto& [file, refused] : refused_) {
    const std::string& md5 = refused.md5;
    if (refused.refusal == ImportRefusal::Duplicate &&
        std::none_of(songs_.begin(), songs_.end(), [&md5](const OwnSongRecord& r) { return r.md5 == md5; })) {
      orphans.push_back(file);
    }
  }
  for (const std::string& file : orphans) {
    refused_.erase(file);
    Queue({Folder() + "/" + file, file, false});
  }
  ForgetSongs();
  StartNext();
}

void MySongs::Drop(const std::string& path) {
  std::error_code ec;
  const fs::path source(path);
  const bool inFolder = fs::equivalent(source.parent_path(), Folder(), ec);
  engine::Log::Info("my songs: " + path + " was dropped on the window");
  if (inFolder) {
    Rescan();
    return;
  }
  Pending pending{path, source.filename().string(), true};
  if (!fs::is_regular_file(source, ec)) {
    ShowRefused(path, pending.file, ImportRefusal::NotAudio);
    return;
  }
  Queue(std::move(pending));
  StartNext();
}

void MySongs::Queue(Pending pending) {
  MySongRow row;
  row.key = pending.source;
  row.file = pending.file;
  row.title = Stem(pending.file);
  SetRow(std::move(row));
  queue_.push_back(std::move(pending));
}

void MySongs::StartNext() {
  if (job_ || queue_.empty()) return;
  if (!HasImporter()) {
    if (!toldNoImporter_) engine::Log::Info("my songs: no song importer in this run; MP3s wait for one");
    toldNoImporter_ = true;
    return;
  }
  current_ = std::move(queue_.front());
  queue_.pop_front();

  // The finishing step runs on the import's thread: ids against the songs listed now (imports run one at a
  // time, so nothing is listed meanwhile), then the chart record and, for a drop, the copy into the folder.
  std::map<int, std::string> taken;
  for (const OwnSongRecord& r : songs_) taken[r.baseId] = r.md5;
  const std::string folder = Folder();
  const std::string charts = ChartFolder();
  const std::string refusals = RefusalFolder();
  Pending job = current_;
  SongImportFinish finish = [taken, folder, charts, refusals, job](ImportedChart& chart, const std::string& md5) {
    for (const auto& [base, other] : taken) {
      if (other == md5) chart.refusal = ImportRefusal::Duplicate;
    }
    if (chart.refusal != ImportRefusal::None) {
      // A folder file's refusal is kept, so the next start shows it without analysing the file again.
      OwnSongRefusal refused{job.file, 0, 0, md5, chart.refusal};
      if (!job.dropped && StatOwnSongFile(job.source, refused.size, refused.modified) &&
          !engine::AtomicFile::Replace(OwnSongRefusalPath(refusals, job.file), WriteOwnSongRefusal(refused))) {
        engine::Log::Error("my songs: the refusal of " + job.file + " could not be saved; it is tried again next time");
      }
      return;
    }
    OwnSongRecord& record = *job.record;
    record.md5 = md5;
    record.baseId = OwnSongBaseId(md5, [&](int base) { return taken.count(base) != 0; });
    record.title = chart.title.empty() ? Stem(job.file) : chart.title;
    record.artist = chart.artist;
    record.bpm = chart.bpm;
    record.durationSeconds = chart.durationSeconds;
    record.maps = chart.beatMaps;
    std::error_code ec;
    std::string path = job.source;
    record.file = job.file;
    if (job.dropped) {
      fs::create_directories(folder, ec);
      // Kept as an .mp3 whatever it was called, or the folder's next scan would pass it by.
      record.file = FreeName(folder, IsMp3Name(job.file) ? job.file : Stem(job.file) + ".mp3");
      path = folder + "/" + record.file;
      // Copied under a name the folder's scan skips, then renamed: a full disk leaves no half song behind.
      const std::string part = folder + "/." + record.file + ".part";
      fs::remove(part, ec);
      bool kept = fs::copy_file(job.source, part, ec);
      if (kept) {
        fs::rename(part, path, ec);
        kept = !ec;
      }
      if (!kept) {
        engine::Log::Error("my songs: " + job.source + " could not be copied into " + folder + " (" + ec.message() +
                           ")");
        std::error_code ignored;
        fs::remove(part, ignored);
        chart.refusal = ImportRefusal::NotKept;  // nothing listed that the next start would not find
        return;
      }
    }
    if (!StatOwnSongFile(path, record.size, record.modified)) {
      chart.refusal = ImportRefusal::NotKept;
      return;
    }
    fs::create_directories(charts, ec);
    if (!engine::AtomicFile::Replace(charts + "/" + md5 + ".json", WriteOwnSongRecord(record))) {
      engine::Log::Error("my songs: the chart of " + record.file +
                         " could not be saved; it is imported again next time");
    }
    fs::remove(OwnSongRefusalPath(refusals, record.file), ec);  // a file refused before that is a song now
  };
  job_ = std::make_unique<SongImportJob>(current_.source, InstalledWork(), std::move(finish));
  afterLeft_ = 0;  // the next import's frames are no comparison
  frames_ = FrameTimes{};
  frames_.begun = std::chrono::steady_clock::now();
  engine::Log::Info("my songs: importing " + current_.source);
}

void MySongs::Tick(FrameTimes& times, std::chrono::steady_clock::time_point now) {
  if (times.started) {
    const double ms = std::chrono::duration<double, std::milli>(now - times.last).count();
    times.longestMs = std::max(times.longestMs, ms);
    if (ms > kSlowFrameMs) ++times.slow;
    ++times.count;
  }
  times.started = true;
  times.last = now;
}

void MySongs::Update() {
  // The wall-clock time between frames while an import runs, and as many frames after it to compare: the import
  // must not hold the frames up.
  const auto now = std::chrono::steady_clock::now();
  if (!forgotten_.empty()) ForgetSongs();
  if (!job_) {
    if (afterLeft_ <= 0) return;
    Tick(after_, now);
    if (after_.count < afterLeft_) return;
    char figures[160];
    std::snprintf(figures, sizeof figures, "longest %.1f ms, %d over %.0f ms", after_.longestMs, after_.slow,
                  kSlowFrameMs);
    engine::Log::Info("my songs: the " + std::to_string(after_.count) + " frames after the import of " + afterFile_ +
                      ": " + figures);
    afterLeft_ = 0;
    return;
  }
  Tick(frames_, now);
  if (MySongRow* row = FindRow(current_.source)) row->progress = job_->Progress();
  if (job_->Done()) FinishJob();
}

void MySongs::FinishJob() {
  const ImportedChart& chart = job_->Result();
  const std::string file = current_.file;
  const std::string key = current_.source;
  const bool charted = chart.refusal == ImportRefusal::None && !chart.beatMaps[0].empty();
  if (chart.refusal != ImportRefusal::None || job_->ContentMd5().empty()) {
    const ImportRefusal refusal = job_->ContentMd5().empty() ? ImportRefusal::NotAudio : chart.refusal;
    engine::Log::Info("my songs: " + current_.source + " refused: " + RefusalReason(refusal));
    ShowRefused(key, file, refusal);
    Stat stat;
    if (!current_.dropped && StatOwnSongFile(current_.source, stat.size, stat.modified)) {
      refused_[file] = {stat, refusal, job_->ContentMd5()};
    }
  } else if (!charted) {
    RemoveRow(key);  // cancelled, or the file could not be kept (logged)
  } else {
    // A drop may have been stored under another name; its row goes by that name from now on.
    const OwnSongRecord& record = *current_.record;
    if (MySongRow* row = FindRow(key)) {
      row->key = Folder() + "/" + record.file;
      row->file = record.file;
    }
    if (Register(record, true)) {
      engine::Log::Info("my songs: " + record.file + " imported as songs " + std::to_string(record.baseId) + "-" +
                        std::to_string(record.baseId + kOwnSongLevels - 1));
    } else {
      RemoveRow(Folder() + "/" + record.file);  // a chart the game cannot build (logged)
    }
  }
  const double took =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frames_.begun).count();
  char figures[160];
  std::snprintf(figures, sizeof figures, "%.0f ms; %d frames meanwhile, longest %.1f ms, %d over %.0f ms", took,
                frames_.count, frames_.longestMs, frames_.slow, kSlowFrameMs);
  engine::Log::Info("my songs: import of " + file + " took " + figures);
  after_ = FrameTimes{};
  afterLeft_ = frames_.count;  // the frame that lists the song is the first of these
  afterFile_ = file;
  job_.reset();
  current_ = Pending{};
  StartNext();
}

bool MySongs::Register(const OwnSongRecord& record, bool checkMaps) {
  SongListManager* table = SongListManager::Instance();
  // The same song back in the folder before its ids left the table: they are made again from this record.
  const auto waiting = std::find(forgotten_.begin(), forgotten_.end(), record.baseId);
  if (waiting != forgotten_.end()) {
    forgotten_.erase(waiting);
    RemoveFromTable(record.baseId);
  }
  std::array<std::vector<SongConfig>, kOwnSongLevels> maps;
  for (int level = 0; level < kOwnSongLevels; ++level) {
    const std::string name = "own song " + record.file + " (" + std::to_string(record.baseId + level) + ")";
    std::vector<MapProblem> problems;
    if (checkMaps) problems = CheckBeatMap(record.maps[static_cast<std::size_t>(level)], name);
    if (!problems.empty()) {
      engine::Log::Error("my songs: the chart of " + record.file + " breaks the building rules (line " +
                         std::to_string(problems[0].line) + ": " + problems[0].text + "); not listed");
      return false;
    }
    maps[static_cast<std::size_t>(level)] =
        CsvDataTools::ParseCsvData<SongConfig>(record.maps[static_cast<std::size_t>(level)], name).Values();
    if (table->dic.Contains(record.baseId + level)) {
      engine::Log::Error("my songs: song id " + std::to_string(record.baseId + level) + " of " + record.file +
                         " is taken; not listed");
      return false;
    }
  }
  const std::vector<int>& scenes = SceneListManager::Instance()->sceneDic.Ids();
  const int scene = scenes.empty()
                        ? -1
                        : scenes[static_cast<std::size_t>(OwnSongPick(record.md5, 0, static_cast<int>(scenes.size())))];
  const std::vector<SongList>& packaged = table->ReadData;
  const std::string icon =
      packaged.empty()
          ? std::string()
          : packaged[static_cast<std::size_t>(OwnSongPick(record.md5, 1, static_cast<int>(packaged.size())))].icon;
  for (int level = 0; level < kOwnSongLevels; ++level) {
    SongList row;
    row.id = record.baseId + level;
    row.name = record.title;
    row.icon = icon;
    row.sceneId = scene;
    row.speed = kLevelSpeed[level];
    row.isDownload = 0;
    row.label = "";
    row.difficult = kOwnSongLevelDifficult[level];
    table->AddUnlistedSong(row);
    SongConfigAsset::Instance()->AddSongConfig(row.id, std::move(maps[static_cast<std::size_t>(level)]));
  }
  songs_.push_back(record);
  MySongRow row;
  row.state = MySongRow::State::Ready;
  row.key = Folder() + "/" + record.file;
  row.file = record.file;
  row.title = record.title;
  row.progress = 1.0f;
  row.baseId = record.baseId;
  SetRow(std::move(row));
  return true;
}

void MySongs::ShowRefused(const std::string& key, const std::string& file, ImportRefusal refusal) {
  MySongRow row;
  row.state = MySongRow::State::Refused;
  row.key = key;
  row.file = file;
  row.title = Stem(file);
  row.refusal = refusal;
  SetRow(std::move(row));
}

bool MySongs::InPlay(int baseId) {
  // The run on the game's hands (playing, paused, dead, on its result screen) keeps its ids: the result, a
  // revive or a restart still look the song up. A restart then tips that the MP3 is gone.
  if (!GameCtrl::HasInstance() || GameCtrl::Instance()->GameState() == GameState::None) return false;
  if (!PlayerManager::HasInstance()) return false;
  const int playing = PlayerManager::Instance()->ToPalyMp3ID;
  return IsOwnSong(playing) && OwnSongBase(playing) == baseId;
}

void MySongs::RemoveFromTable(int baseId) {
  for (int level = 0; level < kOwnSongLevels; ++level) {
    SongListManager::Instance()->RemoveUnlistedSong(baseId + level);
    SongConfigAsset::Instance()->RemoveSongConfig(baseId + level);
  }
}

void MySongs::ForgetSongs() {
  std::vector<int> kept;
  for (int base : forgotten_) {
    if (InPlay(base)) {
      kept.push_back(base);
      continue;
    }
    RemoveFromTable(base);
    engine::Log::Info("my songs: songs " + std::to_string(base) + "-" + std::to_string(base + kOwnSongLevels - 1) +
                      " left the song table");
  }
  forgotten_ = std::move(kept);
}

MySongRow* MySongs::FindRow(const std::string& key) {
  for (MySongRow& row : rows_) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

void MySongs::SetRow(MySongRow row) {
  if (MySongRow* existing = FindRow(row.key)) {
    *existing = std::move(row);
  } else {
    rows_.push_back(std::move(row));
  }
  ++revision_;
}

void MySongs::RemoveRow(const std::string& key) {
  rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [&](const MySongRow& r) { return r.key == key; }),
              rows_.end());
  ++revision_;
}

std::string MySongs::AudioPath(int songID) const {
  if (!IsOwnSong(songID)) return "";
  const int base = OwnSongBase(songID);
  for (const OwnSongRecord& r : songs_) {
    if (r.baseId == base) return Folder() + "/" + r.file;
  }
  return "";
}

}  // namespace pawbeat
