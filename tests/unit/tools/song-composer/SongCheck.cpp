/*
 * Turns an MP3 into samples and onset times, and a beat map text into rows, so tests can compare
 * what is heard with what is mapped. DecodeMp3 comes first on the audio side; its samples feed
 * either ComputeOnsets and MeanOnsetError, which measure distance in time, or DetectOnsets and
 * OnsetCoverage, which count hits. HeardTimes picks the map times that both measures take.
 * ParseBeatMapCsv and CheckBeatMapRules need no audio. The functions keep no state between calls.
 */
#include "SongCheck.h"

#include <aubio/aubio.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace songtest {

using songcomposer::BeatRow;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// ok turns true only at the very end, so a caller must test it before using the samples: a read
// error midway returns what was decoded so far, with sampleRate still 0.
DecodedAudio DecodeMp3(const std::string& path) {
  DecodedAudio audio;
  int err = 0;
  mpg123_handle* h = mpg123_new(nullptr, &err);
  if (!h) return audio;
  mpg123_param(h, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
  // Clearing the format list and allowing a single entry fixes the output to 16-bit stereo, which
  // the int16_t cast and the left/right pairing below rely on.
  mpg123_format_none(h);
  mpg123_format(h, 44100, MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open(h, path.c_str()) != MPG123_OK) {
    mpg123_delete(h);
    return audio;
  }
  long rate = 0;
  int channels = 0, encoding = 0;
  mpg123_getformat(h, &rate, &channels, &encoding);
  std::vector<unsigned char> buffer(1 << 16);
  double ll = 0, rr = 0, lr = 0;
  for (;;) {
    size_t done = 0;
    int r = mpg123_read(h, buffer.data(), buffer.size(), &done);
    auto* s = reinterpret_cast<const int16_t*>(buffer.data());
    // The samples are taken before r is examined, since the read that reports the end may still
    // deliver data. done counts bytes, so a full buffer of 65536 holds 32768 samples, or 16384
    // stereo pairs.
    for (size_t i = 0; i + 1 < done / 2; i += 2) {
      audio.mono.push_back((s[i] + s[i + 1]) / 65536.0f);
      audio.stereo.left.push_back(s[i] / 32768.0f);
      audio.stereo.right.push_back(s[i + 1] / 32768.0f);
      ll += double(s[i]) * s[i];
      rr += double(s[i + 1]) * s[i + 1];
      lr += double(s[i]) * s[i + 1];
    }
    if (r == MPG123_DONE) break;
    if (r != MPG123_OK && r != MPG123_NEW_FORMAT) {
      mpg123_close(h);
      mpg123_delete(h);
      return audio;
    }
  }
  mpg123_close(h);
  mpg123_delete(h);
  audio.sampleRate = static_cast<int>(rate);
  // Equal channels give 1 and opposite ones -1. The small term keeps silence from dividing zero by
  // zero and gives 0.
  audio.sideCorrelation = lr / std::sqrt(ll * rr + 1e-9);
  audio.ok = channels == 2 && rate == 44100 && !audio.mono.empty();
  return audio;
}

OnsetCurve ComputeOnsets(const DecodedAudio& audio) {
  constexpr int kHop = 64, kWindow = 256;
  OnsetCurve curve;
  curve.hopSeconds = static_cast<double>(kHop) / audio.sampleRate;
  const auto& x = audio.mono;
  std::vector<double> energy(x.size() / kHop + 1, 0.0);  // energy of the window starting at each hop
  // prefix[i] sums the squared sample-to-sample differences of the first i samples, so a window's
  // energy is one subtraction. Taking differences is the high-pass: it favours sharp attacks over
  // steady bass.
  std::vector<double> prefix(x.size() + 1, 0.0);
  for (size_t i = 1; i < x.size(); ++i) {
    double d = x[i] - x[i - 1];
    prefix[i + 1] = prefix[i] + d * d;
  }
  for (size_t k = 0; k < energy.size(); ++k) {
    size_t a = std::min(x.size(), k * kHop), b = std::min(x.size(), a + kWindow);
    energy[k] = prefix[b] - prefix[a];
  }
  curve.strength.assign(energy.size(), 0.0);
  // Four hops are 256 samples, so the earlier window ends exactly where the later one starts. The
  // first four strengths stay 0 because they have no full window before them.
  const size_t back = kWindow / kHop;
  for (size_t k = back; k < energy.size(); ++k) {
    // The floor of 1e-7 keeps the logarithm finite in silence: a rise from 0 to 1e-5 gives
    // ln(101), about 4.6. Falling energy counts as 0.
    curve.strength[k] = std::max(0.0, std::log(energy[k] + 1e-7) - std::log(energy[k - back] + 1e-7));
  }
  return curve;
}

double MeanOnsetError(const OnsetCurve& curve, const std::vector<double>& times, double window) {
  // A huge error keeps an empty list from passing as a perfect match.
  if (times.empty()) return 1e9;
  double total = 0;
  for (double t : times) {
    auto lo = static_cast<long>(std::floor((t - window) / curve.hopSeconds));
    auto hi = static_cast<long>(std::ceil((t + window) / curve.hopSeconds));
    lo = std::max(0L, lo);
    hi = std::min(static_cast<long>(curve.strength.size()) - 1, hi);
    // Starting at lo and moving only on a strictly greater value makes a flat stretch cost about
    // the whole window instead of 0. For a time beyond the curve, lo exceeds hi and the loop reads
    // nothing.
    long best = lo;
    for (long k = lo; k <= hi; ++k) {
      if (curve.strength[static_cast<size_t>(k)] > curve.strength[static_cast<size_t>(best)]) best = k;
    }
    total += std::fabs(best * curve.hopSeconds - t);
  }
  return total / static_cast<double>(times.size());
}

namespace {

std::vector<double> AubioOnsets(const DecodedAudio& audio, const char* method) {
  constexpr unsigned kWindow = 1024, kHop = 256;
  std::vector<double> onsets;
  aubio_onset_t* detector = new_aubio_onset(method, kWindow, kHop, static_cast<uint_t>(audio.sampleRate));
  fvec_t* in = new_fvec(kHop);
  fvec_t* out = new_fvec(1);
  // Only whole hops are fed in, so a tail shorter than 256 samples is ignored.
  for (size_t start = 0; start + kHop <= audio.mono.size(); start += kHop) {
    for (unsigned i = 0; i < kHop; ++i) in->data[i] = audio.mono[start + i];
    aubio_onset_do(detector, in, out);
    if (out->data[0] != 0) onsets.push_back(aubio_onset_get_last_s(detector));
  }
  del_fvec(out);
  del_fvec(in);
  del_aubio_onset(detector);
  return onsets;
}

}  // namespace

std::vector<double> DetectOnsets(const DecodedAudio& audio) {
  std::vector<double> onsets = AubioOnsets(audio, "hfc");
  std::vector<double> flux = AubioOnsets(audio, "specflux");
  onsets.insert(onsets.end(), flux.begin(), flux.end());
  // OnsetCoverage does a binary search and needs sorted input. An onset found by both methods
  // stays in twice, which does not change the coverage.
  std::sort(onsets.begin(), onsets.end());
  return onsets;
}

double OnsetCoverage(const std::vector<double>& onsets, const std::vector<double>& times, double window) {
  if (times.empty()) return 1.0;
  size_t heard = 0;
  for (double t : times) {
    // Finds the first onset not earlier than the window. For t = 2.00 and 0.03 that is the first
    // from 1.97 on: 2.02 counts as heard, 2.04 does not.
    auto it = std::lower_bound(onsets.begin(), onsets.end(), t - window);
    if (it != onsets.end() && *it <= t + window) ++heard;
  }
  return static_cast<double>(heard) / static_cast<double>(times.size());
}

std::vector<double> HeardTimes(const std::vector<BeatRow>& rows) {
  std::vector<double> times;
  for (size_t i = 1; i < rows.size(); ++i) {
    const std::string& t = rows[i].type;
    // The ends of long and slide tiles and the points inside long tiles are left out; e3 slide
    // points stay in.
    if (t == "d2" || t == "e2" || t == "d3") continue;
    times.push_back(songcomposer::HeardTime(rows[i]));
  }
  return times;
}

// On failure the result is empty and error is set. On success error is left untouched, so pass in
// an empty string to tell an empty map from a bad one.
std::vector<BeatRow> ParseBeatMapCsv(const std::string& text, std::string& error) {
  std::vector<BeatRow> rows;
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != "id,time,pos_x,type,other") {
    error = "bad header: " + line;
    return {};
  }
  int number = 1;
  while (std::getline(in, line)) {
    ++number;
    std::istringstream cells(line);
    std::string id, time, x, type, other;
    // An empty last cell also lands here, as getline fails when nothing follows the final comma.
    // Cells after the fifth are ignored.
    if (!std::getline(cells, id, ',') || !std::getline(cells, time, ',') || !std::getline(cells, x, ',') ||
        !std::getline(cells, type, ',') || !std::getline(cells, other, ',')) {
      error = "line " + std::to_string(number) + " has fewer than 5 cells";
      return {};
    }
    BeatRow row;
    row.id = std::stoi(id);
    row.time = std::stod(time);
    row.posX = std::stod(x);
    row.type = type;
    row.other = std::stoi(other);
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> CheckBeatMapRules(const std::vector<BeatRow>& rows) {
  static const std::set<std::string> kCodes = {"c1", "c2", "c3", "c4", "c5", "d1", "d2", "d3", "e1", "e2", "e3"};
  std::vector<std::string> problems;
  auto at = [](size_t i, const std::string& what) { return "row " + std::to_string(i + 1) + ": " + what; };
  if (rows.empty() || rows[0].time != 0.0 || rows[0].type[0] != 'c')
    problems.push_back("the first row is not a tile at 0");
  std::string open;  // "d1" or "e1" while a long or slide tile is open
  int tiles = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const BeatRow& r = rows[i];
    if (!kCodes.count(r.type)) problems.push_back(at(i, "unknown code " + r.type));
    if (i > 0 && r.time < rows[i - 1].time) problems.push_back(at(i, "time goes back"));
    if (std::fabs(r.posX) > 1.2 + 1e-9) problems.push_back(at(i, "pos_x outside -1.2..1.2"));
    if (r.id != static_cast<int>(i) + 1) problems.push_back(at(i, "ids not consecutive"));
    if (r.type == "c2" && r.other != -1 && r.other != 1) problems.push_back(at(i, "c2 without direction"));
    if (r.type == "d1" || r.type == "e1") {
      if (!open.empty()) problems.push_back(at(i, r.type + " inside an open " + open));
      open = r.type;
      ++tiles;
    } else if (r.type == "d2" || r.type == "e2") {
      std::string opener = r.type == "d2" ? "d1" : "e1";
      if (open != opener) problems.push_back(at(i, r.type + " without its " + opener));
      // Cleared even after a mismatch, so one wrong end is not reported again by the rows that
      // follow.
      open.clear();
    } else if (r.type == "d3" && open != "d1") {
      problems.push_back(at(i, "d3 outside a long tile"));
    } else if (r.type == "e3" && open != "e1") {
      problems.push_back(at(i, "e3 outside a slide tile"));
    } else if (r.type[0] == 'c') {
      if (!open.empty()) problems.push_back(at(i, "tile inside an open " + open));
      ++tiles;
    }
  }
  if (!open.empty()) problems.push_back("an open " + open + " is never closed");
  // Every hop must leave the ball time to fly: from a tile's landing (or a long tile's end) to the next landing.
  double free = 0;
  for (size_t i = 1; i < rows.size(); ++i) {
    const BeatRow& r = rows[i];
    if (r.type == "d3" || r.type == "e3") continue;
    double beat = r.time + songcomposer::kTileDelay;
    // The end of a long or slide tile restarts the clock. With a landing at 2.0, an end at 2.5 and
    // the next landing at 2.6, the hop is 0.1 s and is reported.
    if (r.type == "d2" || r.type == "e2") {
      free = beat;
      continue;
    }
    if (beat - free < 0.15) problems.push_back(at(i, "hop shorter than 0.15 s"));
    free = beat;
  }
  if (tiles < 9) problems.push_back("fewer than 9 tiles");
  return problems;
}

}  // namespace songtest
