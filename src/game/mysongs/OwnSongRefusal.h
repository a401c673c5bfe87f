#pragma once
// What a refused folder file leaves behind so the next start shows its sentence without analysing it again: one
// JSON file per refused MP3 in "<data>/mysongcharts/refused/<md5 of the file's name>.json" with the file's name,
// size, modification time, content hash and why it was refused. A file that changed is tried again.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/mysongs/SongImporter.h"

namespace pawbeat {

struct OwnSongRefusal {
  std::string file;  // the MP3's name in the My songs folder
  std::int64_t size = 0;
  std::int64_t modified = 0;  // nanoseconds since the epoch, as StatOwnSongFile gives it
  std::string md5;
  ImportRefusal refusal = ImportRefusal::NotAudio;
};

// The record's file in `folder` (the refusals' folder) for the MP3 named `file`.
std::string OwnSongRefusalPath(const std::string& folder, const std::string& file);

std::string WriteOwnSongRefusal(const OwnSongRefusal& refusal);
// A text that is not a whole refusal record gives nullopt and `why`.
std::optional<OwnSongRefusal> ParseOwnSongRefusal(const std::string& text, std::string& why);

// Every refusal record of `folder` that parses and is filed under its own name; any other is one log line and
// treated as absent.
std::vector<OwnSongRefusal> ReadOwnSongRefusals(const std::string& folder);

}  // namespace pawbeat
