#include "charts/BeatMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "charts/Rng.h"
#include "game/gameplay/SteeringReach.h"

namespace pawbeat::charts {
namespace {

enum class TileKind { Short, Long, Slide };

struct Tile {
  TileKind kind = TileKind::Short;
  double onset = 0;    // heard landing, seconds
  double end = 0;      // long and slide tiles: where the ball leaves them
  double heldEnd = 0;  // long candidates: the end of the held note
  size_t note = 0;     // index into the melody
  std::vector<size_t> runNotes;
  std::vector<double> pointX;  // slide tiles: the sideways place of each slide point after the first run note
  std::string type = "c1";
  int other = 0;
  double x = 0;
  double ExitX() const { return pointX.empty() ? x : pointX.back(); }
  double Leave() const { return kind == TileKind::Short ? onset : end; }
};

constexpr double kSlideSpacing = 3.2;  // slide tiles further apart than the track's look-ahead
// A melodic jump of a fourth or more jumps sideways too.
constexpr int kLeapKeys = 5;
// Long and moving tiles stand at least this far off the middle: out of a still cat's perfect landing.
constexpr double kOffMiddle = 0.75;
// The opening seconds teach steering: tiles a little off the middle, reached by slow, short moves.
constexpr double kGentleSeconds = 10.0;
constexpr double kGentleLane = 0.8;
constexpr double kGentleContour = 0.15;
// A cat that does not steer yet still lands there (a long tile is only 0.8 wide), just not perfectly.
constexpr double kGentleLongX = 0.65;
// Where a tile goes to be out of a still cat's reach (beyond 1.1) and still inside the ball's bound (1.2).
constexpr double kOutOfReachX = 1.18;
// Kept below the human bound so that rounding to the map's two decimals never crosses it.
constexpr double kSpeedMargin = 0.95;

class Builder {
 public:
  Builder(const ChartSong& c, Difficulty d, uint64_t seed) : c_(c), rules_(RulesFor(d)), rng_(seed ^ 0x7A11E5ull) {}

  std::vector<BeatRow> Build() {
    Select();
    SettleLongTiles();
    AssignTypes();
    AssignPositions();
    PlaceSlidePoints();
    KeepOutOfTheMiddle();
    PutSomeOutOfReach();
    return Emit();
  }

 private:
  double Onset(size_t i) const { return c_.grid.Seconds(c_.melody[i].beat); }
  double NoteEnd(size_t i) const { return c_.grid.Seconds(c_.melody[i].beat + c_.melody[i].length); }
  bool OffGrid(size_t i) const {
    double sixteenths = c_.melody[i].beat * 4.0;
    return std::fmod(std::round(sixteenths), 2.0) != 0.0;
  }

  // Full sections (choruses, solos) take the denser rhythm of hard and expert maps.
  double MinGap(size_t note) const {
    int section = c_.melody[note].section;
    bool full = section >= 0 && static_cast<size_t>(section) < c_.sections.size() &&
                c_.sections[static_cast<size_t>(section)].energy >= 2;
    return full ? rules_.chorusGap : rules_.minGap;
  }

