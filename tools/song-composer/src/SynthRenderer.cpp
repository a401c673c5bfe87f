/*
 * Turns a composition into 16-bit stereo samples in two stages. Notes first become a sorted list
 * of on and off events on block boundaries, and a loop alternates between sending the events that
 * are due and letting the synth write audio up to the next one. The whole mix is held as floats
 * because the gain depends on its overall level, so levelling, limiting and fading run only after
 * the last block. A synth or sound font failure returns early with the error text set and ok still
 * false.
 */
#include "SynthRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace songcomposer {
namespace {

constexpr int kBlock = 64;  // FluidSynth's internal block: events take effect on its boundaries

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

RenderResult RenderComposition(const Composition& c, const std::string& soundFontPath) {
  RenderResult result;
  for (int level = 0; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, Quiet, nullptr);
  std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
  fluid_settings_setnum(settings.get(), "synth.sample-rate", kSampleRate);
  fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
  fluid_settings_setint(settings.get(), "synth.polyphony", 256);
  fluid_settings_setnum(settings.get(), "synth.gain", 0.4);
  fluid_settings_setint(settings.get(), "synth.reverb.active", 1);
  fluid_settings_setint(settings.get(), "synth.chorus.active", 1);
  // Declared after the settings so that it is destroyed before them; the synth needs them for its
  // whole life.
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
    // The bank must be chosen before the program change, which looks up the program in the
    // channel's current bank. Bank 128 holds the percussion kits.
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
  std::vector<float> left(static_cast<size_t>(total)), right(static_cast<size_t>(total));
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
    // Render up to the next event or the end. The last stretch may be shorter than a block, since
    // the total need not be a multiple of 64.
    int64_t until = next < events.size() ? std::min(total, events[next].frame) : total;
    until = std::max(until, frame + kBlock);
    until = std::min(until, total);
    auto count = static_cast<int>(until - frame);
    fluid_synth_write_float(synth.get(), count, left.data() + frame, 0, 1, right.data() + frame, 0, 1);
    frame = until;
  }

  // Level: bring the mix to a common loudness, round off the few peaks above it with a soft knee, and fade the
  // last 0.4 s so the ring-out ends in silence.
  double energy = 0;
  for (int64_t i = 0; i < total; ++i) energy += left[i] * left[i] + right[i] * right[i];
  // The tiny offset keeps the division below finite for a silent mix.
  const double rms = std::sqrt(energy / (2.0 * static_cast<double>(std::max<int64_t>(1, total)))) + 1e-9;
  float peak = 1e-6f;
  for (int64_t i = 0; i < total; ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
  // A peak of 0.35 gives gain 2; otherwise an RMS of 0.05 gives gain 3.
  const float gain = c.peakLevel ? 0.7f / peak : static_cast<float>(0.15 / rms);
  // Values up to 0.6 pass unchanged and larger ones approach 0.95, so the 16-bit conversion cannot
  // overflow. For example, 0.7 becomes about 0.697.
  auto limit = [](float v) {
    constexpr float kKnee = 0.6f, kRoom = 0.35f;
    float a = std::fabs(v);
    if (a <= kKnee) return v;
    float shaped = kKnee + kRoom * std::tanh((a - kKnee) / kRoom);
    return v < 0 ? -shaped : shaped;
  };
  // 17640 frames, or the whole length of a shorter piece.
  const int64_t fade = std::min<int64_t>(total, kSampleRate * 2 / 5);
  result.pcm.resize(static_cast<size_t>(total) * 2);
  for (int64_t i = 0; i < total; ++i) {
    float g = gain;
    // Falls linearly from 1 to 1/17640 on the last frame of a full-length fade.
    if (i >= total - fade) g *= static_cast<float>(total - i) / static_cast<float>(fade);
    result.pcm[2 * i] = static_cast<int16_t>(std::lrint(limit(left[i] * g) * 32767.0f));
    result.pcm[2 * i + 1] = static_cast<int16_t>(std::lrint(limit(right[i] * g) * 32767.0f));
  }
  result.ok = true;
  return result;
}

}  // namespace songcomposer
