#include "RhythmCells.h"

#include <algorithm>

namespace songcomposer {
namespace {

// One-beat cells by how busy they are; '-' continues the note before (or rests at a phrase's start).
const std::vector<std::vector<std::string>>& CellPool(int stepsPerBeat) {
  static const std::vector<std::vector<std::string>> quarter = {
      {"x---", "----", "--x-", "x---"},                          // calm
      {"x-x-", "x--x", "-xx-", "x-xx", "--xx", "-x-x", "x-x-"},  // moving
      {"xxx-", "x-xx", "xx-x", "xxxx", "-xxx", "xx-x"},          // busy
  };
  static const std::vector<std::vector<std::string>> dotted = {
      {"x-----", "------", "x---x-", "----x-"},
      {"x-x-x-", "x---x-", "x--x-x", "x-x---", "--x-x-"},
      {"x-xxx-", "xxx-x-", "x-x-xx", "xx-xx-", "x-xx-x"},
  };
  return stepsPerBeat == 6 ? dotted : quarter;
}

std::vector<bool> OnsetsOf(const std::string& cell) {
  std::vector<bool> on;
  for (char c : cell) on.push_back(c == 'x');
  return on;
}

// Turns onsets into notes: each lasts until the next onset or the end of the bar.
Pattern ToPattern(const std::vector<bool>& onsets) {
  Pattern p;
  for (int i = 0; i < static_cast<int>(onsets.size()); ++i) {
    if (!onsets[static_cast<size_t>(i)]) continue;
    if (!p.empty()) p.back().length = i - p.back().start;
    p.push_back({i, static_cast<int>(onsets.size()) - i});
  }
  return p;
}

struct Vocabulary {
  std::vector<std::string> calm, moving, busy;
};

// Cells on the eighth-note grid only, a beat, a dotted beat or half a bar long (so bars may fall 3 + 3 + 2):
// in a fast song a note a sixteenth off the beat is gone before it is heard, so its tiles would land on nothing.
std::vector<std::vector<std::string>> EighthPool(const Meter& meter) {
  std::vector<std::vector<std::string>> pool(3);
  std::vector<int> lengths = {4, 6};
  if (meter.stepsPerBar == 16) lengths.push_back(8);
  for (int length : lengths) {
    for (int mask = 1; mask < (1 << (length / 2)); ++mask) {
      std::string cell(static_cast<size_t>(length), '-');
      int notes = 0;
      for (int e = 0; e < length / 2; ++e) {
        if (mask & (1 << e)) {
          cell[static_cast<size_t>(2 * e)] = 'x';
          ++notes;
        }
      }
      int perBeat = notes * 4;  // notes per quarter, times the cell's length
      pool[static_cast<size_t>(perBeat < length ? 0 : perBeat < 2 * length ? 1 : 2)].push_back(cell);
    }
  }
  return pool;
}

Vocabulary Draw(const Meter& meter, const std::vector<std::string>& given, bool fast, Rng& rng) {
  Vocabulary v;
  if (!given.empty()) {  // the score's own cells, sorted by how many notes they start
    for (const std::string& c : given) {
      auto n = std::count(c.begin(), c.end(), 'x');
      (n <= 1 ? v.calm : n <= meter.stepsPerBeat / 2 ? v.moving : v.busy).push_back(c);
    }
  } else {
    const auto& pool = fast ? EighthPool(meter) : CellPool(meter.stepsPerBeat);
    auto pick = [&rng](const std::vector<std::string>& from, int count) {
      std::vector<std::string> chosen;
      std::vector<std::string> left = from;
      for (int i = 0; i < count && !left.empty(); ++i) {
        size_t k = static_cast<size_t>(rng.Below(static_cast<int>(left.size())));
        chosen.push_back(left[k]);
        left.erase(left.begin() + static_cast<long>(k));
      }
      return chosen;
    };
    v.calm = pick(pool[0], 2);
    v.moving = pick(pool[1], fast ? 4 : 3);
    v.busy = pick(pool[2], 2);
  }
  const std::string whole = "x" + std::string(static_cast<size_t>(meter.stepsPerBeat - 1), '-');
  if (v.calm.empty()) v.calm.push_back(whole);
  if (v.moving.empty()) v.moving = v.calm;
  if (v.busy.empty()) v.busy = v.moving;
  return v;
}

// A bar from cells: `weights` are the chances of a calm, moving or busy cell on each beat.
std::vector<bool> DrawBar(const Meter& meter, const Vocabulary& v, const double (&weights)[3], Rng& rng) {
  std::vector<bool> onsets;
  while (static_cast<int>(onsets.size()) < meter.stepsPerBar) {
    double r = rng.Uniform();
    const auto& from = r < weights[0] ? v.calm : r < weights[0] + weights[1] ? v.moving : v.busy;
    auto cell = OnsetsOf(from[static_cast<size_t>(rng.Below(static_cast<int>(from.size())))]);
    onsets.insert(onsets.end(), cell.begin(), cell.end());
  }
  onsets.resize(static_cast<size_t>(meter.stepsPerBar));
  onsets[0] = true;  // a bar of the tune starts with a note
  return onsets;
}

}  // namespace

bool IsCellText(const std::string& cell, const Meter& meter) {
  if (static_cast<int>(cell.size()) != meter.stepsPerBeat) return false;
  return std::all_of(cell.begin(), cell.end(), [](char c) { return c == 'x' || c == '-'; });
}

RhythmPalette MakeRhythmPalette(const Meter& meter, const std::vector<std::string>& cells, bool fast, Rng& rng) {
  RhythmPalette palette;
  Vocabulary v = Draw(meter, cells, fast, rng);
  static const double kSparse[3] = {0.8, 0.2, 0.0}, kNormal[3] = {0.3, 0.6, 0.1}, kBusy[3] = {0.1, 0.45, 0.45};
  const std::pair<const char*, const double(*)[3]> densities[] = {
      {"sparse", &kSparse}, {"normal", &kNormal}, {"busy", &kBusy}};
  for (auto [name, weights] : densities) {
    auto& bars = palette.bars[name];
    for (int attempt = 0; attempt < 24 && bars.size() < 6; ++attempt) {
      Pattern p = ToPattern(DrawBar(meter, v, *weights, rng));
      bool known = std::any_of(bars.begin(), bars.end(), [&p](const Pattern& q) {
        return q.size() == p.size() && std::equal(q.begin(), q.end(), p.begin(),
                                                  [](const Step& a, const Step& b) { return a.start == b.start; });
      });
      if (!known) bars.push_back(p);
    }
  }
  // Cadences: one or two beats of the song's cells, then a note held to the bar's end.
  const int beats = meter.stepsPerBar / meter.stepsPerBeat;
  for (int k = 0; k < 3; ++k) {
    const auto& from = k == 2 ? v.calm : v.moving;
    const int cellSteps = static_cast<int>(from.front().size());
    int lead = cellSteps > meter.stepsPerBeat ? 1 : 1 + (k % 2) * (beats > 2 ? 1 : 0);
    std::vector<bool> onsets;
    for (int b = 0; b < lead; ++b) {
      auto cell = OnsetsOf(from[static_cast<size_t>(rng.Below(static_cast<int>(from.size())))]);
      onsets.insert(onsets.end(), cell.begin(), cell.end());
    }
    onsets.resize(std::min(onsets.size(), static_cast<size_t>(meter.stepsPerBar - 4)));
    onsets[0] = true;
    onsets.push_back(true);
    onsets.resize(static_cast<size_t>(meter.stepsPerBar), false);
    palette.cadences.push_back(ToPattern(onsets));
  }
  // Runs: a cell, then five to eight sixteenths, then the landing held to the bar's end (at least an eighth).
  for (int k = 0; k < 2; ++k) {
    int start = meter.stepsPerBeat * (k == 0 ? 1 : 1 + rng.Below(2));
    if (meter.stepsPerBar - 2 - start < 4) start = meter.stepsPerBeat;  // leave room for four notes and a landing
    int room = meter.stepsPerBar - 2 - start;
    int length = std::min(5 + rng.Below(4), room);
    Pattern p = ToPattern([&] {
      auto first = OnsetsOf(v.calm[static_cast<size_t>(rng.Below(static_cast<int>(v.calm.size())))]);
      std::vector<bool> on(static_cast<size_t>(start), false);
      for (size_t i = 0; i < on.size(); ++i) on[i] = i < first.size() && first[i];
      on[0] = true;
      for (int i = 0; i < length; ++i) on.push_back(true);
      on.push_back(true);
      on.resize(static_cast<size_t>(meter.stepsPerBar), false);
      return on;
    }());
    palette.runs.push_back(p);
  }
  // The hook: a lively bar of the song's cells with at least four notes.
  for (int attempt = 0; attempt < 16; ++attempt) {
    palette.hook = ToPattern(DrawBar(meter, v, kNormal, rng));
    if (palette.hook.size() >= 4) break;
  }
  return palette;
}

}  // namespace songcomposer
