#include "SynthRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "ChartMix.h"
#include "Mastering.h"

namespace songcomposer {
namespace {

constexpr int kBlock = 64;    // FluidSynth's internal block: events take effect on its boundaries
constexpr int kGroups = 16;   // one dry output per MIDI channel
constexpr int kChunk = 4096;  // frames rendered per call

struct MidiEvent {
  int64_t frame;
  int order;  // note-offs before note-ons at the same frame, so a repeated key re-strikes
  int channel;
  int key;
  int velocity;  // 0 = note off
};

void Quiet(int, const char*, void*) {}

struct SynthDeleter {
  void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};
struct SettingsDeleter {
  void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};

// Rounds to the nearest sample, then down to a block start: 0.08 s is sample 3528, which becomes
// 3520 (55 blocks).
int64_t FrameAt(double seconds) {
  auto frame = static_cast<int64_t>(std::llround(seconds * kSampleRate));
  return (frame / kBlock) * kBlock;
}

std::vector<MidiEvent> Schedule(const Composition& c) {
  std::vector<MidiEvent> events;
  events.reserve(c.notes.size() * 2);
  for (const NoteEvent& n : c.notes) {
    int64_t on = FrameAt(c.grid.Seconds(n.beat));
    // A note shorter than a block could start and end on the same frame, where its off would sort
    // before its on and leave it sounding, so it lasts at least one block.
    int64_t off = std::max(on + kBlock, FrameAt(c.grid.Seconds(n.beat + n.length)));
    // The lower bound is 1 because velocity 0 marks a note-off here.
    events.push_back({on, 1, n.channel, n.key, std::clamp(n.velocity, 1, 127)});
    events.push_back({off, 0, n.channel, n.key, 0});
  }
  // Channel and key break the remaining ties, so the order sent to the synth does not depend on
  // how the score lists its notes.
  std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) {
    if (a.frame != b.frame) return a.frame < b.frame;
    if (a.order != b.order) return a.order < b.order;
    if (a.channel != b.channel) return a.channel < b.channel;
    return a.key < b.key;
  });
  return events;
}

}  // namespace

