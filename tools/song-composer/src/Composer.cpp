#include "Composer.h"

#include "Accompaniment.h"
#include "DrumPatterns.h"
#include "Harmony.h"
#include "MelodyWriter.h"
#include "Rng.h"

namespace songcomposer {
namespace {


ChannelSetup Setup(int channel, const InstrumentSpec& part) {
  return {channel, 0, part.program, part.volume, part.pan, part.reverb, part.chorus};
}

void AddMelodyNotes(const std::vector<MelodyNote>& melody, std::vector<NoteEvent>& out) {
  for (const MelodyNote& m : melody) {
    // Runs carry slide points, one per note: played hard and detached, so each note is a fresh attack and not
    // a smear up the scale.
    int velocity = m.run >= 0 ? 124 : m.strong ? 112 : 102;
    double length = m.run >= 0 ? m.length * 0.55 : m.length >= 1.0 ? m.length - 0.08 : m.length * 0.9;
    out.push_back({m.beat, length, kLeadChannel, m.key, velocity});
  }
}

}  // namespace

bool ScoreStylesKnown(const SongScore& score, std::string& error) {
  if (!IsKnownDrumStyle(score.drums)) {
    error = "unknown drum style \"" + score.drums + "\"";
    return false;
  }
  const std::pair<const char*, const InstrumentSpec*> chordRoles[] = {
      {"chords", &score.chords}, {"pad", &score.pad}, {"counter", &score.counter}};
  for (auto [role, part] : chordRoles) {
    if (part->enabled && !part->style.empty() && !IsKnownChordStyle(part->style)) {
      error = std::string("instrument \"") + role + "\": unknown style \"" + part->style + "\"";
      return false;
    }
  }
  if (!score.bass.style.empty() && !IsKnownBassStyle(score.bass.style)) {
    error = "instrument \"bass\": unknown style \"" + score.bass.style + "\"";
    return false;
  }
  return true;
}

Composition Compose(const SongScore& score) {
  Composition c;
  c.grid = TimeGrid(score.tempo, score.swing);
  double beat = 0;
  for (const SectionSpec& part : score.sections) {
    c.sections.push_back({beat, beat + 4.0 * part.bars, part.energy});
    beat += 4.0 * part.bars;
  }
  c.finalBeat = beat;

  // 1. Channels: lead, band, drums.
  c.channels.push_back(Setup(kLeadChannel, score.lead));
  if (score.chords.enabled) c.channels.push_back(Setup(1, score.chords));
  if (score.bass.enabled) c.channels.push_back(Setup(2, score.bass));
  if (score.pad.enabled) c.channels.push_back(Setup(3, score.pad));
  if (score.counter.enabled) c.channels.push_back(Setup(4, score.counter));
  int kit = score.drumKit >= 0 ? score.drumKit : DefaultDrumKit(score.drums);
  c.channels.push_back({kDrumChannel, 128, kit, score.drumVolume, 64, 30, 0});

  // 2. Harmony and melody, each from its own stream of the seed.
  Rng rng(score.seed);
  HarmonyPlan harmony(score, c.sections);
  Rng melodyRng = rng.Fork(1);
  c.melody = WriteMelody(score, harmony, c.sections, melodyRng);
  AddMelodyNotes(c.melody, c.notes);

  // 3. Band and drums.
  AddAccompaniment(score, harmony, c.sections, c.notes);
  int fills = 0;
  for (size_t s = 0; s < c.sections.size(); ++s) {
    const SectionSpan& span = c.sections[s];
    bool nextLouder = s + 1 < c.sections.size() && c.sections[s + 1].energy >= 1;
    for (double bar = span.startBeat; bar < span.endBeat - 1e-9; bar += 4.0) {
      bool fill = nextLouder && bar + 4.0 >= span.endBeat - 1e-9;
      AddDrumBar(score.drums, span.energy, bar, fill, fill ? fills++ : 0, c.notes);
    }
    if (s > 0 && span.energy >= 2 && score.drums != "none") AddCrash(span.startBeat, false, c.notes);
  }

  // 4. The closing chord: the last tile, with a long ring.
  double ring = c.tailSeconds / c.grid.SecondsPerBeat();
  AddClosingChord(score, c.finalBeat, ring * 0.8, c.notes);
  int tonic = 60 + score.key + 12 * score.lead.octave;
  while (tonic < 66) tonic += 12;
  c.notes.push_back({c.finalBeat, ring * 0.8, kLeadChannel, tonic, 104});
  int lastPhrase = c.melody.empty() ? 0 : c.melody.back().phrase + 1;
  c.melody.push_back({c.finalBeat, ring, tonic, static_cast<int>(c.sections.size()) - 1, lastPhrase, true, false, -1});
  if (score.drums != "none") AddCrash(c.finalBeat, true, c.notes);
  return c;
}

}  // namespace songcomposer
