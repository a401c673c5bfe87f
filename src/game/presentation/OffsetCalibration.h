#pragma once
// Tap-along calibration of the audio offset. A click track (4 lead-in clicks, then 16 counted ones, a click every
// half second) plays on the music source, so its clock is the song clock the run follows, with the latency the
// device reports already taken off. Each tap is matched to the nearest counted click; the median of the taps'
// offsets is the suggested audio offset, and their median absolute deviation the spread shown beside it. A tap
// far from any counted click (a lead-in click, a stray key) is not counted.

#include <vector>

#include "engine/audio/AudioClip.h"

namespace pawbeat {

class OffsetCalibration {
 public:
  static constexpr int kLeadIn = 4;
  static constexpr int kBeats = 16;
  static constexpr double kBeatSeconds = 0.5;
  static constexpr int kSampleRate = 44100;

  struct Summary {
    int taps = 0;
    double medianMs = 0.0;
    double spreadMs = 0.0;
    int suggestedMs = 0;
  };

  // The click track: a short bright click on every beat, lead-in included, and a beat of silence after the last.
  static engine::AudioClipPtr ClickTrack();
  // Clip time of click `index` (0 = the first lead-in click).
  static double ClickTime(int index) { return (index + 1) * kBeatSeconds; }

  void Reset() { offsetsMs_.clear(); }
  // A tap heard at `songTime` (the click track's clock); false when it is not counted.
  bool Tap(double songTime);
  bool Done() const { return static_cast<int>(offsetsMs_.size()) >= kBeats; }
  int Taps() const { return static_cast<int>(offsetsMs_.size()); }
  // The clip time after which no more taps can count.
  static double EndTime() { return ClickTime(kLeadIn + kBeats - 1) + kBeatSeconds / 2; }
  Summary Result() const;

 private:
  std::vector<double> offsetsMs_;
};

}  // namespace pawbeat
