/*
 * Composes the lead melody section by section, appending notes to one list in song order. A single
 * Writer lives through the whole song and carries the last pitch, the hook's steps and the phrase
 * and run counters from one section to the next. A section either goes through phrases, bars and
 * single pitch choices, or is copied from an earlier section of the same name and then renumbered.
 * Sections must therefore be handled in order, and a copied one has to bring the Writer's state up
 * to date as well.
 */
#include "MelodyWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

#include "RhythmCells.h"

namespace songcomposer {
namespace {

// Height of the phrase's curve, 0 to 1, for t from 0 to 1.
double Contour(int shape, double t) {
  switch (shape) {
    case 0:
      return std::sin(M_PI * t);  // arch
    case 1:
      return t;  // rise
    case 2:
      return 1.0 - t;  // fall
    default:
      return 0.5 + 0.5 * std::sin(2 * M_PI * t);  // wave
  }
}

// Pitches are handled as indexes into scale_, so a move of 1 is one scale step, whether that is
// one semitone or two.
class Writer {
 public:
  Writer(const SongScore& score, const HarmonyPlan& harmony, RhythmPalette palette)
      : score_(score), harmony_(harmony), meter_(MeterOf(score)), palette_(std::move(palette)) {
    steps_ = ScaleSteps(score.scale);
    // Takes the tonic nearest to 72, then shifts by octaves: key 7 gives 67, key 5 gives 77, and
    // key 6 goes down to 66.
    center_ = 72 + ((score.key + 6) % 12 - 6) + 12 * score.lead.octave;
    for (int k = center_ - 10; k <= center_ + 12; ++k) {
      if (InScale(k, score.key, steps_)) scale_.push_back(k);
    }
    previous_ = NearestIndex(center_);
  }

  void WriteSection(int sectionIndex, const SectionSpan& span, const SectionSpec& plan, Rng& rng,
                    std::vector<MelodyNote>& out) {
    int bars = static_cast<int>(std::lround((span.endBeat - span.startBeat) / meter_.BeatsPerBar()));
    for (int bar = 0; bar < bars;) {
      // A remainder of two bars is taken first, so that full phrases follow: 10 bars split into 2
      // + 4 + 4. Odd counts leave the short phrase at the end: 7 bars give 4 + 3.
      int phraseBars = std::min(bars - bar, (bars - bar) % 4 == 2 ? 2 : 4);
      bool lastPhrase = bar + phraseBars >= bars;
      WritePhrase(sectionIndex, span.startBeat + meter_.BeatsPerBar() * bar, phraseBars, plan, lastPhrase, rng, out);
      bar += phraseBars;
      ++phrase_;
    }
  }

  // These three let WriteMelody keep the counters and the last pitch in step when it copies a
  // section instead of composing it.
  int NextPhrase() { return phrase_++; }
  void Follow(int key) { previous_ = NearestIndex(key); }
  int NextRun() { return run_++; }

 private:
  int NearestIndex(int key) const {
    int best = 0;
    for (size_t i = 0; i < scale_.size(); ++i) {
      // Keys ascend and the comparison is strict, so the lower of two equally near keys wins.
      if (std::abs(scale_[i] - key) < std::abs(scale_[static_cast<size_t>(best)] - key)) best = static_cast<int>(i);
    }
    return best;
  }

  bool ChordTone(int key, double beat) const { return harmony_.At(beat).chord.Contains(key - score_.key); }

  // Picks the next pitch: near the contour target, small steps preferred, chord tones on strong notes.
  int Choose(double beat, bool strong, double target, Rng& rng, bool mustBeChordTone) {
    int best = previous_;
    double bestCost = 1e9;
    // At most four scale steps either way, cut off at the ends of the range.
    int lo = std::max(0, previous_ - 4), hi = std::min(static_cast<int>(scale_.size()) - 1, previous_ + 4);
    for (int i = lo; i <= hi; ++i) {
      int key = scale_[static_cast<size_t>(i)];
      int leap = std::abs(key - scale_[static_cast<size_t>(previous_)]);
      double cost = std::fabs(key - target) * 0.3;
      cost += leap <= 2 ? 0.0 : leap <= 4 ? 0.4 : 1.6;
      // A first repeat of a pitch is mildly discouraged, a second one in a row strongly.
      if (leap == 0) cost += repeats_ >= 1 ? 2.5 : 0.8;
      bool tone = ChordTone(key, beat);
      // At 100 a non-chord tone can win only when no chord tone is within reach; at 3 it is merely
      // unlikely.
      if (strong && !tone) cost += mustBeChordTone ? 100.0 : 3.0;
      if (!strong && !tone) cost += 0.4;
      cost += rng.Uniform() * 1.2;
      if (cost < bestCost) {
        bestCost = cost;
        best = i;
      }
    }
    // Only pitches picked here count; replayed, run and cadence notes leave the counter as it was.
    repeats_ = best == previous_ ? repeats_ + 1 : 0;
    return best;
  }

