/*
 * Writes the backing parts of a song as note events: chords, pad, counter line and bass. The
 * harmony plan is walked span by span; each enabled upper part gets a voicing close to its
 * previous one and plays it in its style's rhythm, while the bass works from the chord root and
 * looks ahead to the next chord. A section's energy sets loudness and decides whether some parts
 * or patterns play. Times are in beats, and notes are appended to the caller's list without
 * sorting.
 */
#include "Accompaniment.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace songcomposer {
namespace {

constexpr int kChordChannel = 1;
constexpr int kBassChannel = 2;
constexpr int kPadChannel = 3;
constexpr int kCounterChannel = 4;

// These names must match the branches of PlayChordStyle: a name listed here without a branch would
// pass IsKnownChordStyle and then play nothing.
const std::set<std::string> kChordStyles = {"block",      "pulse",   "eighths", "arp",   "arp16",   "offbeat",
                                            "charleston", "montuno", "power",   "strum", "sustain", "bell",
                                            "timpani",    "waltz",   "chick",   "stab",  "bossa"};
// The same pairing holds between this set and the branches of PlayBass.
const std::set<std::string> kBassStyles = {"root",      "pop",   "rock8",   "octave",   "walking", "tumbao",
                                           "halfnotes", "waltz", "twobeat", "sixeight", "funk",    "bossa"};

int PitchClass(const SongScore& score, const Chord& chord, int interval) {
  // Chord roots count from the song's key: key 7, root 5 and interval 4 give 16 % 12 = 4.
  return (score.key + chord.root + interval) % 12;
}

// The lowest key >= low with the given pitch class.
int KeyAtOrAbove(int low, int pitchClass) {
  // The remainder of a negative number is negative in C++, hence the added 12 and second modulo.
  // For low 52 and pitch class 0: -52 % 12 is -4, plus 12 is 8, so the key is 60. A low that
  // already has the pitch class is returned as it is.
  int key = low + ((pitchClass - low) % 12 + 12) % 12;
  return key;
}

std::vector<int> Voice(const SongScore& score, const Chord& chord, int low, int high,
                       const std::vector<int>& previous) {
  // Tries each inversion in close position from `low` up and keeps the cheapest. With key 0, a
  // major triad on root 0, range 52 to 70 and no previous voicing, the candidates are 60 64 67, 52
  // 55 60 and 55 60 64; the last wins, its mean being nearest to 61. The chord needs at least one
  // interval, since tones[0] is read below.
  std::vector<int> tones;
  for (int interval : chord.intervals) tones.push_back(PitchClass(score, chord, interval));
  std::vector<int> best;
  double bestCost = 1e9;
  for (size_t inversion = 0; inversion < tones.size(); ++inversion) {
    std::vector<int> voicing;
    int key = KeyAtOrAbove(low, tones[inversion]);
    for (size_t i = 0; i < tones.size(); ++i) {
      // Starting one above the last key keeps the voicing strictly ascending, which the bell style
      // relies on when it takes the back as the top note.
      if (i > 0) key = KeyAtOrAbove(key + 1, tones[(inversion + i) % tones.size()]);
      voicing.push_back(key);
    }
    // The top note may pass `high` by two semitones before the inversion is dropped.
    if (voicing.back() > high + 2) continue;
    double cost = 0;
    if (previous.size() == voicing.size()) {
      // The cost is the total movement of the voices. From 55 60 64 to a major triad on root 5,
      // the choice 57 60 65 costs 2 + 0 + 1 = 3, against 9 and 15 for the others.
      for (size_t i = 0; i < voicing.size(); ++i) cost += std::abs(voicing[i] - previous[i]);
    } else {
      // Voices cannot be paired when the chord sizes differ or there is no previous chord, so the
      // voicing nearest the middle of the range is taken.
      double mean = 0;
      for (int k : voicing) mean += k;
      cost = std::fabs(mean / voicing.size() - (low + high) / 2.0);
    }
    // On a tie the earlier inversion stays.
    if (cost < bestCost) {
      bestCost = cost;
      best = voicing;
    }
  }
  if (best.empty()) {  // nothing fits the range: root position from the bottom
    int key = KeyAtOrAbove(low, tones[0]);
    for (size_t i = 0; i < tones.size(); ++i) {
      if (i > 0) key = KeyAtOrAbove(key + 1, tones[i]);
      best.push_back(key);
    }
  }
  return best;
}

void Strike(std::vector<NoteEvent>& out, int channel, const std::vector<int>& keys, double beat, double length,
            int velocity, double spread = 0.0) {
  for (size_t i = 0; i < keys.size(); ++i) {
    // The spread delays each higher key a little more, like a strum: 0.02 puts three keys at 0,
    // 0.02 and 0.04 beats after the start.
    out.push_back({beat + spread * static_cast<double>(i), length, channel, keys[i], std::clamp(velocity, 1, 127)});
  }
}

// One chord span in a chord style. `voicing` is ascending.
void PlayChordStyle(const std::string& style, int channel, const SongScore& score, const ChordSpan& span,
                    const std::vector<int>& voicing, int velocity, int energy, std::vector<NoteEvent>& out) {
  double len = span.end - span.start;
  auto each = [&](double step, double noteLength, auto&& play) {
    int index = 0;
    // The small tolerance stops rounding in the running sum from adding a hit at the very end of
    // the span. Notes are cut at the span's end, and the index restarts with each span, so accents
    // do too.
    for (double b = 0; b < len - 1e-9; b += step, ++index) play(span.start + b, std::min(noteLength, len - b), index);
  };
  std::vector<int> arp = voicing;
  // The added octave gives a triad a fourth step: 55 60 64 runs as 55 60 64 67 64 60.
  arp.push_back(voicing.front() + 12);
  if (style == "block" || style == "sustain") {
    Strike(out, channel, voicing, span.start, len - 0.05, velocity);
  } else if (style == "pulse") {
    each(1.0, 0.9, [&](double b, double l, int i) { Strike(out, channel, voicing, b, l, velocity - (i % 2) * 10); });
  } else if (style == "eighths") {
    each(0.5, 0.45, [&](double b, double l, int i) { Strike(out, channel, voicing, b, l, velocity - (i % 2) * 14); });
  } else if (style == "arp" || style == "arp16") {
    static const int kOrder[6] = {0, 1, 2, 3, 2, 1};
    double step = style == "arp" ? 0.5 : 0.25;
    each(step, step * 0.95, [&](double b, double l, int i) {
      // The modulo keeps the index inside for chords of fewer than three tones.
      int k = arp[static_cast<size_t>(kOrder[i % 6]) % arp.size()];
      out.push_back({b, l, channel, k, velocity - (i % 2) * 8});
    });
  } else if (style == "offbeat") {
    each(1.0, 1.0, [&](double b, double, int) {
      if (b + 0.5 < span.end) Strike(out, channel, voicing, b + 0.5, 0.3, velocity);
    });
  } else if (style == "charleston" || style == "montuno") {
    // Hits are offsets from the span's start, not the bar's: a two-beat span keeps only those
    // below 2.
    const std::vector<double> hits =
        style == "charleston" ? std::vector<double>{0.0, 1.5, 2.5} : std::vector<double>{0.0, 0.75, 1.5, 2.5, 3.0, 3.5};
    for (double h : hits) {
      if (h < len) Strike(out, channel, voicing, span.start + h, 0.35, velocity - (h == 0.0 ? 0 : 8));
    }
  } else if (style == "power") {
    // The voicing and the part's octave are not used here: the root lies between 40 and 51, with a
    // fifth and octave above it whatever the chord's quality.
    int root = KeyAtOrAbove(40, PitchClass(score, span.chord, 0));
    std::vector<int> power = {root, root + 7, root + 12};
    each(0.5, 0.45, [&](double b, double l, int i) { Strike(out, channel, power, b, l, velocity - (i % 2) * 12); });
  } else if (style == "strum") {
    for (double h : {0.0, 1.5, 2.0, 3.0, 3.5}) {
      if (h < len) Strike(out, channel, voicing, span.start + h, 0.45, velocity - (h == 0.0 ? 0 : 10), 0.02);
    }
  } else if (style == "waltz") {  // oom-pah-pah: the chord on two and three
    // Beat one is left free for the bass; a three-beat span gets hits at 1 and 2.
    for (double h = 1.0; h < len - 1e-9; h += 1.0) Strike(out, channel, voicing, span.start + h, 0.45, velocity - 6);
  } else if (style == "chick") {  // the country "chick" on two and four, short
    for (double h = 1.0; h < len - 1e-9; h += 2.0) Strike(out, channel, voicing, span.start + h, 0.3, velocity, 0.01);
  } else if (style == "stab") {  // funk stabs on the sixteenths around the beat
    for (double h : {0.0, 0.75, 1.5, 2.75, 3.5}) {
      if (h < len) Strike(out, channel, voicing, span.start + h, 0.18, velocity - (h == 0.0 ? 0 : 6));
    }
  } else if (style == "bossa") {  // nylon-string comping: one, the and of two, three's and
    for (double h : {0.0, 1.5, 2.5, 3.5}) {
      if (h < len) Strike(out, channel, voicing, span.start + h, 0.5, velocity - (h == 0.0 ? 0 : 8), 0.015);
    }
  } else if (style == "bell") {
    each(2.0, 1.5, [&](double b, double l, int) { out.push_back({b, l, channel, voicing.back(), velocity}); });
  } else if (style == "timpani") {
    int root = KeyAtOrAbove(41, PitchClass(score, span.chord, 0));
    each(energy >= 3 ? 1.0 : 2.0, 0.9, [&](double b, double l, int i) {
      out.push_back({b, l, channel, root, velocity - (i % 2) * 12});
    });
  }
}

void PlayBass(const std::string& style, const SongScore& score, const ChordSpan& span, const ChordSpan& next,
              int octave, int velocity, int energy, std::vector<NoteEvent>& out) {
  int root = KeyAtOrAbove(33 + 12 * octave, PitchClass(score, span.chord, 0));
  int fifth = root + 7;
  double len = span.end - span.start;
  auto note = [&](double at, double length, int key, int v) {
    // Patterns below can be written for a full bar, because notes starting at or past the span's
    // end are dropped and longer ones are cut to fit.
    if (at < len - 1e-9) out.push_back({span.start + at, std::min(length, len - at), kBassChannel, key, v});
  };
  // At energy 0 every style gives way to one softer root held through the span.
  if (energy == 0) return note(0, len - 0.05, root, velocity - 10);
  if (style == "root") {
    note(0, 1.9, root, velocity);
    note(2, 1.9, fifth, velocity - 8);
  } else if (style == "halfnotes") {
    note(0, 1.9, root, velocity);
    note(2, 1.9, root, velocity - 8);
  } else if (style == "pop") {
    note(0, 1.4, root, velocity);
    note(1.5, 0.45, root, velocity - 12);
    note(2, 0.9, root, velocity - 4);
    note(3, 0.45, fifth, velocity - 10);
    note(3.5, 0.45, root + 12, velocity - 12);
  } else if (style == "rock8" || style == "octave") {
    for (int i = 0; i * 0.5 < len; ++i) {
      int key = (style == "octave" && i % 2 == 1) ? root + 12 : root;
      note(i * 0.5, 0.42, key, velocity - (i % 2) * 10);
    }
  } else if (style == "walking") {
    // The third is minor when the chord contains root + 3, and major otherwise.
    int third = root + (span.chord.Contains(span.chord.root + 3) ? 3 : 4);
    int target = KeyAtOrAbove(33 + 12 * octave, PitchClass(score, next.chord, 0));
    // The last note sits a semitone from the next chord's root, on the side nearer the current
    // one. Going from 36 to 41, a major chord plays 36 40 43 40; if the root stays 36, the
    // approach is 37.
    int approach = target > root ? target - 1 : target + 1;
    int line[4] = {root, third, fifth, approach};
    for (int i = 0; i < 4; ++i) note(i, 0.9, line[i], velocity - (i % 2) * 8);
  } else if (style == "waltz") {  // the "oom": root on one of every bar
    // In a span longer than three beats, later bars take the fifth below the root: six beats give
    // the root at 0 and the low fifth at 3.
    for (double h = 0; h < len - 1e-9; h += 3.0) note(h, 0.9, h == 0 ? root : fifth - 12, velocity);
  } else if (style == "twobeat") {  // country: root on one, fifth on three
    note(0, 0.9, root, velocity);
    note(2, 0.9, fifth - 12, velocity - 6);
  } else if (style == "sixeight") {  // root on the first dotted beat, fifth on the second
    for (double h = 0; h < len - 1e-9; h += 3.0) {
      note(h, 1.4, root, velocity);
      note(h + 1.5, 1.4, fifth, velocity - 8);
    }
  } else if (style == "funk") {
    note(0, 0.4, root, velocity);
    note(0.75, 0.2, root + 12, velocity - 14);
    note(1.5, 0.4, root, velocity - 6);
    note(2.5, 0.2, fifth, velocity - 10);
    note(2.75, 0.2, root + 12, velocity - 12);
    note(3.5, 0.4, root, velocity - 8);
  } else if (style == "bossa") {
    note(0, 1.4, root, velocity);
    note(1.5, 0.45, fifth - 12, velocity - 8);
    note(2, 1.4, fifth - 12, velocity - 4);
    note(3.5, 0.45, root, velocity - 8);
  } else if (style == "tumbao") {
    note(0, 1.4, root, velocity);
    note(1.5, 1.4, fifth, velocity - 6);
    note(3, 0.9, root + 12, velocity - 10);
  }
}

}  // namespace

