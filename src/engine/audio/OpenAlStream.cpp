#include "engine/audio/OpenAlStream.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>

namespace engine {
namespace {

// Six buffers of 16384 frames hold 2.2 s at 44.1 kHz: 1.9 s of real time at pitch 1.14, far more than the
// decode thread's 10 ms refill period, and enough to ride out a long frame when there is no thread.
constexpr int kBufferCount = 6;
constexpr int64_t kBufferFrames = 16384;

}  // namespace

OpenAlStream::OpenAlStream(int resampler) {
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return;
  source_ = source;
  buffers_.resize(kBufferCount);
  alGenBuffers(kBufferCount, buffers_.data());
  free_ = buffers_;
  // Music is not placed in space: no distance attenuation, channels straight to the speakers.
  alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
  alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
  if (resampler >= 0) alSourcei(source_, AL_SOURCE_RESAMPLER_SOFT, resampler);
}

OpenAlStream::~OpenAlStream() {
  if (!source_) return;
  std::lock_guard lock(mutex_);
  Detach();
  alDeleteSources(1, &source_);
  alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
}

void OpenAlStream::Detach() {
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
  for (const Queued& q : queued_) free_.push_back(q.buffer);
  queued_.clear();
}

void OpenAlStream::Recycle() {
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  for (ALint i = 0; i < processed && !queued_.empty(); ++i) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    headFrame_ += queued_.front().frames;
    queued_.pop_front();
    free_.push_back(buffer);
  }
}

void OpenAlStream::SetReader(std::unique_ptr<PcmReader> reader) {
  if (!source_) return;
  std::lock_guard lock(mutex_);
  Detach();
  reader_ = std::move(reader);
  headFrame_ = 0;
  wantPlaying_ = ended_ = endQueued_ = false;
  if (!reader_) return;
  sampleRate_ = reader_->SampleRate();
  channels_ = reader_->Channels();
  clipFrames_ = reader_->Frames();
  format_ = channels_ == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  staging_.resize(static_cast<size_t>(kBufferFrames * channels_));
}

bool OpenAlStream::QueueOne() {
  if (free_.empty() || endQueued_) return false;
  // Decode a whole buffer; a looping clip wraps to its start in the middle of one.
  int64_t got = 0;
  bool wrapped = false;
  while (got < kBufferFrames) {
    const int64_t n = reader_->Read(staging_.data() + got * channels_, kBufferFrames - got);
    got += n;
    if (n > 0) {
      wrapped = false;
      continue;
    }
    if (!loop_ || wrapped || !reader_->Seek(0)) {
      endQueued_ = true;
      break;
    }
    wrapped = true;
  }
  if (got == 0) return false;
  const ALuint buffer = free_.back();
  free_.pop_back();
  alBufferData(buffer, format_, staging_.data(), static_cast<ALsizei>(got * channels_ * 2), sampleRate_);
  alSourceQueueBuffers(source_, 1, &buffer);
  queued_.push_back({buffer, got});
  return !endQueued_;
}

void OpenAlStream::Fill(int maxBuffers) {
  for (int i = 0; i < maxBuffers && QueueOne();) ++i;
}

void OpenAlStream::Start(int64_t frame, bool paused) {
  if (!source_) return;
  std::lock_guard lock(mutex_);
  Detach();
  wantPlaying_ = ended_ = endQueued_ = false;
  if (!reader_) return;
  frame = std::clamp<int64_t>(frame, 0, clipFrames_);
  reader_->Seek(frame);
  headFrame_ = frame;
  // One buffer now, so the song starts at once; the decode thread queues the rest.
  Fill(1);
  if (!paused) {
    alSourcePlay(source_);
    wantPlaying_ = true;
  }
}

void OpenAlStream::Pause() {
  if (!source_) return;
  std::lock_guard lock(mutex_);
  alSourcePause(source_);
  wantPlaying_ = false;
}

void OpenAlStream::Resume() {
  if (!source_) return;
  std::lock_guard lock(mutex_);
  if (!reader_ || ended_) return;
  ALint state = AL_INITIAL;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  // A source that ran dry while paused would replay its played buffers: clear them out first.
  if (state == AL_STOPPED) Recycle();
  if (queued_.empty()) Fill(1);
  wantPlaying_ = true;
  if (!queued_.empty()) alSourcePlay(source_);
}

void OpenAlStream::Stop() {
  if (!source_) return;
  std::lock_guard lock(mutex_);
  Detach();
  wantPlaying_ = ended_ = endQueued_ = false;
  headFrame_ = 0;
  if (reader_) reader_->Seek(0);
}

void OpenAlStream::SetLoop(bool loop) {
  std::lock_guard lock(mutex_);
  loop_ = loop;
  // Turned on after the end was queued: go on decoding from the start.
  if (loop_ && endQueued_ && reader_ && reader_->Seek(0)) endQueued_ = false;
}

void OpenAlStream::SetPitch(float pitch) {
  if (source_) alSourcef(source_, AL_PITCH, pitch);
}

void OpenAlStream::SetGain(float gain) {
  if (source_) alSourcef(source_, AL_GAIN, gain);
}

void OpenAlStream::Pump() {
  if (!source_) return;
  std::lock_guard lock(mutex_);
  if (!reader_) return;
  // The state first: a source seen stopped cannot start again behind our back, so all its buffers are played.
  ALint state = AL_INITIAL;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  Recycle();
  Fill(kBufferCount);
  if (wantPlaying_ && state == AL_STOPPED) {
    if (!queued_.empty()) {
      alSourcePlay(source_);  // the queue ran dry before it was refilled: play on from where it stopped
    } else if (endQueued_) {
      wantPlaying_ = false;
      ended_ = true;
    }
  }
}

OpenAlStream::Report OpenAlStream::Read() {
  Report report;
  if (!source_) return report;
  std::lock_guard lock(mutex_);
  ALint64SOFT values[2] = {0, 0};
  alGetSourcei64vSOFT(source_, AL_SAMPLE_OFFSET_LATENCY_SOFT, values);
  ALint state = AL_INITIAL;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  report.latency = static_cast<double>(values[1]) * 1e-9;
  if (state == AL_PLAYING || state == AL_PAUSED) {
    // The offset is 32.32 fixed point, in frames from the head of the queue.
    report.frame = static_cast<double>(headFrame_) + static_cast<double>(values[0]) / 4294967296.0;
  } else if (state == AL_STOPPED) {
    int64_t frames = headFrame_;
    for (const Queued& q : queued_) frames += q.frames;
    report.frame = static_cast<double>(frames);
    if (wantPlaying_ && endQueued_) {
      wantPlaying_ = false;
      ended_ = true;
    }
  } else {
    report.frame = static_cast<double>(headFrame_);
  }
  report.ended = ended_;
  return report;
}

bool OpenAlStream::Full() {
  std::lock_guard lock(mutex_);
  if (!reader_ || !wantPlaying_ || endQueued_) return true;
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  return free_.empty() && processed == 0;
}

}  // namespace engine