  // The song's own bars of a density ("sparse", "normal", "busy").
  const std::vector<Pattern>& Patterns(const std::string& density) const {
    auto it = palette_.bars.find(density);
    return it != palette_.bars.end() ? it->second : palette_.bars.at("normal");
  }
  const std::vector<Pattern>& Cadences() const { return palette_.cadences; }

  void Emit(double beat, const Step& step, int index, bool strong, int run, int section, std::vector<MelodyNote>& out) {
    MelodyNote note;
    // Steps are sixteenths and beats are quarters, hence 0.25.
    note.beat = beat + step.start * 0.25;
    note.length = step.length * 0.25;
    note.key = scale_[static_cast<size_t>(index)];
    note.section = section;
    note.phrase = phrase_;
    note.strong = strong;
    int endStep = step.start + step.length;
    const int felt = meter_.stepsPerBeat;
    // Syncopated means starting off the beat and sounding past the next one. With four steps per
    // beat, a note at step 2 of length 4 ends at 6, beyond 4, and counts; with length 2 it ends on
    // the beat and does not.
    note.syncopated = step.start % felt != 0 && endStep > (step.start / felt + 1) * felt && run < 0;
    note.run = run;
    out.push_back(note);
    previous_ = index;
  }

  void WritePhrase(int section, double startBeat, int bars, const SectionSpec& plan, bool lastPhrase, Rng& rng,
                   std::vector<MelodyNote>& out) {
    const auto& patterns = Patterns(plan.melody);
    // The order of the random draws here is part of the result: adding or moving one changes the
    // picks after it.
    int shape = rng.Below(4);
    // A hook section starts its phrases with the song's hook, rhythm and steps alike.
    const bool hook = plan.hook && bars >= 2;
    const Pattern& motif =
        hook ? palette_.hook : patterns[static_cast<size_t>(rng.Below(static_cast<int>(patterns.size())))];
    const Pattern& answer = patterns[static_cast<size_t>(rng.Below(static_cast<int>(patterns.size())))];
    const Pattern& cadence = Cadences()[static_cast<size_t>(rng.Below(static_cast<int>(Cadences().size())))];
    bool withRun = bars == 4 && rng.Chance(plan.runChance);
    std::vector<int> motifMoves;  // scale steps of the motif, replayed in bar 3
    const Pattern& runPattern = palette_.runs[static_cast<size_t>(rng.Below(static_cast<int>(palette_.runs.size())))];
    int totalSteps = bars * meter_.stepsPerBar;
    for (int bar = 0; bar < bars; ++bar) {
      double barBeat = startBeat + meter_.BeatsPerBar() * bar;
      // The cadence takes precedence over the other roles, so a two-bar phrase is motif and
      // cadence with no answer.
      bool cadenceBar = bar == bars - 1;
      bool runBar = withRun && bar == 1;
      const Pattern& pattern = cadenceBar ? cadence
                               : runBar   ? runPattern
                                          : (bar == 2   ? motif
                                             : bar == 1 ? answer
                                                        : motif);
      int run = runBar ? run_++ : -1;
      // Runs head for the half of the range with more room.
      int direction = previous_ < static_cast<int>(scale_.size()) / 2 ? 1 : -1;
      for (size_t n = 0; n < pattern.size(); ++n) {
        const Step& step = pattern[n];
        double beat = barBeat + step.start * 0.25;
        double t = (bar * meter_.stepsPerBar + step.start) / static_cast<double>(totalSteps);
        // The curve spans 2.8 semitones below the centre to 5.2 above. In a four-bar arch, bar 2
        // starts at t = 0.5, the top.
        double target = center_ + (Contour(shape, t) - 0.35) * 8.0;
        // Every second beat is strong, and so is a note of six sixteenths or more wherever it
        // starts.
        bool strong = step.start % (2 * meter_.stepsPerBeat) == 0 || step.length >= 6;
        bool last = cadenceBar && n + 1 == pattern.size();
        int index;
        // Sixteenths of a run walk the scale one step at a time and skip the cost search; at the
        // edge of the range the clamp repeats the last key. The held landing goes through the
        // normal choice below.
        if (runBar && step.length == 1) {
          index = std::clamp(previous_ + direction, 0, static_cast<int>(scale_.size()) - 1);
          Emit(barBeat, step, index, false, run, section, out);
          continue;
        }
        const std::vector<int>& replay = bar == 0 && hook ? hookMoves_ : motifMoves;
        // The first note is chosen afresh and only the moves after it are replayed, so the motif
        // returns transposed to wherever the tune is now.
        if ((bar == 2 || (bar == 0 && hook)) && n < replay.size() && n > 0) {
          index = std::clamp(previous_ + replay[n], 0, static_cast<int>(scale_.size()) - 1);
          // The hook keeps its steps over any chord (a clash is an appoggiatura); other motifs bend to the chord.
          bool keep = hook && (bar == 0 || motifMoves == hookMoves_);
          if (!keep && strong && !ChordTone(scale_[static_cast<size_t>(index)], beat)) {
            index = Choose(beat, true, target, rng, true);
          }
        } else if (last) {
          index = Cadence(beat, lastPhrase);
        } else {
          index = Choose(beat, strong, target, rng, n == 0 && bar == 0);
        }
        if (runBar && n == 0) {  // leave room for eight steps in the chosen direction
          if (index + 8 * direction >= static_cast<int>(scale_.size()) || index + 8 * direction < 0)
            direction = -direction;
        }
        // Emit overwrites previous_, so the move has to be measured from a copy. Indexes 6, 8, 7
        // after a 6 are stored as 0, 2, -1.
        int before = previous_;
        Emit(barBeat, step, index, strong, -1, section, out);
        if (bar == 0) motifMoves.push_back(index - before);
      }
      if (bar == 0 && hook && hookMoves_.empty()) hookMoves_ = motifMoves;
    }
  }

