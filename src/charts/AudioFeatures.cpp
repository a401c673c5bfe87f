/*
 * Turns an MP3 into per-hop measurements for chart writing. The file is opened and checked first,
 * then its audio is read in blocks, mixed to mono and cut into hops of 512 samples. Each full hop
 * goes through the aubio beat tracker, onset detector and phase vocoder. The resulting spectrum
 * feeds both the raw melody and bass measures and a median filter that keeps only held tones. That
 * filter answers several hops late, so its three series are padded at both ends to line up with
 * the others. Tags are added only when analysis starts from a path.
 */
#include "charts/AudioFeatures.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "charts/Mp3Tags.h"
#include "engine/audio/Mp3Decoder.h"

namespace pawbeat::charts {
namespace {

constexpr uint_t kHop = 512;
constexpr uint_t kOnsetWindow = 1024;
// Twice the onset window: at 44100 Hz the bins are about 21.5 Hz apart instead of 43, which
// separates low melody notes better at the cost of blurring time.
constexpr uint_t kSpectrumWindow = 2048;
// The register a melody lives in: about G3 to E7. Below it bass and chords crowd the spectrum.
constexpr double kMelodyLowHz = 200.0;
constexpr double kMelodyHighHz = 2600.0;
// A held tone's median over this many hops (about 0.15 s) keeps it and its start; a drum burst shorter than half
// of that is gone.
constexpr size_t kToneHops = 13;
// A partial's rise is measured against the frame this many hops back, most of an analysis window before.
constexpr size_t kRiseHops = 3;
// Songs are read in blocks of this many frames; the decoded song is never held whole.
constexpr int64_t kBlockFrames = kHop * 64;

// The matching aubio del_ function is part of the type, so each handle is freed correctly on every
// return path, including a cancelled analysis.
template <typename T, void (*Free)(T*)>
struct AubioDeleter {
  void operator()(T* p) const {
    if (p) Free(p);
  }
};
template <typename T, void (*Free)(T*)>
using AubioPtr = std::unique_ptr<T, AubioDeleter<T, Free>>;

// MIDI number of the loudest bin in [low, high], refined between its neighbours (a parabola through the three).
float StrongestPitch(const smpl_t* norm, uint_t low, uint_t high, double binHz) {
  uint_t best = low;
  for (uint_t b = low; b <= high; ++b) {
    if (norm[b] > norm[best]) best = b;
  }
  // A silent register gives 0, which stands for no pitch and keeps the parabola and logarithm away
  // from empty data.
  if (norm[best] <= 0) return 0;
  const double a = norm[best - 1], c = norm[best + 1], m = norm[best];
  const double denominator = a - 2 * m + c;
  // With neighbours 1 and 2 around a peak of 4, the denominator is 1 - 8 + 2 = -5 and the shift
  // 0.5 * (1 - 2) / -5 = 0.1 bin, towards the louder side. A flat top has denominator 0 and stays
  // on the bin.
  const double shift = denominator != 0 ? 0.5 * (a - c) / denominator : 0;
  const double hz = (best + shift) * binHz;
  return static_cast<float>(69.0 + 12.0 * std::log2(hz / 440.0));
}

// The held tones of the melody register: each bin's median over the last kToneHops spectra, which lags the
// audio by half of that; the measurements are written at the hop they belong to.
class HeldTones {
 public:
  HeldTones(uint_t low, uint_t high, double binHz)
      : low_(low), width_(high - low + 3), binHz_(binHz), ring_(kToneHops * width_), past_(kRiseHops + 1) {
    for (auto& frame : past_) frame.assign(width_, 0.0f);
  }

