/*
 * Writes drum hits from a table of styles, each a list of sixteen-step lines with an energy range.
 * AddDrumBar plays the lines whose range covers the given energy, so several lines for one key can
 * sound together, and on request it hands the last beat to AddFill. Where fills and crashes fall
 * is up to the caller. Hits are appended to the caller's list on the drum channel, line by line
 * and not in time order.
 */
#include "DrumPatterns.h"

#include <map>

namespace songcomposer {
namespace {

// Both energy limits are inclusive. steps must hold at least 16 characters, because AddDrumBar
// reads positions 0 to 15 without looking for the end.
struct DrumLine {
  int key;
  int minEnergy;
  int maxEnergy;
  const char* steps;  // 16 steps: 'X' accent, 'x' normal, 'o' soft, '.' ghost, '-' rest
};

struct DrumStyle {
  int kit;
  std::vector<DrumLine> lines;
  bool tomFill;
};

// Built on the first call and then shared. Lines can interlock: in "four" the 42 line with soft
// and ghost hits rests on step 2, where the 46 line plays.
const std::map<std::string, DrumStyle>& Styles() {
  static const std::map<std::string, DrumStyle> styles = {
      {"pop", {0,
               {{42, 0, 0, "o---o---o---o---"}, {36, 1, 3, "X-------X-x-----"}, {38, 1, 3, "----X-------X---"},
                {42, 1, 2, "x-o-x-o-x-o-x-o-"}, {42, 3, 3, "x---x---x---x---"}, {46, 3, 3, "--o---o---o---o-"},
                {39, 3, 3, "----o-------o---"}},
               true}},
      {"rock", {16,
                {{51, 0, 0, "o---o---o---o---"}, {36, 1, 3, "X-----x-X-x-----"}, {38, 1, 3, "----X-------X---"},
                 {42, 1, 2, "x-x-x-x-x-x-x-x-"}, {51, 3, 3, "x-x-x-x-x-x-x-x-"}, {36, 3, 3, "--------------x-"}},
                true}},
      {"four", {25,
                {{42, 0, 0, "--o---o---o---o-"}, {36, 1, 3, "X---X---X---X---"}, {39, 1, 3, "----x-------x---"},
                 {42, 1, 1, "--x---x---x---x-"}, {46, 2, 3, "--x---x---x---x-"}, {42, 2, 3, "o.-.o.-.o.-.o.-."},
                 {38, 3, 3, "----o-------o---"}},
                false}},
      {"swing", {32,
                 {{51, 0, 3, "x---x-o-x---x-o-"}, {44, 1, 3, "----x-------x---"}, {36, 1, 3, ".-------.-------"},
                  {38, 2, 3, "------.-------o-"}},
                 false}},
      {"latin", {0,
                 {{75, 0, 3, "x--x--x---x-x---"}, {70, 1, 3, "x.o.x.o.x.o.x.o."}, {64, 1, 3, "------x-------x-"},
                  {36, 1, 3, "X-------X-------"}, {63, 2, 3, "--o-------o-o---"}, {56, 2, 3, "x---x---x---x---"},
                  {62, 3, 3, "x-------x-------"}},
                 true}},
      {"chip", {24,
                {{42, 0, 0, "x---x---x---x---"}, {36, 1, 3, "X-------X-X-----"}, {38, 1, 3, "----X-------X---"},
                 {42, 1, 3, "x-x-x-x-x-x-x-x-"}, {36, 2, 3, "------x-------x-"}, {42, 3, 3, "-.-.-.-.-.-.-.-."}},
                false}},
      {"march", {48,
                 {{36, 1, 3, "X-------x-------"}, {38, 2, 3, "o-.-o-.-o-.-o-.-"}, {36, 3, 3, "----x-------x---"}},
                 false}},
      {"none", {0, {}, false}},
  };
  return styles;
}

int Velocity(char c) {
  switch (c) {
    case 'X': return 118;
    case 'x': return 96;
    case 'o': return 72;
    case '.': return 50;
    default: return 0;
  }
}

// Four sixteenths from beat 3 of the bar grow from velocity 78 to 114. Odd variants of a tomFill
// style walk through kToms; otherwise key 38 repeats.
void AddFill(const DrumStyle& style, double barBeat, int variant, std::vector<NoteEvent>& out) {
  static const int kToms[4] = {50, 48, 47, 45};
  for (int i = 0; i < 4; ++i) {
    int key = (style.tomFill && variant % 2 == 1) ? kToms[i] : 38;
    out.push_back({barBeat + 3.0 + i * 0.25, 0.25, kDrumChannel, key, 78 + i * 12});
  }
  out.push_back({barBeat + 3.0, 0.25, kDrumChannel, 36, 100});
}

}  // namespace

bool IsKnownDrumStyle(const std::string& style) { return Styles().count(style) > 0; }

int DefaultDrumKit(const std::string& style) {
  auto it = Styles().find(style);
  return it == Styles().end() ? 0 : it->second.kit;
}

void AddDrumBar(const std::string& styleName, int energy, double barBeat, bool fill, int fillVariant,
                std::vector<NoteEvent>& out) {
  const DrumStyle& style = Styles().at(styleName);
  // The lookup above throws for an unknown style, so names must pass IsKnownDrumStyle first.
  // "none" has no lines and returns here, so it gets no fill either.
  if (style.lines.empty()) return;
  for (const DrumLine& line : style.lines) {
    if (energy < line.minEnergy || energy > line.maxEnergy) continue;
    for (int step = 0; step < 16; ++step) {
      int velocity = Velocity(line.steps[step]);
      if (velocity == 0) continue;
      bool kitPiece = line.key == 36 || line.key == 38 || line.key == 42 || line.key == 46 || line.key == 39;
      // Steps 12 to 15 are the last beat. The keys listed above make way for the fill, while
      // others, such as 51 or 75, play on through it.
      if (fill && step >= 12 && kitPiece) continue;
      out.push_back({barBeat + step * 0.25, 0.25, kDrumChannel, line.key, velocity});
    }
  }
  if (fill && energy >= 1) AddFill(style, barBeat, fillVariant, out);
}

void AddCrash(double beat, bool withKick, std::vector<NoteEvent>& out) {
  out.push_back({beat, 2.0, kDrumChannel, 49, 105});
  if (withKick) out.push_back({beat, 0.5, kDrumChannel, 36, 110});
}

}  // namespace songcomposer