  // The phrase's final note: the tonic at a section's end when the chord allows it, else the nearest chord tone.
  int Cadence(double beat, bool sectionEnd) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(scale_.size()); ++i) {
      int key = scale_[static_cast<size_t>(i)];
      // Over a V chord, which lacks the tonic, even a section's end settles for the nearest chord
      // tone.
      bool wanted = sectionEnd && ChordTone(score_.key, beat) ? (key - score_.key) % 12 == 0 : ChordTone(key, beat);
      if (!wanted) continue;
      if (best < 0 || std::abs(i - previous_) < std::abs(best - previous_)) best = i;
    }
    return best < 0 ? previous_ : best;
  }

  // Held by reference: score and harmony must outlive the Writer.
  const SongScore& score_;
  const HarmonyPlan& harmony_;
  Meter meter_;
  RhythmPalette palette_;
  std::vector<int> hookMoves_;  // the hook's steps in the scale, fixed the first time it is sung
  std::vector<int> steps_;
  std::vector<int> scale_;  // playable keys, ascending
  int center_ = 72;
  // An index into scale_, not a MIDI key.
  int previous_ = 0;
  int repeats_ = 0;
  int phrase_ = 0;
  int run_ = 0;
};

}  // namespace

std::vector<MelodyNote> WriteMelody(const SongScore& score, const HarmonyPlan& harmony,
                                    const std::vector<SectionSpan>& sections, Rng& rng) {
  Rng cellsRng = rng.Fork(0x5EED);
  // 15 / tempo is the length of a sixteenth in seconds; a tempo of 120 gives exactly 0.125 and
  // already counts as fast.
  const bool fast = 15.0 / score.tempo <= 0.125;
  Writer writer(score, harmony, MakeRhythmPalette(MeterOf(score), score.cells, fast, cellsRng));
  std::vector<MelodyNote> out;
  std::map<std::string, std::pair<size_t, size_t>> written;  // section name -> range in out
  for (size_t s = 0; s < sections.size(); ++s) {
    const SectionSpec& plan = score.sections[s];
    auto again = written.find(plan.name);
    // The name alone is not enough: with another length or progression the old tune would not fit
    // the bars or chords, so the section is composed anew.
    if (again != written.end() &&
        score.sections[static_cast<size_t>(out[again->second.first].section)].bars == plan.bars &&
        score.sections[static_cast<size_t>(out[again->second.first].section)].progression == plan.progression) {
      // A returning section sings its tune again, phrase by phrase.
      auto [first, last] = again->second;
      double shift = sections[s].startBeat - sections[static_cast<size_t>(out[first].section)].startBeat;
      int phraseBase = out[first].phrase;
      std::map<int, int> runs;
      size_t begin = out.size();
      for (size_t i = first; i < last; ++i) {
        // Copied by value, and the loop uses indexes, because push_back may move the vector's
        // storage.
        MelodyNote note = out[i];
        note.beat += shift;
        note.section = static_cast<int>(s);
        // Parks the phrase as a negative number until the second pass: phrase 5 with base 4
        // becomes -2, which decodes to local phrase 1 and then gets a fresh number.
        note.phrase = -1 - (out[i].phrase - phraseBase);
        if (note.run >= 0) {
          if (!runs.count(note.run)) runs[note.run] = writer.NextRun();
          note.run = runs[note.run];
        }
        out.push_back(note);
      }
      std::map<int, int> phrases;
      for (size_t i = begin; i < out.size(); ++i) {
        int local = -1 - out[i].phrase;
        if (!phrases.count(local)) phrases[local] = writer.NextPhrase();
        out[i].phrase = phrases[local];
      }
      if (out.size() > begin) writer.Follow(out.back().key);
      continue;
    }
    size_t begin = out.size();
    // Each section has its own random stream, so the number of draws in one does not shift the
    // next.
    Rng sectionRng = rng.Fork(s + 1);
    writer.WriteSection(static_cast<int>(s), sections[s], plan, sectionRng, out);
    // Only the first version of a name is kept, and only if it has notes, since the lookup above
    // reads the first note of the range.
    if (out.size() > begin && again == written.end()) written[plan.name] = {begin, out.size()};
  }
  return out;
}

}  // namespace songcomposer