  // Expects one call per hop, in order. The range is copied with one extra bin on each side, so
  // the peak's neighbours exist even when the peak is the first or last bin of the register.
  void Add(const smpl_t* norm, AudioFeatures& out) {
    std::copy(norm + low_ - 1, norm + low_ - 1 + width_,
              ring_.begin() + static_cast<long>((count_ % kToneHops) * width_));
    ++count_;
    if (count_ < kToneHops) {
      // Hops 1 to 6 write zeros, hops 7 to 12 write nothing, and hop 13 writes the first median.
      // That lands at index 6, the middle of the 13 hops it covers.
      if (count_ <= kToneHops / 2) Push(out, 0, 0, 0);
      return;
    }
    // Four frames are kept in rotation. With frames_ at 5, now is slot 1, before is slot 2 (frame
    // 2) and last is slot 0 (frame 4), so the three never share a slot.
    std::vector<float>& now = past_[frames_ % past_.size()];
    const std::vector<float>& before = past_[(frames_ + 1) % past_.size()];  // kRiseHops frames back
    const std::vector<float>& last = past_[(frames_ + past_.size() - 1) % past_.size()];
    float column[kToneHops];
    for (size_t b = 0; b < width_; ++b) {
      for (size_t k = 0; k < kToneHops; ++k) column[k] = ring_[k * width_ + b];
      // Only the middle value is needed, so a partial sort is enough. Order within the ring does
      // not matter: a bin must be loud in at least 7 of 13 hops to survive.
      std::nth_element(column, column + kToneHops / 2, column + kToneHops);
      now[b] = column[kToneHops / 2];
    }
    float flux = 0;
    size_t best = 1;
    for (size_t b = 1; b + 1 < width_; ++b) {
      flux += std::max(0.0f, now[b] - last[b]);
      if (now[b] > now[best]) best = b;
    }
    const float at = now[best - 1] + now[best] + now[best + 1];
    const float was = before[best - 1] + before[best] + before[best + 1];
    // Doubling the magnitude gives about 6 dB. The small constant keeps silence from dividing by
    // zero or taking the log of zero, and the first three frames report 0 because they have no
    // frame that far back.
    const float rise = frames_ >= kRiseHops ? 20.0f * std::log10((at + 1e-4f) / (was + 1e-4f)) : 0.0f;
    float pitch = 0;
    if (now[best] > 0) {
      const double a = now[best - 1], c = now[best + 1], m = now[best];
      const double denominator = a - 2 * m + c;
      const double shift = denominator != 0 ? 0.5 * (a - c) / denominator : 0;
      // Column 0 holds bin low_ - 1, so the column index is shifted back to a spectrum bin before
      // converting to Hz.
      const double hz = (static_cast<double>(low_ - 1 + best) + shift) * binHz_;
      pitch = static_cast<float>(69.0 + 12.0 * std::log2(hz / 440.0));
    }
    ++frames_;
    Push(out, flux, rise, pitch);
  }

  // The last half window, never filtered: nothing is held there.
  void Finish(AudioFeatures& out) const {
    while (out.toneFlux.size() < out.loudness.size()) Push(out, 0, 0, 0);
  }

 private:
  // The three series grow together, so Finish can test the length of one for all.
  static void Push(AudioFeatures& out, float flux, float rise, float pitch) {
    out.toneFlux.push_back(flux);
    out.toneRise.push_back(rise);
    out.tonePitch.push_back(pitch);
  }

