#include "engine/audio/Mp3Decoder.h"

#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace engine {
namespace {

// libmpg123 reads through these callbacks from a shared byte buffer, so no file stays open and a downloaded
// song plays straight from memory.
struct MemoryStream {
  Mp3Bytes bytes;
  size_t position = 0;
};

mpg123_ssize_t ReadBytes(void* handle, void* out, size_t count) {
  auto* stream = static_cast<MemoryStream*>(handle);
  const size_t available = stream->bytes->size() - std::min(stream->position, stream->bytes->size());
  const size_t n = std::min(count, available);
  std::memcpy(out, stream->bytes->data() + stream->position, n);
  stream->position += n;
  return static_cast<mpg123_ssize_t>(n);
}

off_t SeekBytes(void* handle, off_t offset, int whence) {
  auto* stream = static_cast<MemoryStream*>(handle);
  const auto size = static_cast<off_t>(stream->bytes->size());
  off_t target = offset;
  if (whence == SEEK_CUR) target = static_cast<off_t>(stream->position) + offset;
  if (whence == SEEK_END) target = size + offset;
  if (target < 0 || target > size) return -1;
  stream->position = static_cast<size_t>(target);
  return target;
}

void InitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}

// Frames of one MPEG frame at most; a tagged length shorter than the scan by more than this means bytes are
// missing from the end of the file.
constexpr int64_t kTruncationSlackFrames = 1152 * 2;

bool SameFormat(mpg123_handle* mh, int rate, int channels) {
  long nowRate = 0;
  int nowChannels = 0;
  int encoding = 0;
  return mpg123_getformat(mh, &nowRate, &nowChannels, &encoding) == MPG123_OK && nowRate == rate &&
         nowChannels == channels;
}

}  // namespace

struct Mp3Decoder::Handle {
  mpg123_handle* mh = nullptr;
  MemoryStream stream;
  ~Handle() {
    if (mh) {
      mpg123_close(mh);
      mpg123_delete(mh);
    }
  }
};

Mp3Decoder::~Mp3Decoder() = default;

std::unique_ptr<Mp3Decoder> Mp3Decoder::Open(Mp3Bytes bytes, std::string& error) {
  InitOnce();
  if (!bytes || bytes->empty()) {
    error = "empty data";
    return nullptr;
  }
  std::unique_ptr<Mp3Decoder> decoder(new Mp3Decoder());
  decoder->handle_ = std::make_unique<Handle>();
  Handle& h = *decoder->handle_;
  h.stream.bytes = std::move(bytes);
  int code = MPG123_OK;
  h.mh = mpg123_new(nullptr, &code);
  if (!h.mh) {
    error = mpg123_plain_strerror(code);
    return nullptr;
  }
  // 1. Gapless, quiet, 16-bit output at the stream's own rate and channel count.
  mpg123_param(h.mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
  mpg123_format_none(h.mh);
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i)
    mpg123_format(h.mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  // 2. Open and find the first frame.
  mpg123_replace_reader_handle(h.mh, ReadBytes, SeekBytes, nullptr);
  if (mpg123_open_handle(h.mh, &h.stream) != MPG123_OK) {
    error = mpg123_strerror(h.mh);
    return nullptr;
  }
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  if (mpg123_getformat(h.mh, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0) {
    error = "no MPEG audio frames";
    return nullptr;
  }
  // 3. The info tag's length, then the scanned one: the scan makes untagged files exact, the comparison finds
  //    a tagged file whose end was cut off.
  int64_t encoderDelay = -1;
  long stateValue = 0;
  double unused = 0.0;
  if (mpg123_getstate(h.mh, MPG123_ENC_DELAY, &stateValue, &unused) == MPG123_OK) encoderDelay = stateValue;
  const off_t taggedLength = mpg123_length(h.mh);
  if (mpg123_scan(h.mh) != MPG123_OK) {
    error = mpg123_strerror(h.mh);
    return nullptr;
  }
  const off_t scannedLength = mpg123_length(h.mh);
  if (scannedLength <= 0) {
    error = "no MPEG audio frames";
    return nullptr;
  }
  if (encoderDelay >= 0 && taggedLength > 0 && taggedLength - scannedLength > kTruncationSlackFrames) {
    error = "file is truncated";
    return nullptr;
  }
  decoder->sampleRate_ = static_cast<int>(rate);
  decoder->channels_ = channels;
  decoder->frames_ = scannedLength;
  if (mpg123_seek(h.mh, 0, SEEK_SET) < 0) {
    error = mpg123_strerror(h.mh);
    return nullptr;
  }
  return decoder;
}

int64_t Mp3Decoder::Read(int16_t* out, int64_t frames) {
  // Never past the scanned length: a damaged stream can decode frames the scan did not count, and every caller
  // takes Frames() as the end.
  frames = std::min(frames, frames_ - position_);
  const size_t frameBytes = static_cast<size_t>(channels_) * sizeof(int16_t);
  auto* dst = reinterpret_cast<unsigned char*>(out);
  int64_t written = 0;
  int stalls = 0;
  while (written < frames) {
    size_t done = 0;
    const int code =
        mpg123_read(handle_->mh, dst + written * frameBytes, static_cast<size_t>(frames - written) * frameBytes, &done);
    written += static_cast<int64_t>(done / frameBytes);
    // A damaged frame ends the stream where it is: what was decoded so far stays valid. So does a frame of another
    // rate or channel count, which the output could not carry.
    if (code == MPG123_DONE || (code != MPG123_OK && code != MPG123_NEW_FORMAT)) break;
    if (code == MPG123_NEW_FORMAT && !SameFormat(handle_->mh, sampleRate_, channels_)) break;
    if (done == 0 && ++stalls > 8) break;
  }
  position_ += written;
  return written;
}

bool Mp3Decoder::Seek(int64_t frame) {
  frame = std::clamp<int64_t>(frame, 0, frames_);
  if (mpg123_seek(handle_->mh, static_cast<off_t>(frame), SEEK_SET) < 0) return false;
  position_ = frame;
  return true;
}

std::vector<int16_t> Mp3Decoder::ReadAll() {
  std::vector<int16_t> samples(static_cast<size_t>(std::max<int64_t>(frames_ - position_, 0) * channels_));
  const int64_t got = Read(samples.data(), frames_ - position_);
  samples.resize(static_cast<size_t>(got * channels_));
  return samples;
}

}  // namespace engine
