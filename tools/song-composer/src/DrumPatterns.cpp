#include "DrumPatterns.h"

#include <map>
#include <string>

namespace songcomposer {
namespace {

struct DrumLine {
  int key;
  int minEnergy;
  int maxEnergy;
  const char* steps;  // one bar of sixteenths (16 in 4/4, 12 in 3/4 and 6/8): 'X' accent, 'x' normal, 'o' soft,
                      // '.' ghost, '-' rest
};

struct DrumStyle {
  int kit;
  std::vector<DrumLine> lines;
  bool tomFill;
};

const std::map<std::string, DrumStyle>& Styles() {
  static const std::map<std::string, DrumStyle> styles = {
      {"pop",
       {0,
        {{42, 0, 0, "o---o---o---o---"},
         {36, 1, 3, "X-------X-x-----"},
         {38, 1, 3, "----X-------X---"},
         {42, 1, 2, "x-o-x-o-x-o-x-o-"},
         {42, 3, 3, "x---x---x---x---"},
         {46, 3, 3, "--o---o---o---o-"},
         {39, 3, 3, "----o-------o---"}},
        true}},
      {"rock",
       {16,
        {{51, 0, 0, "o---o---o---o---"},
         {36, 1, 3, "X-----x-X-x-----"},
         {38, 1, 3, "----X-------X---"},
         {42, 1, 2, "x-x-x-x-x-x-x-x-"},
         {51, 3, 3, "x-x-x-x-x-x-x-x-"},
         {36, 3, 3, "--------------x-"}},
        true}},
      {"four",
       {25,
        {{42, 0, 0, "--o---o---o---o-"},
         {36, 1, 3, "X---X---X---X---"},
         {39, 1, 3, "----x-------x---"},
         {42, 1, 1, "--x---x---x---x-"},
         {46, 2, 3, "--x---x---x---x-"},
         {42, 2, 3, "o.-.o.-.o.-.o.-."},
         {38, 3, 3, "----o-------o---"}},
        false}},
      {"swing",
       {32,
        {{51, 0, 3, "x---x-o-x---x-o-"},
         {44, 1, 3, "----x-------x---"},
         {36, 1, 3, ".-------.-------"},
         {38, 2, 3, "------.-------o-"}},
        false}},
      {"latin",
       {0,
        {{75, 0, 3, "x--x--x---x-x---"},
         {70, 1, 3, "x.o.x.o.x.o.x.o."},
         {64, 1, 3, "------x-------x-"},
         {36, 1, 3, "X-------X-------"},
         {63, 2, 3, "--o-------o-o---"},
         {56, 2, 3, "x---x---x---x---"},
         {62, 3, 3, "x-------x-------"}},
        true}},
      {"chip",
       {24,
        {{42, 0, 0, "x---x---x---x---"},
         {36, 1, 3, "X-------X-X-----"},
         {38, 1, 3, "----X-------X---"},
         {42, 1, 3, "x-x-x-x-x-x-x-x-"},
         {36, 2, 3, "------x-------x-"},
         {42, 3, 3, "-.-.-.-.-.-.-.-."}},
        false}},
      {"march",
       {48, {{36, 1, 3, "X-------x-------"}, {38, 2, 3, "o-.-o-.-o-.-o-.-"}, {36, 3, 3, "----x-------x---"}}, false}},
      // Reggae's one-drop: nothing on the one; kick and rim click together on the three, hats skank the off-beats.
      {"onedrop",
       {0,
        {{42, 0, 3, "--o---o---o---o-"},
         {37, 0, 0, "--------o-------"},
         {36, 1, 3, "--------X-------"},
         {37, 1, 3, "--------x-------"},
         {42, 1, 3, "o-x-o-x-o-x-o-x-"},
         {46, 3, 3, "------o-------o-"},
         {38, 3, 3, "------------.---"}},
        true}},
      // The train beat of country and bluegrass: brushed snare sixteenths, accents on two and four, kick on one and
      // three.
      {"train",
       {40,
        {{38, 0, 0, "o...o...o...o..."},
         {38, 1, 3, ".o..X...o...X..."},
         {38, 1, 3, "..o...o...o...o."},
         {36, 1, 3, "X-------x-------"},
         {42, 2, 3, "----x-------x---"},
         {49, 3, 3, "x---------------"}},
        false}},
      // Bossa nova: kick on one and the and of two, cross-stick clave, eighth-note shaker.
      {"bossa",
       {0,
        {{70, 0, 3, "x-o-x-o-x-o-x-o-"},
         {37, 0, 3, "x--x--x---x--x--"},
         {36, 1, 3, "X--x----X--x----"},
         {42, 2, 3, "--o---o---o---o-"}},
        false}},
      // Funk: ghosted sixteenths around a hard back beat and a syncopated kick.
      {"funk",
       {0,
        {{42, 0, 3, "x.x.x.x.x.x.x.x."},
         {36, 1, 3, "X-----x---X--x--"},
         {38, 1, 3, "----X--.-.--X..."},
         {46, 2, 3, "--------------o-"},
         {39, 3, 3, "----x-------x---"}},
        true}},
      // Disco: four on the floor, open hats on every off-beat, a handclap with the snare.
      {"disco",
       {25,
        {{42, 0, 3, "x-x-x-x-x-x-x-x-"},
         {36, 1, 3, "X---X---X---X---"},
         {38, 1, 3, "----x-------x---"},
         {46, 1, 3, "--x---x---x---x-"},
         {39, 2, 3, "----x-------x---"}},
        true}},
      // Drum and bass: the two-step break at full speed, ride eighths.
      {"breakbeat",
       {24,
        {{42, 0, 3, "x-x-x-x-x-x-x-x-"},
         {36, 1, 3, "X---------X-----"},
         {38, 1, 3, "----X-------X---"},
         {38, 2, 3, "-------.-.-----."},
         {36, 3, 3, "------x-------x-"}},
        true}},
      // Half-time hip-hop: a lazy kick, one snare a bar on the three, sixteenth hats.
      {"halftime",
       {0,
        {{42, 0, 3, "x.x.x.x.x.x.x.x."},
         {36, 1, 3, "X------x--X-----"},
         {38, 1, 3, "--------X-------"},
         {46, 3, 3, "--------------o-"}},
        false}},
      // The waltz: bass drum on one, brushes on two and three.
      {"waltz",
       {40,
        {{42, 0, 3, "o---o---o---"},
         {36, 1, 3, "X-----------"},
         {38, 1, 3, "----x---x---"},
         {38, 2, 3, "..o...o...o."}},
        false}},
      // Six-eight: two beats of three eighths, kick on one, snare on the four.
      {"sixeight",
       {0,
        {{42, 0, 3, "x-o-o-x-o-o-"},
         {36, 1, 3, "X-----------"},
         {38, 1, 3, "------x-----"},
         {36, 2, 3, "----o-----o-"},
         {51, 3, 3, "x-x-x-x-x-x-"}},
        true}},
      {"none", {0, {}, false}},
  };
  return styles;
}

int Velocity(char c) {
  switch (c) {
    case 'X':
      return 118;
    case 'x':
      return 96;
    case 'o':
      return 72;
    case '.':
      return 50;
    default:
      return 0;
  }
}

void AddFill(const DrumStyle& style, double lastBeat, int variant, std::vector<NoteEvent>& out) {
  static const int kToms[4] = {50, 48, 47, 45};
  for (int i = 0; i < 4; ++i) {
    int key = (style.tomFill && variant % 2 == 1) ? kToms[i] : 38;
    out.push_back({lastBeat + i * 0.25, 0.25, kDrumChannel, key, 78 + i * 12});
  }
  out.push_back({lastBeat, 0.25, kDrumChannel, 36, 100});
}

}  // namespace

bool IsKnownDrumStyle(const std::string& style) { return Styles().count(style) > 0; }

int DrumStyleSteps(const std::string& style) {
  auto it = Styles().find(style);
  if (it == Styles().end() || it->second.lines.empty()) return 0;
  return static_cast<int>(std::string(it->second.lines.front().steps).size());
}

int DefaultDrumKit(const std::string& style) {
  auto it = Styles().find(style);
  return it == Styles().end() ? 0 : it->second.kit;
}

void AddDrumBar(const std::string& styleName, int energy, double barBeat, double barBeats, bool fill, int fillVariant,
                std::vector<NoteEvent>& out) {
  const DrumStyle& style = Styles().at(styleName);
  if (style.lines.empty()) return;
  for (const DrumLine& line : style.lines) {
    if (energy < line.minEnergy || energy > line.maxEnergy) continue;
    const int steps = static_cast<int>(std::string(line.steps).size());
    for (int step = 0; step < steps; ++step) {
      int velocity = Velocity(line.steps[step]);
      if (velocity == 0) continue;
      bool kitPiece = line.key == 36 || line.key == 38 || line.key == 42 || line.key == 46 || line.key == 39;
      if (fill && step >= steps - 4 && kitPiece) continue;
      out.push_back({barBeat + step * 0.25, 0.25, kDrumChannel, line.key, velocity});
    }
  }
  if (fill && energy >= 1) AddFill(style, barBeat + barBeats - 1.0, fillVariant, out);
}

void AddCrash(double beat, bool withKick, std::vector<NoteEvent>& out) {
  // A section's crash marks the downbeat without washing over the tune's next notes; the last one rings out.
  out.push_back({beat, 2.0, kDrumChannel, 49, withKick ? 105 : 84});
  if (withKick) out.push_back({beat, 0.5, kDrumChannel, 36, 110});
}

}  // namespace songcomposer
