#include "Composer.h"

#include <algorithm>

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

void AddMelodyNotes(const std::vector<MelodyNote>& melody, const std::vector<SectionSpan>& sections,
                    std::vector<NoteEvent>& out) {
  // The lead follows the section's energy (about 5 dB softer in a quiet section than a full one), so sections
  // differ in loudness and not only in how many parts play.
  static const int kEnergyVelocity[4] = {-30, -16, -6, 0};
  for (const MelodyNote& m : melody) {
    // Runs carry slide points, one per note: played hard and detached, so each note is a fresh attack and not
    // a smear up the scale.
    int velocity = m.run >= 0 ? 124 : m.strong ? 112 : 102;
    velocity += kEnergyVelocity[std::clamp(sections[static_cast<size_t>(m.section)].energy, 0, 3)];
    double length = m.run >= 0 ? m.length * 0.55 : m.length >= 1.0 ? m.length - 0.08 : m.length * 0.9;
    out.push_back({m.beat, length, kLeadChannel, m.key, velocity});
  }
}

int ChannelOfRole(const std::string& role) {
  if (role == "drums") return kDrumChannel;
  if (role == "chords") return 1;
  if (role == "bass") return 2;
  if (role == "pad") return 3;
  return 4;  // counter
}

// Drop-outs and key changes, per section: muted roles lose their notes there (a crash on the downbeat after a
// drum drop-out stays: it marks the way back in), and a transposed section moves every pitched note, the
// melody's too; the closing chord follows the last section.
void ArrangeSections(const SongScore& score, Composition& c) {
  auto sectionAt = [&c](double beat) {
    for (size_t s = 0; s < c.sections.size(); ++s) {
      if (beat < c.sections[s].endBeat - 1e-9) return s;
    }
    return c.sections.size() - 1;
  };
  std::vector<NoteEvent> kept;
  kept.reserve(c.notes.size());
  for (NoteEvent n : c.notes) {
    const SectionSpec& plan = score.sections[sectionAt(n.beat)];
    bool muted = false;
    for (const std::string& role : plan.mute) muted = muted || ChannelOfRole(role) == n.channel;
    if (muted && n.beat < c.finalBeat - 1e-9) continue;
    if (n.channel != kDrumChannel) n.key = std::clamp(n.key + plan.transpose, 0, 127);
    kept.push_back(n);
  }
  c.notes = std::move(kept);
  for (MelodyNote& m : c.melody) m.key += score.sections[sectionAt(m.beat)].transpose;
}

}  // namespace

bool ScoreStylesKnown(const SongScore& score, std::string& error) {
  if (!IsKnownDrumStyle(score.drums)) {
    error = "unknown drum style \"" + score.drums + "\"";
    return false;
  }
  if (DrumStyleSteps(score.drums) != 0 && DrumStyleSteps(score.drums) != MeterOf(score).stepsPerBar) {
    error = "drum style \"" + score.drums + "\" does not fit a bar of " + score.meter;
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
  const Meter meter = MeterOf(score);
  const double barBeats = meter.BeatsPerBar();
  double beat = 0;
  for (const SectionSpec& part : score.sections) {
    c.sections.push_back({beat, beat + barBeats * part.bars, part.energy});
    beat += barBeats * part.bars;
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
  AddMelodyNotes(c.melody, c.sections, c.notes);

  // 3. Band and drums.
  AddAccompaniment(score, harmony, c.sections, c.notes);
  int fills = 0;
  for (size_t s = 0; s < c.sections.size(); ++s) {
    const SectionSpan& span = c.sections[s];
    bool nextLouder = s + 1 < c.sections.size() && c.sections[s + 1].energy >= 1;
    for (double bar = span.startBeat; bar < span.endBeat - 1e-9; bar += barBeats) {
      bool fill = nextLouder && bar + barBeats >= span.endBeat - 1e-9;
      AddDrumBar(score.drums, span.energy, bar, barBeats, fill, fill ? fills++ : 0, c.notes);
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
  ArrangeSections(score, c);
  return c;
}

}  // namespace songcomposer
