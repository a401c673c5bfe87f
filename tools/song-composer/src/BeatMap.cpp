/*
 * Turns a composed melody into timed, positioned tile rows and prints those rows as CSV text.
 * BuildBeatMap runs a Builder whose passes share one tile list: notes are picked, long tiles get
 * their ends, codes and sideways positions are given out, and rows are written last. The order
 * matters, because settling can turn a long tile into a short one and the later passes read that
 * final kind and end. Tiles hold the seconds at which they are heard; the shift to row time
 * happens only on output.
 */
#include "BeatMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Rng.h"

namespace songcomposer {
namespace {

enum class TileKind { Short, Long, Slide };

struct Tile {
  TileKind kind = TileKind::Short;
  double onset = 0;          // heard landing, seconds
  double end = 0;            // long and slide tiles: where the ball leaves them
  double heldEnd = 0;        // long candidates: the end of the held note
  size_t note = 0;           // index into the melody
  std::vector<size_t> runNotes;
  std::string type = "c1";
  int other = 0;
  double x = 0;
};

constexpr double kSlideSpacing = 3.2;  // slide tiles further apart than the track's look-ahead

// Keeps a reference to the composition, which must outlive it, and appends to its tile and row
// lists without clearing them, so one Builder serves one Build call.
class Builder {
 public:
  Builder(const Composition& c, Difficulty d, uint64_t seed) : c_(c), rules_(RulesFor(d)), rng_(seed ^ 0x7A11E5ull) {
    int lo = 127, hi = 0;
    for (const MelodyNote& m : c.melody) {
      lo = std::min(lo, m.key);
      hi = std::max(hi, m.key);
    }
    // Positions spread around the middle of the melody's range. Up to 12 semitones wide, each
    // semitone is worth 0.2; a range of 24 gives 2.4 / 24 = 0.1, so the extremes just reach the
    // limit. The max with 1 avoids dividing by zero on a one-key melody.
    mid_ = (lo + hi) / 2.0;
    perKey_ = std::min(0.2, 2.0 * kMaxLateral / std::max(1, hi - lo));
  }

  std::vector<BeatRow> Build() {
    Select();
    SettleLongTiles();
    AssignTypes();
    AssignPositions();
    return Emit();
  }

 private:
  double Onset(size_t i) const { return c_.grid.Seconds(c_.melody[i].beat); }
  double NoteEnd(size_t i) const { return c_.grid.Seconds(c_.melody[i].beat + c_.melody[i].length); }
  // Works in beats, so swing has no effect: beat 1.25 is sixteenth 5, odd and off the grid, while
  // beat 1.5 is sixteenth 6 and on it.
  bool OffGrid(size_t i) const {
    double sixteenths = c_.melody[i].beat * 4.0;
    return std::fmod(std::round(sixteenths), 2.0) != 0.0;
  }

  // 1. Which notes carry tiles: greedy in time, never closer than the minimum hop, strong notes preferred.
  void Select() {
    const auto& melody = c_.melody;
    double free = -1e9, lastSlide = -1e9;
    for (size_t i = 0; i < melody.size(); ++i) {
      double t = Onset(i);
      bool first = tiles_.empty();
      if (melody[i].run >= 0) {
        size_t k = i;
        while (k + 1 < melody.size() && melody[k + 1].run == melody[i].run) ++k;
        bool landing = k + 1 < melody.size() && melody[k + 1].run < 0;
        if (!first && landing && t - free >= rules_.minGap && t - lastSlide >= kSlideSpacing) {
          Tile tile;
          tile.kind = TileKind::Slide;
          tile.onset = t;
          tile.end = Onset(k + 1);
          tile.note = i;
          for (size_t j = i; j <= k; ++j) tile.runNotes.push_back(j);
          tiles_.push_back(tile);
          free = tile.end;
          lastSlide = tile.end;
          i = k + 1;  // the run's landing note is where the slide ends
        } else {
          i = k;      // heard, but too close to the last landing: no tiles on the run
        }
        continue;
      }
      if (!first && t - free < rules_.minGap) continue;
      if (!first && !rules_.offGridNotes && OffGrid(i)) continue;
      if (!first && !melody[i].strong && i + 1 < melody.size() && melody[i + 1].strong && melody[i + 1].run < 0 &&
          Onset(i + 1) - t < rules_.minGap) {
        continue;  // a weak note just before a strong one: keep the strong one
      }
      Tile tile;
      tile.onset = t;
      tile.note = i;
      bool afterLong = !tiles_.empty() && tiles_.back().kind == TileKind::Long;
      // Two long candidates never stand next to each other. free is set to the onset, not the
      // note's end, so the next tile may start while this note rings; SettleLongTiles then
      // shortens this one to fit.
      if (!first && !afterLong && i + 1 < melody.size() && NoteEnd(i) - t >= rules_.holdMin) {
        tile.kind = TileKind::Long;
        tile.heldEnd = NoteEnd(i);
      }
      tiles_.push_back(tile);
      free = t;
    }
  }

