#pragma once
// What a song's audio tells a chart writer, measured with aubio while the MP3 is decoded block by block (only
// the measurements are kept, never the decoded song): the beats, the note onsets, and per hop the pitch of the
// strongest partial in the melody's register (a monophonic pitch tracker follows the bass in a full mix), how
// much that register rose (its spectral flux: where a melody note starts) and the loudness; plus the title and
// artist of the ID3 tag.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Mp3Decoder.h"

namespace pawbeat::charts {

struct AudioFeatures {
  double seconds = 0;              // length of the decoded audio
  double hopSeconds = 0;           // spacing of `pitch`, `pitchConfidence` and `loudness`
  std::vector<double> beats;       // seconds
  std::vector<double> onsets;      // seconds, rising
  std::vector<float> melodyPitch;  // MIDI note number of the strongest partial in the melody register, per hop
  std::vector<float> melodyFlux;   // positive spectral change in that register, per hop
  std::vector<float> loudness;     // RMS per hop, 0..1 full scale
  std::vector<float> accent;       // the onset detector's spectral flux over the whole band, per hop
  std::vector<float> leadRise;     // how much the strongest partial of the melody register rose, per hop
  std::vector<float> leadLevel;    // magnitude of the strongest partial of the melody register, per hop
  std::vector<float> melodyLevel;  // magnitude summed over the melody register, per hop
  std::vector<float> bassFlux;     // positive spectral change below the melody register (kick, bass), per hop
  // The same register with drum hits filtered out: each bin's median over a fifth of a second, which keeps a held
  // tone and the step where it starts but not a burst shorter than half of that (a kick, a snare, a hi-hat).
  std::vector<float> toneFlux;   // positive change of the held tones, per hop
  std::vector<float> toneRise;   // dB the strongest held partial rose over the last few hops, per hop
  std::vector<float> tonePitch;  // MIDI number of the strongest held partial, per hop
  std::string title;
  std::string artist;
};

// The MP3 at `path` ready to measure, or nullptr with `error` set when it cannot be read, is larger than
// `maxBytes` (error "too large") or is no MP3 audio. The file's bytes are held (the decoded audio never is).
std::unique_ptr<engine::Mp3Decoder> OpenMp3File(const std::string& path, std::string& error,
                                                std::uintmax_t maxBytes = UINTMAX_MAX);

// Measures what `decoder` plays from its position to the end, block by block; no title or artist. `progress` as
// below.
std::optional<AudioFeatures> AnalyseMp3(engine::Mp3Decoder& decoder, std::string& error,
                                        const std::function<bool(double)>& progress = {});

// Reads and measures the MP3 at `path`; nullopt with `error` set when it cannot be read or is no MP3 audio.
// `progress` (may be empty) hears 0..1 as the decode goes; returning false from it stops the analysis (error
// "cancelled").
std::optional<AudioFeatures> AnalyseMp3File(const std::string& path, std::string& error,
                                            const std::function<bool(double)>& progress = {});

}  // namespace pawbeat::charts