  // 1. Which notes carry tiles: greedy in time, never closer than the minimum hop, strong notes preferred.
  void Select() {
    const auto& melody = c_.melody;
    double free = -1e9, lastSlide = -1e9;
    for (size_t i = 0; i < melody.size(); ++i) {
      double t = Onset(i);
      const double minGap = MinGap(i);
      bool first = tiles_.empty();
      if (melody[i].run >= 0) {
        size_t k = i;
        while (k + 1 < melody.size() && melody[k + 1].run == melody[i].run) ++k;
        bool landing = k + 1 < melody.size() && melody[k + 1].run < 0;
        if (!first && landing && t - free >= minGap && t - lastSlide >= kSlideSpacing) {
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
          i = k;  // heard, but too close to the last landing: no tiles on the run
        }
        continue;
      }
      if (!first && t - free < minGap) continue;
      if (!first && !rules_.offGridNotes && OffGrid(i)) continue;
      if (!first && !melody[i].strong && i + 1 < melody.size() && melody[i + 1].strong && melody[i + 1].run < 0 &&
          Onset(i + 1) - t < minGap) {
        continue;  // a weak note just before a strong one: keep the strong one
      }
      Tile tile;
      tile.onset = t;
      tile.note = i;
      bool afterLong = !tiles_.empty() && tiles_.back().kind == TileKind::Long;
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
      phraseEnd[n] = k < tiles_.size() && melody[tiles_[k].note].phrase != melody[tiles_[n].note].phrase;
    }
    int colourSection = melody[tiles_[0].note].section;  // a new section recolours on its first short tile
    for (size_t n = 1; n + 1 < tiles_.size(); ++n) {
      Tile& tile = tiles_[n];
      if (tile.kind != TileKind::Short) continue;
      const MelodyNote& note = melody[tile.note];
      const MelodyNote& before = melody[tiles_[n - 1].note];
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

  static double Toward(double from, double to, double maxStep) {
    return std::clamp(to, from - maxStep, from + maxStep);
  }
  static double Side(double x, double fallback) { return x > 0 ? 1.0 : x < 0 ? -1.0 : fallback; }

  static bool Opening(const Tile& tile) { return tile.onset < kGentleSeconds; }

  // The furthest a hop of `seconds` may move sideways and still be landed perfectly at the allowed speed.
  double MaxStep(double seconds) const {
    double speed = std::min(rules_.sidewaysSpeed, static_cast<double>(reach::kMaxNeededSidewaysSpeed));
    return reach::kPerfectRadius + kSpeedMargin * speed * std::max(0.0, seconds);
  }
  bool HopFits(const Tile& from, const Tile& to, double fromX, double toX) const {
    return std::fabs(toX - fromX) <= MaxStep(to.onset - from.Leave()) + 1e-9;
  }
  // Moving tile n to `x` keeps both of its hops (in and out) within the allowed speed.
  bool CanMove(size_t n, double x) const {
    if (n == 0) return false;
    if (!HopFits(tiles_[n - 1], tiles_[n], tiles_[n - 1].ExitX(), x)) return false;
    if (n + 1 < tiles_.size()) {
      double exit = tiles_[n].pointX.empty() ? x : tiles_[n].pointX.back() + (x - tiles_[n].x);
      if (!HopFits(tiles_[n], tiles_[n + 1], exit, tiles_[n + 1].x)) return false;
    }
    return true;
  }
  void MoveTile(size_t n, double x) {
    for (double& p : tiles_[n].pointX) p = std::clamp(p + x - tiles_[n].x, -kMaxLateral, kMaxLateral);
    tiles_[n].x = x;
  }

  // The span of keys of every phrase, and which side of the middle its line takes.
  struct PhraseShape {
    int lo = 127, hi = 0;
    double side = 1;
  };
  std::map<int, PhraseShape> Phrases() const {
    std::map<int, PhraseShape> phrases;
    std::map<int, int> firstPhrase, firstKey;  // per section
    for (const MelodyNote& m : c_.melody) {
      PhraseShape& p = phrases[m.phrase];
      p.lo = std::min(p.lo, m.key);
      p.hi = std::max(p.hi, m.key);
      if (!firstPhrase.count(m.section)) {
        firstPhrase[m.section] = m.phrase;
        firstKey[m.section] = m.key;
      }
    }
    // Sides alternate phrase by phrase inside a section, starting from a side the section's tune decides, so a
    // returning section lies the way it did.
    for (auto& [phrase, shape] : phrases) {
      int section = 0;
      for (const MelodyNote& m : c_.melody) {
        if (m.phrase == phrase) {
          section = m.section;
          break;
        }
      }
      int local = phrase - firstPhrase[section] + firstKey[section];
      shape.side = local % 2 == 0 ? 1.0 : -1.0;
    }
    return phrases;
  }

  // Later sections swing wider, up to the full road in the last one.
  double Growth(int section) const {
    if (c_.sections.empty() || c_.finalBeat <= 0) return 1.0;
    size_t s = std::min(static_cast<size_t>(std::max(section, 0)), c_.sections.size() - 1);
    return 0.75 + 0.25 * c_.sections[s].startBeat / c_.finalBeat;
  }

  // 4. Sideways positions by phrase: a line off the middle per phrase, its contour around it, zig-zags on
  // leaps, long and moving tiles well off the middle; never a hop faster than the allowed speed.
  void AssignPositions() {
    auto phrases = Phrases();
    for (size_t n = 1; n < tiles_.size(); ++n) {
      Tile& tile = tiles_[n];
      const Tile& before = tiles_[n - 1];
      const MelodyNote& note = c_.melody[tile.note];
      const MelodyNote& last = c_.melody[before.note];
      const PhraseShape& shape = phrases[note.phrase];
      double r = shape.hi > shape.lo ? (note.key - shape.lo) / static_cast<double>(shape.hi - shape.lo) : 0.5;
      double target;
      if (Opening(tile)) {
        target = shape.side * kGentleLane + (2 * r - 1) * kGentleContour;
        if (tile.kind == TileKind::Long) target = shape.side * kGentleLongX;
      } else {
        target = shape.side * rules_.lane + (2 * r - 1) * rules_.contour;
        if (n > 1 && last.phrase == note.phrase && std::abs(note.key - last.key) >= kLeapKeys) {
          target = before.x - Side(before.x, shape.side) * rules_.leap;  // across to the other side
        }
        // Quick notes step from side to side of the line, off-beats one way, beats the other.
        double beatFraction = note.beat - std::floor(note.beat);
        if (rules_.zig > 0 && tile.onset - before.Leave() < c_.grid.SecondsPerBeat() + 1e-6) {
          target += shape.side * (beatFraction > 0.2 ? -rules_.zig : rules_.zig);
        }
        if (tile.kind == TileKind::Long || tile.type == "c2") {
          target = Side(target, shape.side) * std::max(std::fabs(target), kOffMiddle);
        }
        target *= Growth(note.section);
      }
      target = std::clamp(target, -kMaxLateral, kMaxLateral);
      tile.x = Toward(before.ExitX(), target, MaxStep(tile.onset - before.Leave()));
    }
  }

  // 5. A slide sweeps across the road with its run: up the scale to the right, down to the left.
  void PlaceSlidePoints() {
    for (size_t n = 0; n < tiles_.size(); ++n) {
      Tile& tile = tiles_[n];
      if (tile.kind != TileKind::Slide || tile.runNotes.size() < 2) continue;
      const auto& melody = c_.melody;
      int rise = melody[tile.runNotes.back()].key - melody[tile.runNotes.front()].key;
      double goal = rise == 0 ? -tile.x : (rise > 0 ? 1.0 : -1.0) * rules_.lane;
      double px = tile.x, pt = tile.onset;
      double span = std::max(1e-6, Onset(tile.runNotes.back()) - tile.onset);
      double close = tile.end - kTileDelay;
      for (size_t j = 1; j < tile.runNotes.size(); ++j) {
        double heard = Onset(tile.runNotes[j]);
        if (heard > close) break;
        double want = tile.x + (goal - tile.x) * (heard - tile.onset) / span;
        px = Toward(px, std::clamp(want, -kMaxLateral, kMaxLateral), rules_.sidewaysSpeed * (heard - pt));
        pt = heard;
        tile.pointX.push_back(px);
      }
      if (n + 1 < tiles_.size()) {  // the hop after the slide still has to fit
        Tile& next = tiles_[n + 1];
        next.x = Toward(tile.ExitX(), next.x, MaxStep(next.onset - tile.end));
      }
    }
  }

  double StillShare() const {
    int still = 0;
    for (size_t n = 1; n < tiles_.size(); ++n) still += std::fabs(tiles_[n].x) <= reach::kPerfectRadius;
    return tiles_.size() > 1 ? still / static_cast<double>(tiles_.size() - 1) : 0.0;
  }

  // 6. Where the lines still leave too many tiles in the middle, move tiles just out of a still cat's perfect
  // landing, those in the middle of a phrase first, as far as the hops around them allow.
  void KeepOutOfTheMiddle() {
    const double edge = reach::kPerfectRadius + 0.12;
    for (int pass = 0; pass < 3 && StillShare() > rules_.stillShare; ++pass) {
      for (size_t n = 1; n + 1 < tiles_.size() && StillShare() > rules_.stillShare; ++n) {
        Tile& tile = tiles_[n];
        if (Opening(tile) || std::fabs(tile.x) > reach::kPerfectRadius || (pass == 0 && n % 2 == 0)) {
          continue;
        }
        double side = Side(tile.x, -Side(tiles_[n - 1].ExitX(), 1.0));
        for (double x : {side * edge, -side * edge}) {
          if (CanMove(n, x)) {
            MoveTile(n, x);
            break;
          }
        }
      }
    }
  }

  // 7. Hard and expert maps put a few short tiles at the road's edge, beyond a still cat's reach, so it cannot
  // finish on its extra lives: the widest tiles of the song first.
  void PutSomeOutOfReach() {
    auto outside = [this] {
      int count = 0;
      for (size_t n = 1; n < tiles_.size(); ++n) {
        count += tiles_[n].kind == TileKind::Short && std::fabs(tiles_[n].x) > reach::kTouchRadius;
      }
      return count;
    };
    if (outside() >= rules_.outOfReach) return;
    std::vector<size_t> order;
    for (size_t n = 1; n + 1 < tiles_.size(); ++n) {
      if (tiles_[n].kind == TileKind::Short && !Opening(tiles_[n]) && std::fabs(tiles_[n].x) <= reach::kTouchRadius) {
        order.push_back(n);
      }
    }
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return std::fabs(tiles_[a].x) > std::fabs(tiles_[b].x); });
    int missing = rules_.outOfReach - outside();
    for (size_t n : order) {
      if (missing <= 0) break;
      double x = Side(tiles_[n].x, 1.0) * kOutOfReachX;
      if (!CanMove(n, x)) continue;
      MoveTile(n, x);
      --missing;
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
      double at = n == 0 ? 0.0 : tile.onset - kTileDelay;
      if (tile.kind == TileKind::Short) {
        Row(at, tile.x, tile.type, tile.other);
      } else if (tile.kind == TileKind::Long) {
        Row(at, tile.x, "d1", 0);
        double close = tile.end - kTileDelay;
        for (double beat = std::ceil(c_.melody[tile.note].beat + 1e-6);; beat += 1.0) {
          double heard = c_.grid.Seconds(beat);
          if (heard - kTileDelay >= close - 0.1) break;
          if (heard > tile.onset + 0.1) Row(heard - kTileDelay, tile.x, "d3", 0);
        }
        Row(close, tile.x, "d2", 0);
      } else {
        Row(at, tile.x, "e1", 0);
        double close = tile.end - kTileDelay;
        for (size_t j = 1; j <= tile.pointX.size(); ++j) Row(Onset(tile.runNotes[j]), tile.pointX[j - 1], "e3", 0);
        double px = tile.ExitX();
        Row(close, px, "e2", 0);
      }
    }
    return rows_;
  }

  const ChartSong& c_;
  MapRules rules_;
  Rng rng_;
  std::vector<Tile> tiles_;
  std::vector<BeatRow> rows_;
};

}  // namespace

MapRules RulesFor(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::Hard:
      return {0.29, 0.2, 0.70, 2.2, true, 0.7, 0.45, 1.1, 0.3, 0.32, 6};
    case Difficulty::Expert:
      return {0.19, 0.15, 0.55, 2.8, true, 0.8, 0.4, 1.3, 0.45, 0.18, 10};
    default:
      return {0.42, 0.42, 0.85, 1.5, false, 0.55, 0.4, 0.8, 0.0, 0.5, 0};
  }
}

std::vector<BeatRow> BuildBeatMap(const ChartSong& composition, Difficulty difficulty, uint64_t seed) {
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

}  // namespace pawbeat::charts