  // 2. A long tile ends with its note, but early enough to hop to the next landing.
  void SettleLongTiles() {
    double hop = std::max(rules_.minGap, 0.3);
    for (size_t n = 0; n < tiles_.size(); ++n) {
      Tile& tile = tiles_[n];
      if (tile.kind != TileKind::Long) continue;
      double next = n + 1 < tiles_.size() ? tiles_[n + 1].onset : tile.heldEnd + hop;
      // With minGap 0.42 and holdMin 0.85, a note held from 10.0 to 11.0 with the next landing at
      // 11.0 ends at 10.58; its 0.58 s is above the 0.51 s floor, so it stays long. With 10.9 in
      // place of 11.0 only 0.48 s remain and it becomes short.
      tile.end = std::min(tile.heldEnd, next - hop);
      if (tile.end - tile.onset < 0.6 * rules_.holdMin) tile.kind = TileKind::Short;
    }
  }

  // 3. Tile codes: section changes, phrase ends, syncopations, and a few transfer tiles.
  void AssignTypes() {
    const auto& melody = c_.melody;
    std::vector<bool> phraseEnd(tiles_.size(), false);
    for (size_t n = 1; n + 1 < tiles_.size(); ++n) {  // the last short tile of each phrase
      if (tiles_[n].kind != TileKind::Short) continue;
      size_t k = n + 1;
      while (k < tiles_.size() && tiles_[k].kind != TileKind::Short &&
             melody[tiles_[k].note].phrase == melody[tiles_[n].note].phrase) {
        ++k;
      }
      // Long and slide tiles of the same phrase are stepped over, so a phrase that ends with a
      // short and then a long tile marks the short one.
      phraseEnd[n] = k < tiles_.size() && melody[tiles_[k].note].phrase != melody[tiles_[n].note].phrase;
    }
    // Needs at least one tile. The first note outside a run supplies it, since no spacing or grid
    // test applies while the list is empty.
    int colourSection = melody[tiles_[0].note].section;  // a new section recolours on its first short tile
    for (size_t n = 1; n + 1 < tiles_.size(); ++n) {
      Tile& tile = tiles_[n];
      if (tile.kind != TileKind::Short) continue;
      const MelodyNote& note = melody[tile.note];
      const MelodyNote& before = melody[tiles_[n - 1].note];
      // The first matching case wins. colourSection moves only on a short tile, so a section that
      // opens with a long or slide tile can still be recoloured later. The random draw happens
      // only when the other cases fail and the previous code is c1, so reordering the cases
      // changes the map a seed gives.
      if (note.section != colourSection) {
        colourSection = note.section;
        tile.type = "c3";
      } else if (phraseEnd[n]) {
        tile.type = "c5";
      } else if (note.syncopated) {
        tile.type = "c2";
        tile.other = note.key >= before.key ? -1 : 1;
      } else if (tiles_[n - 1].type == "c1" && rng_.Chance(0.07)) {
        tile.type = "c4";
      }
    }
  }

  double PitchX(int key) const { return std::clamp((key - mid_) * perKey_, -kMaxLateral, kMaxLateral); }

  static double Toward(double from, double to, double maxStep) {
    return std::clamp(to, from - maxStep, from + maxStep);
  }