  uint_t low_;
  // Must stay declared before ring_, whose size is computed from it during construction.
  size_t width_;
  double binHz_;
  std::vector<float> ring_;
  std::vector<std::vector<float>> past_;
  // Counts spectra received, while frames_ counts medians produced; they differ by 12 once the
  // ring has filled.
  size_t count_ = 0;
  size_t frames_ = 0;
};

}  // namespace

std::unique_ptr<engine::Mp3Decoder> OpenMp3File(const std::string& path, std::string& error, std::uintmax_t maxBytes) {
  std::error_code sizeError;
  const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
  std::ifstream file(path, std::ios::binary);
  if (sizeError || !file) {
    error = "cannot read the file";
    return nullptr;
  }
  // Checked before the contents are read, so an oversized file is never loaded into memory.
  if (size > maxBytes) {
    error = "too large";
    return nullptr;
  }
  auto bytes =
      std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  std::unique_ptr<engine::Mp3Decoder> decoder = engine::Mp3Decoder::Open(bytes, error);
  // Refusing zero frames or a zero rate here also protects the divisions by both in AnalyseMp3.
  if (!decoder || decoder->Frames() <= 0 || decoder->SampleRate() <= 0) {
    if (error.empty()) error = "no MP3 audio";
    return nullptr;
  }
  return decoder;
}

std::optional<AudioFeatures> AnalyseMp3File(const std::string& path, std::string& error,
                                            const std::function<bool(double)>& progress) {
  std::unique_ptr<engine::Mp3Decoder> decoder = OpenMp3File(path, error);
  if (!decoder) return std::nullopt;
  std::optional<AudioFeatures> features = AnalyseMp3(*decoder, error, progress);
  if (!features) return std::nullopt;
  // Read only after the analysis succeeds, so a failed or cancelled song costs no tag reading.
  Mp3Tags tags = ReadMp3Tags(path);
  features->title = tags.title;
  features->artist = tags.artist;
  return features;
}

std::optional<AudioFeatures> AnalyseMp3(engine::Mp3Decoder& decoder, std::string& error,
                                        const std::function<bool(double)>& progress) {
  const uint_t rate = static_cast<uint_t>(decoder.SampleRate());
  const int channels = decoder.Channels();

  AubioPtr<aubio_tempo_t, del_aubio_tempo> tempo(new_aubio_tempo("default", kOnsetWindow, kHop, rate));
  AubioPtr<aubio_onset_t, del_aubio_onset> onset(new_aubio_onset("specflux", kOnsetWindow, kHop, rate));
  AubioPtr<aubio_pvoc_t, del_aubio_pvoc> pvoc(new_aubio_pvoc(kSpectrumWindow, kHop));
  AubioPtr<cvec_t, del_cvec> spectrum(new_cvec(kSpectrumWindow));
  AubioPtr<fvec_t, del_fvec> hop(new_fvec(kHop));
  AubioPtr<fvec_t, del_fvec> out(new_fvec(1));
  if (!tempo || !onset || !pvoc || !spectrum || !hop || !out) {
    error = "the analysis could not start";
    return std::nullopt;
  }
  // Onsets closer together than 50 ms are reported once, and the next line ignores those quieter
  // than -50 dB.
  aubio_onset_set_minioi_ms(onset.get(), 50);
  aubio_onset_set_silence(onset.get(), -50);
  const double binHz = static_cast<double>(rate) / kSpectrumWindow;
  const uint_t lowBin = static_cast<uint_t>(kMelodyLowHz / binHz);
  // At 44100 Hz the register is bins 9 to 120. For very low sample rates the cap keeps highBin + 1
  // inside the spectrum, since the peak's right neighbour is read.
  const uint_t highBin = std::min<uint_t>(static_cast<uint_t>(kMelodyHighHz / binHz), spectrum->length - 2);
  // Starts at zero, so the first hop's whole magnitude counts as a rise.
  std::vector<float> previous(spectrum->length, 0.0f);
  HeldTones tones(lowBin, highBin, binHz);

  AudioFeatures features;
  features.hopSeconds = static_cast<double>(kHop) / rate;
  std::vector<int16_t> block(static_cast<size_t>(kBlockFrames * channels));
  uint_t filled = 0;
  int64_t done = 0;
  const int64_t total = decoder.Frames();
  for (;;) {
    const int64_t got = decoder.Read(block.data(), kBlockFrames);
    if (got <= 0) break;
    for (int64_t f = 0; f < got; ++f) {
      float sum = 0;
      for (int c = 0; c < channels; ++c) sum += block[static_cast<size_t>(f * channels + c)];
      // Averages the channels and scales to full scale 1: stereo samples 16384 and 0 give 16384 /
      // 65536 = 0.25.
      hop->data[filled++] = sum / (32768.0f * channels);
      // The fill count carries over between reads, so a short read does not break a hop. A last
      // incomplete hop is not measured, though its frames still count towards the song's seconds.
      if (filled < kHop) continue;
      filled = 0;
      aubio_tempo_do(tempo.get(), hop.get(), out.get());
      // The tracker's own time is stored rather than the hop's start, as a beat can fall inside a
      // hop.
      if (out->data[0] != 0) features.beats.push_back(aubio_tempo_get_last_s(tempo.get()));
      aubio_onset_do(onset.get(), hop.get(), out.get());
      if (out->data[0] != 0) features.onsets.push_back(aubio_onset_get_last_s(onset.get()));
      // Valid only after aubio_onset_do has run on this hop, as it reads the value that call
      // computed.
      features.accent.push_back(aubio_onset_get_descriptor(onset.get()));
      aubio_pvoc_do(pvoc.get(), hop.get(), spectrum.get());
      tones.Add(spectrum->norm, features);
      features.melodyPitch.push_back(StrongestPitch(spectrum->norm, lowBin, highBin, binHz));
      {
        uint_t best = lowBin;
        for (uint_t b = lowBin; b <= highBin; ++b) {
          if (spectrum->norm[b] > spectrum->norm[best]) best = b;
        }
        // This comparison has to come before the flux loop below, which overwrites previous with
        // the current hop.
        float now = 0, before = 0;
        for (uint_t b = best - 1; b <= best + 1; ++b) {
          now += spectrum->norm[b];
          before += previous[b];
        }
        features.leadRise.push_back(std::max(0.0f, now - before));
        features.leadLevel.push_back(now);
      }
      float flux = 0;
      for (uint_t b = lowBin; b <= highBin; ++b) {
        flux += std::max(0.0f, spectrum->norm[b] - previous[b]);
        previous[b] = spectrum->norm[b];
      }
      features.melodyFlux.push_back(flux);
      float level = 0;
      for (uint_t b = lowBin; b <= highBin; ++b) level += spectrum->norm[b];
      features.melodyLevel.push_back(level);
      float bass = 0;
      // Skips bin 0, the constant offset. The melody loop left these lower bins of previous
      // untouched, so they still hold the last hop here.
      for (uint_t b = 1; b < lowBin; ++b) {
        bass += std::max(0.0f, spectrum->norm[b] - previous[b]);
        previous[b] = spectrum->norm[b];
      }
      features.bassFlux.push_back(bass);
      double energy = 0;
      for (uint_t i = 0; i < kHop; ++i) energy += static_cast<double>(hop->data[i]) * hop->data[i];
      features.loudness.push_back(static_cast<float>(std::sqrt(energy / kHop)));
    }
    done += got;
    // Asked once per block, about 0.74 s of audio at 44100 Hz. Stopping discards everything
    // measured so far.
    if (progress && !progress(static_cast<double>(done) / static_cast<double>(total))) {
      error = "cancelled";
      return std::nullopt;
    }
  }
  // Runs after the last hop, when loudness has its final length, so every held-tone series ends up
  // as long as the others.
  tones.Finish(features);
  features.seconds = static_cast<double>(done) / rate;
  return features;
}

}  // namespace pawbeat::charts