RenderResult RenderComposition(const Composition& c, const std::string& soundFontPath,
                               const std::vector<double>& chartedTimes, const std::vector<Span>& runs) {
  RenderResult result;
  for (int level = 0; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, Quiet, nullptr);
  std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
  fluid_settings_setnum(settings.get(), "synth.sample-rate", kSampleRate);
  fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
  fluid_settings_setint(settings.get(), "synth.polyphony", 256);
  fluid_settings_setint(settings.get(), "synth.audio-channels", kGroups);
  fluid_settings_setint(settings.get(), "synth.audio-groups", kGroups);
  fluid_settings_setnum(settings.get(), "synth.gain", 0.4);
  fluid_settings_setint(settings.get(), "synth.reverb.active", 1);
  // Short sounds play without chorus: its two sides are nearly opposite in phase.
  fluid_settings_setint(settings.get(), "synth.chorus.active", c.shortSound ? 0 : 1);
  std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
  if (!synth) {
    result.error = "FluidSynth could not start";
    return result;
  }
  if (fluid_synth_sfload(synth.get(), soundFontPath.c_str(), 1) == FLUID_FAILED) {
    result.error = "cannot load the sound font " + soundFontPath;
    return result;
  }
  fluid_synth_set_reverb_group_roomsize(synth.get(), -1, 0.55);
  fluid_synth_set_reverb_group_level(synth.get(), -1, 0.7);
  // The synth leads of the sound font send much to the chorus, whose two sides are nearly opposite in phase: at
  // the default level they would cancel on a mono phone speaker. A lower level keeps the mix mono-safe.
  fluid_synth_set_chorus_group_level(synth.get(), -1, 0.5);
  for (const ChannelSetup& ch : c.channels) {
    if (ch.channel == kDrumChannel) {
      fluid_synth_bank_select(synth.get(), ch.channel, 128);
    }
    fluid_synth_program_change(synth.get(), ch.channel, ch.program);
    fluid_synth_cc(synth.get(), ch.channel, 7, ch.volume);
    fluid_synth_cc(synth.get(), ch.channel, 10, ch.pan);
    fluid_synth_cc(synth.get(), ch.channel, 91, ch.reverb);
    fluid_synth_cc(synth.get(), ch.channel, 93, ch.chorus);
  }

  const int64_t total = static_cast<int64_t>(std::ceil(c.LengthSeconds() * kSampleRate));
  Stems stems;
  stems.lead.left.assign(static_cast<size_t>(total), 0.0f);
  stems.lead.right.assign(static_cast<size_t>(total), 0.0f);
  stems.band = stems.lead;
  // Every MIDI channel renders dry into its own pair of buffers (one audio group each); reverb and chorus of all
  // channels share one pair that goes to the band.
  std::vector<int> others;
  for (const ChannelSetup& ch : c.channels) {
    if (ch.channel != kLeadChannel) others.push_back(ch.channel);
  }
  stems.others.assign(others.size(), StemMeter(kSampleRate));
  std::vector<float> dry(static_cast<size_t>(kGroups * 2 * kChunk)), fx(static_cast<size_t>(2 * kChunk));
  std::vector<float*> dryOut(kGroups * 2), fxOut(4);
  std::vector<StemMeter*> meterOf(kGroups, nullptr);
  meterOf[kLeadChannel] = &stems.leadMeter;
  for (size_t i = 0; i < others.size(); ++i) meterOf[static_cast<size_t>(others[i])] = &stems.others[i];
  auto render = [&](int64_t at, int count) {
    std::fill(dry.begin(), dry.end(), 0.0f);
    std::fill(fx.begin(), fx.end(), 0.0f);
    for (int g = 0; g < kGroups * 2; ++g) dryOut[static_cast<size_t>(g)] = dry.data() + g * kChunk;
    fxOut = {fx.data(), fx.data() + kChunk, fx.data(), fx.data() + kChunk};
    fluid_synth_process(synth.get(), count, 4, fxOut.data(), kGroups * 2, dryOut.data());
    float* leadL = stems.lead.left.data() + at;
    float* leadR = stems.lead.right.data() + at;
    float* bandL = stems.band.left.data() + at;
    float* bandR = stems.band.right.data() + at;
    for (int g = 0; g < kGroups; ++g) {
      const float* l = dryOut[static_cast<size_t>(2 * g)];
      const float* r = dryOut[static_cast<size_t>(2 * g + 1)];
      if (!meterOf[static_cast<size_t>(g)]) continue;
      meterOf[static_cast<size_t>(g)]->Add(l, r, count);
      float* toL = g == kLeadChannel ? leadL : bandL;
      float* toR = g == kLeadChannel ? leadR : bandR;
      for (int i = 0; i < count; ++i) {
        toL[i] += l[i];
        toR[i] += r[i];
      }
    }
    for (int i = 0; i < count; ++i) {
      bandL[i] += fx[static_cast<size_t>(i)];
      bandR[i] += fx[static_cast<size_t>(kChunk + i)];
    }
  };
  std::vector<MidiEvent> events = Schedule(c);
  size_t next = 0;
  int64_t frame = 0;
  while (frame < total) {
    while (next < events.size() && events[next].frame <= frame) {
      const MidiEvent& e = events[next++];
      if (e.velocity > 0) {
        fluid_synth_noteon(synth.get(), e.channel, e.key, e.velocity);
      } else {
        fluid_synth_noteoff(synth.get(), e.channel, e.key);
      }
    }
    int64_t until = next < events.size() ? std::min(total, events[next].frame) : total;
    until = std::max(until, frame + kBlock);
    until = std::min({until, total, frame + kChunk});
    render(frame, static_cast<int>(until - frame));
    frame = until;
  }

  StereoBuffer mix;
  result.mix = MixForChart(stems, chartedTimes, runs, kSampleRate, mix);
  if (!c.shortSound) RideSections(c, kSampleRate, mix);
  stems = Stems();  // the stems are no longer needed: free them before mastering copies the mix

  // A sound effect is one mono voice on both sides: nothing of it can cancel on a mono phone speaker.
  if (c.shortSound) {
    for (size_t i = 0; i < mix.Frames(); ++i) mix.left[i] = mix.right[i] = 0.5f * (mix.left[i] + mix.right[i]);
  }
  // Fade the ring-out (at most its last 0.4 s) so it ends in silence, then master to the loudness target under
  // the peak ceiling.
  const auto fade =
      static_cast<size_t>(std::min<int64_t>(total, static_cast<int64_t>(std::min(0.4, c.tailSeconds) * kSampleRate)));
  for (size_t i = mix.Frames() - fade; i < mix.Frames(); ++i) {
    float g = static_cast<float>(mix.Frames() - i) / static_cast<float>(fade);
    mix.left[i] *= g;
    mix.right[i] *= g;
  }
  result.mastering = Master(mix, kSampleRate, c.shortSound);
  result.pcm.resize(static_cast<size_t>(total) * 2);
  auto sample = [](float v) { return static_cast<int16_t>(std::lrint(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); };
  for (size_t i = 0; i < mix.Frames(); ++i) {
    result.pcm[2 * i] = sample(mix.left[i]);
    result.pcm[2 * i + 1] = sample(mix.right[i]);
  }
  result.ok = true;
  return result;
}

}  // namespace songcomposer