bool IsKnownChordStyle(const std::string& style) { return kChordStyles.count(style) > 0; }
bool IsKnownBassStyle(const std::string& style) { return kBassStyles.count(style) > 0; }

void AddAccompaniment(const SongScore& score, const HarmonyPlan& harmony, const std::vector<SectionSpan>& sections,
                      std::vector<NoteEvent>& out) {
  // Kept outside the loop so each part leads from its own last voicing; sharing one would pull the
  // parts into each other's range.
  std::vector<int> chordVoicing, padVoicing, counterVoicing;
  const auto& spans = harmony.Spans();
  for (size_t i = 0; i < spans.size(); ++i) {
    const ChordSpan& span = spans[i];
    // The last span counts as its own successor, which keeps the index in range.
    const ChordSpan& next = spans[std::min(i + 1, spans.size() - 1)];
    // Each span's section must be a valid index into `sections`; it is not checked here.
    int energy = sections[static_cast<size_t>(span.section)].energy;
    if (score.chords.enabled) {
      int o = 12 * score.chords.octave;
      chordVoicing = Voice(score, span.chord, 52 + o, 70 + o, chordVoicing);
      std::string style = score.chords.style.empty() ? "block" : score.chords.style;
      PlayChordStyle(style, kChordChannel, score, span, chordVoicing, 62 + 8 * energy, energy, out);
    }
    if (score.pad.enabled) {
      int o = 12 * score.pad.octave;
      padVoicing = Voice(score, span.chord, 48 + o, 67 + o, padVoicing);
      std::string style = score.pad.style.empty() ? "sustain" : score.pad.style;
      PlayChordStyle(style, kPadChannel, score, span, padVoicing, 50 + 8 * energy, energy, out);
    }
    // Below energy 2 the counter rests but keeps its voicing, so it resumes from where it stopped.
    if (score.counter.enabled && energy >= 2) {
      int o = 12 * score.counter.octave;
      counterVoicing = Voice(score, span.chord, 67 + o, 84 + o, counterVoicing);
      std::string style = score.counter.style.empty() ? "arp" : score.counter.style;
      PlayChordStyle(style, kCounterChannel, score, span, counterVoicing, 58 + 6 * energy, energy, out);
    }
    if (score.bass.enabled) {
      std::string style = score.bass.style.empty() ? "root" : score.bass.style;
      PlayBass(style, score, span, next, score.bass.octave, 88 + 6 * energy, energy, out);
    }
  }
}

void AddClosingChord(const SongScore& score, double beat, double length, std::vector<NoteEvent>& out) {
  // Styles and section energy play no role here: each part strikes once with a fixed velocity, and
  // the counter stays out. The empty previous voicing makes Voice pick the inversion nearest
  // mid-range instead of following the last chord.
  Chord tonic = TonicChord(score);
  if (score.chords.enabled) {
    int o = 12 * score.chords.octave;
    Strike(out, kChordChannel, Voice(score, tonic, 52 + o, 70 + o, {}), beat, length, 92);
  }
  if (score.pad.enabled) {
    int o = 12 * score.pad.octave;
    Strike(out, kPadChannel, Voice(score, tonic, 48 + o, 67 + o, {}), beat, length, 70);
  }
  if (score.bass.enabled) {
    out.push_back({beat, length, kBassChannel, KeyAtOrAbove(33 + 12 * score.bass.octave, score.key), 100});
  }
}

}  // namespace songcomposer
