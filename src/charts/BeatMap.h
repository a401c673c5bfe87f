#pragma once
// The beat map of a song's melody: one row per tile event, placed on notes of the lead melody so every landing is
// heard. The composer writes its songs' maps with it from the melody it composed, the import from the notes it
// heard in an MP3: the same rules for both. The game lands the ball on a tile 0.2 s after its row's time (the tile
// delay), so tile rows are written that much before their note; slide points are passed at their row's own time and sit
// on their note exactly.
//   c1 plain tile on a main hit, c2 moving tile on a syncopated note (other: -1 arrives moving right, 1 left),
//   c3 colour tile on the first tile of a new section, c5 turn tile at a phrase's end, c4 transfer tile now and
//   then, d1..d2 long tile over a held note with d3 vibration points on the beats inside it, e1..e2 slide tile
//   over a fast run with one e3 point per run note.
// Sideways, each phrase gets its own line off the middle, alternating sides, and its contour is spread around
// that line; a leap in the melody jumps to the other side of the last tile (a zig-zag), long and moving tiles sit
// well off the middle and a slide sweeps across with its run. Later sections swing wider. The first 10 s teach
// steering: every tile a little off the middle, where a cat that does not steer yet still lands, not perfectly.
// No hop asks for more sideways speed than a comfortable drag gives (game/gameplay/SteeringReach.h), and a cat that
// never steers cannot get far.

#include <cstdint>
#include <string>
#include <vector>

#include "charts/ChartNotes.h"

namespace pawbeat::charts {

constexpr double kTileDelay = 0.2;
constexpr double kMaxLateral = 1.2;

struct BeatRow {
  int id = 0;
  double time = 0;
  double posX = 0;
  std::string type;
  int other = 0;
};

// How dense and how wide the map may be for one difficulty.
struct MapRules {
  double minGap;         // shortest hop between landings, seconds
  double chorusGap;      // the same in full sections (energy 2 and up): eighth-note passages on hard and expert
  double holdMin;        // a note held this long becomes a long tile
  double sidewaysSpeed;  // most sideways speed a perfect landing may need, units per second
  bool offGridNotes;     // tiles on notes between the eighths
  double lane;           // how far off the middle a phrase's line sits
  double contour;        // half-width of a phrase's contour around its line
  double leap;           // sideways jump on a melodic leap
  double zig;            // quick notes step this far either side of the phrase's line
  double stillShare;     // at most this share of tiles in reach of a perfect landing from the middle
  int outOfReach;        // at least this many short tiles a cat in the middle does not touch
};
MapRules RulesFor(Difficulty difficulty);

std::vector<BeatRow> BuildBeatMap(const ChartSong& song, Difficulty difficulty, uint64_t seed);
// "id,time,pos_x,type,other" and one line per row.
std::string BeatMapCsv(const std::vector<BeatRow>& rows);
// The moment the player hears the note of a row: tile rows 0.2 s after their time (0 stays 0), points at it.
double HeardTime(const BeatRow& row);

}  // namespace pawbeat::charts
