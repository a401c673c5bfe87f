#pragma once
// Test helpers for generated songs: decode an MP3 the way the game does (libmpg123, gapless), find note onsets in
// the audio, read a beat map back and check it against the track builder's rules.

#include <string>
#include <vector>

#include "BeatMap.h"
#include "Loudness.h"

namespace songtest {

struct DecodedAudio {
  bool ok = false;
  int sampleRate = 0;
  std::vector<float> mono;
  songcomposer::StereoBuffer stereo;
  double sideCorrelation = 0;  // of left and right: near -1 would cancel on a mono speaker
  double Seconds() const { return sampleRate ? static_cast<double>(mono.size()) / sampleRate : 0.0; }
};
DecodedAudio DecodeMp3(const std::string& path);

// Onset strength on a 64-sample hop: the jump in log energy of the high-passed signal between the 256-sample
// windows after and before each instant.
struct OnsetCurve {
  double hopSeconds = 0;
  std::vector<double> strength;
};
OnsetCurve ComputeOnsets(const DecodedAudio& audio);
// Mean distance (seconds) from each time to the strongest onset within +-window of it.
double MeanOnsetError(const OnsetCurve& curve, const std::vector<double>& times, double window = 0.04);

// Note onsets as standard detectors hear them, in seconds: what aubio finds with its high-frequency-content
// method (its default, quick on percussive attacks) or its spectral-flux method (better on soft tonal ones),
// 1024-sample window, 256 hop.
std::vector<double> DetectOnsets(const DecodedAudio& audio);
// The share of `times` with a detected onset within +-window of it.
double OnsetCoverage(const std::vector<double>& onsets, const std::vector<double>& times, double window = 0.03);

// The moments the player lands or passes a point: every tile opening and every slide point, tile 0 excluded.
std::vector<double> HeardTimes(const std::vector<songcomposer::BeatRow>& rows);

std::vector<songcomposer::BeatRow> ParseBeatMapCsv(const std::string& text, std::string& error);
// Every broken rule as one text; empty when the map is buildable.
std::vector<std::string> CheckBeatMapRules(const std::vector<songcomposer::BeatRow>& rows);

std::string ReadFile(const std::string& path);

}  // namespace songtest
