#include "Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>

namespace songcomposer {
namespace {

struct LameDeleter {
  void operator()(lame_global_flags* g) const { lame_close(g); }
};

}  // namespace

Mp3Result EncodeMp3(const std::vector<int16_t>& pcm, int sampleRate) {
  Mp3Result result;
  std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
  if (!lame) {
    result.error = "LAME could not start";
    return result;
  }
  lame_set_num_channels(lame.get(), 2);
  lame_set_in_samplerate(lame.get(), sampleRate);
  lame_set_out_samplerate(lame.get(), sampleRate);
  lame_set_mode(lame.get(), JOINT_STEREO);
  lame_set_VBR(lame.get(), vbr_off);
  lame_set_brate(lame.get(), 160);
  lame_set_quality(lame.get(), 5);
  // The encoder's output decodes 0.45 dB under its input (a 1 kHz sine at -20.00 dBFS comes back at -20.44, the
  // same on every song); make that up so the shipped file measures what was mastered.
  lame_set_scale(lame.get(), 1.0532f);
  lame_set_bWriteVbrTag(lame.get(), 1);
  lame_set_write_id3tag_automatic(lame.get(), 0);
  if (lame_init_params(lame.get()) < 0) {
    result.error = "LAME rejected the encoder settings";
    return result;
  }
  const int frames = static_cast<int>(pcm.size() / 2);
  const int chunk = 8192;
  std::vector<unsigned char> buffer(static_cast<size_t>(chunk * 5 / 4 + 7200));
  for (int start = 0; start < frames; start += chunk) {
    int n = std::min(chunk, frames - start);
    int written = lame_encode_buffer_interleaved(lame.get(), const_cast<short*>(pcm.data() + 2 * start), n,
                                                 buffer.data(), static_cast<int>(buffer.size()));
    if (written < 0) {
      result.error = "LAME failed while encoding";
      return result;
    }
    result.bytes.insert(result.bytes.end(), buffer.begin(), buffer.begin() + written);
  }
  int written = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
  if (written < 0) {
    result.error = "LAME failed while flushing";
    return result;
  }
  result.bytes.insert(result.bytes.end(), buffer.begin(), buffer.begin() + written);
  // The first frame was reserved for the tag; now that the totals are known, fill it in.
  size_t tagSize = lame_get_lametag_frame(lame.get(), buffer.data(), buffer.size());
  if (tagSize == 0 || tagSize > result.bytes.size()) {
    result.error = "LAME wrote no Info tag";
    return result;
  }
  std::copy(buffer.begin(), buffer.begin() + static_cast<long>(tagSize), result.bytes.begin());
  result.ok = true;
  return result;
}

}  // namespace songcomposer