  // 4. Sideways positions from the melody, no wider than a hop of that length allows.
  void AssignPositions() {
    double x = 0, free = 0;
    for (size_t n = 0; n < tiles_.size(); ++n) {
      Tile& tile = tiles_[n];
      if (n == 0) {
        tile.x = 0;
      } else {
        // Time to move sideways counts from when the ball leaves the previous tile: 0.5 s at speed
        // 2.6 allows 1.3 units. The max with 0 keeps the bounds in Toward in order, as std::clamp
        // requires.
        double maxStep = rules_.lateralSpeed * std::max(0.0, tile.onset - free);
        tile.x = Toward(x, PitchX(c_.melody[tile.note].key), maxStep);
      }
      x = tile.x;
      free = tile.kind == TileKind::Short ? tile.onset : tile.end;
    }
  }

  static double Round(double v, double scale) {
    double r = std::round(v * scale) / scale;
    return r == 0.0 ? 0.0 : r;  // no "-0"
  }

  void Row(double time, double x, const std::string& type, int other) {
    BeatRow row;
    row.id = static_cast<int>(rows_.size()) + 1;
    row.time = Round(std::max(0.0, time), 1000.0);
    row.posX = Round(x, 100.0);
    row.type = type;
    row.other = other;
    rows_.push_back(row);
  }

  // 5. Rows in time order.
  std::vector<BeatRow> Emit() {
    for (size_t n = 0; n < tiles_.size(); ++n) {
      const Tile& tile = tiles_[n];
      // The opening tile is pinned to time 0 whatever its onset; HeardTime has the matching
      // exception.
      double at = n == 0 ? 0.0 : tile.onset - kTileDelay;
      if (tile.kind == TileKind::Short) {
        Row(at, tile.x, tile.type, tile.other);
      } else if (tile.kind == TileKind::Long) {
        Row(at, tile.x, "d1", 0);
        double close = tile.end - kTileDelay;
        // Starts at the first whole beat after the onset: the tiny offset makes beat 4 give 5, not
        // 4. Points within 0.1 s of the onset or of the closing row are left out.
        for (double beat = std::ceil(c_.melody[tile.note].beat + 1e-6);; beat += 1.0) {
          double heard = c_.grid.Seconds(beat);
          if (heard - kTileDelay >= close - 0.1) break;
          if (heard > tile.onset + 0.1) Row(heard - kTileDelay, tile.x, "d3", 0);
        }
        Row(close, tile.x, "d2", 0);
      } else {
        Row(at, tile.x, "e1", 0);
        double close = tile.end - kTileDelay;
        double px = tile.x, pt = tile.onset;
        // Index 0 is the e1 row itself. Points carry no tile delay but the closing row does, so
        // stopping at the first note later than close keeps the rows in time order.
        for (size_t j = 1; j < tile.runNotes.size(); ++j) {
          double heard = Onset(tile.runNotes[j]);
          if (heard > close) break;
          px = Toward(px, PitchX(c_.melody[tile.runNotes[j]].key), rules_.lateralSpeed * (heard - pt));
          pt = heard;
          Row(heard, px, "e3", 0);
        }
        Row(close, px, "e2", 0);
      }
    }
    return rows_;
  }

  const Composition& c_;
  MapRules rules_;
  Rng rng_;
  double mid_ = 72;
  double perKey_ = 0.15;
  std::vector<Tile> tiles_;
  std::vector<BeatRow> rows_;
};

}  // namespace

MapRules RulesFor(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::Hard: return {0.29, 0.70, 3.4, true};
    case Difficulty::Expert: return {0.19, 0.55, 4.4, true};
    default: return {0.42, 0.85, 2.6, false};
  }
}

std::vector<BeatRow> BuildBeatMap(const Composition& composition, Difficulty difficulty, uint64_t seed) {
  // With no melody there would be no tiles, and AssignTypes reads the first one.
  if (composition.melody.empty()) return {};
  return Builder(composition, difficulty, seed).Build();
}

std::string BeatMapCsv(const std::vector<BeatRow>& rows) {
  std::string text = "id,time,pos_x,type,other\n";
  char line[96];
  for (const BeatRow& r : rows) {
    std::snprintf(line, sizeof line, "%d,%.3f,%.2f,%s,%d\n", r.id, r.time, r.posX, r.type.c_str(), r.other);
    text += line;
  }
  return text;
}

double HeardTime(const BeatRow& row) {
  if (row.type == "e3") return row.time;
  return row.id == 1 && row.time == 0.0 ? 0.0 : row.time + kTileDelay;
}

}  // namespace songcomposer
