/*
 * Plays one clip through a stream and layers one-shots on a small pool of static voices, all
 * sharing the source's pitch and volume. Play and SetTime begin playback through Restart, which
 * also resets the smoother; Refresh then turns device reports into the position and notices the
 * end of the clip. A null backend_ marks an orphaned source: the control methods still accept
 * calls but no longer touch the device.
 */
#include "engine/audio/OpenAlSource.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/OpenAlStream.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// One-shots layered on one source at once; a further one cuts the oldest.
constexpr size_t kMaxShots = 4;
// A one-shot of a streamed clip is decoded whole, up to this long.
constexpr double kMaxShotSeconds = 30.0;

// A paused voice counts as busy, so a held one-shot is not taken for a finished one. If the query
// fails, the initial value makes the voice count as free.
bool VoiceBusy(unsigned source) {
  ALint state = AL_INITIAL;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

}  // namespace

OpenAlSource::OpenAlSource(OpenAlBackend* backend)
    : backend_(backend),
      stream_(std::make_unique<OpenAlStream>(backend->MusicResampler())),
      smoother_(backend->SmootherTuning()) {
  if (!stream_->Valid()) Log::Error("audio: the device has no free source left; this source stays silent");
  backend_->Attach(this, stream_.get());
}

// A source the backend has already orphaned has a null backend_ and nothing left to release.
OpenAlSource::~OpenAlSource() {
  if (backend_) Orphan();
}

void OpenAlSource::Orphan() {
  // Detach comes before the stream is destroyed, since the decode thread may be pumping it until
  // then. The Stopped state set below keeps Refresh from reading the missing stream.
  backend_->Detach(this, stream_.get());
  backend_ = nullptr;
  state_ = State::Stopped;
  stream_.reset();
  for (ShotVoice& voice : shots_) {
    alSourceStop(voice.source);
    // The voice goes before its buffer, because OpenAL refuses to delete a buffer still attached
    // to a source.
    alDeleteSources(1, &voice.source);
    alDeleteBuffers(1, &voice.buffer);
  }
  shots_.clear();
}

// Rounds to the nearest frame, so a product just below a whole number does not lose one: 1.5 s at
// 44100 Hz is frame 66150. Without a clip the result is 0.
int64_t OpenAlSource::ToFrames(double seconds) const {
  return clip_ ? static_cast<int64_t>(std::llround(seconds * clip_->SampleRate())) : 0;
}

void OpenAlSource::SetClip(AudioClipPtr clip) {
  if (!backend_) return;
  // A refused clip leaves the current one playing undisturbed. A null clip is accepted and clears
  // the source.
  if (clip && !clip->Ok()) {
    Log::Error("audio: a source refused clip " + clip->Name() + ": it failed to load or was released");
    return;
  }
  Stop();
  clip_ = std::move(clip);
  stream_->SetReader(clip_ ? clip_->OpenReader() : nullptr);
}

// The position shows the new start at once, while awaitingSound_ and startPosition_ tell Refresh
// to hold it there until the device is heard past that point.
void OpenAlSource::Restart(double seconds, bool paused) {
  stream_->Start(ToFrames(seconds), paused);
  position_ = seconds;
  startPosition_ = seconds;
  awaitingSound_ = true;
  smoother_.Reset(seconds, backend_->Now());
}

void OpenAlSource::Play() {
  if (!backend_) return;
  if (!clip_) return;
  if (state_ == State::Paused) {
    stream_->Resume();
    for (ShotVoice& voice : shots_) {
      ALint s = AL_INITIAL;
      alGetSourcei(voice.source, AL_SOURCE_STATE, &s);
      // Playing a finished voice would sound its one-shot again from the beginning, so only paused
      // ones resume.
      if (s == AL_PAUSED) alSourcePlay(voice.source);
    }
  } else {
    // From Stopped, playback begins where SetTime left the position. From Ended, or when already
    // playing, it begins at 0.
    Restart(state_ == State::Stopped ? position_ : 0.0, false);
  }
  state_ = State::Playing;
}

void OpenAlSource::Pause() {
  if (!backend_) return;
  if (state_ != State::Playing) return;
  stream_->Pause();
  for (ShotVoice& voice : shots_) {
    if (VoiceBusy(voice.source)) alSourcePause(voice.source);
  }
  state_ = State::Paused;
}

void OpenAlSource::Stop() {
  if (!backend_) return;
  stream_->Stop();
  for (ShotVoice& voice : shots_) alSourceStop(voice.source);
  state_ = State::Stopped;
  position_ = 0.0;
  smoother_.Reset(0.0, backend_->Now());
}

void OpenAlSource::SetTime(double seconds) {
  if (!backend_) return;
  if (!clip_) return;
  seconds = std::clamp(seconds, 0.0, clip_->Length());
  if (state_ == State::Playing || state_ == State::Paused) {
    Restart(seconds, state_ == State::Paused);
  } else {
    // Leaving Ended matters here: the next Play would otherwise ignore the new position and begin
    // at 0.
    state_ = State::Stopped;
    position_ = seconds;
  }
}

void OpenAlSource::SetLoop(bool loop) {
  loop_ = loop;
  if (!backend_) return;
  stream_->SetLoop(loop);
}

void OpenAlSource::SetPitch(float pitch) {
  pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch);
  if (!backend_) return;
  stream_->SetPitch(pitch_);
  for (ShotVoice& voice : shots_) alSourcef(voice.source, AL_PITCH, pitch_);
}

void OpenAlSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (!backend_) return;
  stream_->SetGain(volume_);
  // Each voice keeps its own scale, so a volume of 0.5 and a scale of 0.8 give a gain of 0.4.
  for (ShotVoice& voice : shots_) alSourcef(voice.source, AL_GAIN, volume_ * voice.volumeScale);
}

// With the clip stopped or ended, a one-shot still sounding counts as playing. A paused source
// reports false whatever its voices do.
bool OpenAlSource::IsPlaying() const {
  if (state_ == State::Playing) return true;
  if (state_ == State::Paused) return false;
  return std::any_of(shots_.begin(), shots_.end(), [](const ShotVoice& v) { return VoiceBusy(v.source); });
}

// Prefers an idle voice, then adds one up to the limit, then takes over busy ones in turn: with
// four voices, nextShot_ at 5 picks index 1. The pointer leads into shots_, so it must not be kept
// across another call that may grow the vector.
OpenAlSource::ShotVoice* OpenAlSource::FreeShotVoice() {
  for (ShotVoice& voice : shots_) {
    if (!VoiceBusy(voice.source)) return &voice;
  }
  if (shots_.size() < kMaxShots) {
    ShotVoice voice;
    // Clears any earlier error, so the check below speaks only for alGenSources. When the device
    // has no source left, an existing voice is reused, or null is returned if there is none.
    alGetError();
    alGenSources(1, &voice.source);
    if (alGetError() != AL_NO_ERROR) return shots_.empty() ? nullptr : &shots_[nextShot_++ % shots_.size()];
    alGenBuffers(1, &voice.buffer);
    // Listener-relative with no rolloff keeps distance from changing the level, and direct
    // channels send stereo straight to the matching speakers.
    alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(voice.source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(voice.source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    shots_.push_back(voice);
    return &shots_.back();
  }
  return &shots_[nextShot_++ % shots_.size()];
}

void OpenAlSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!backend_) return;
  if (!clip || !clip->Ok()) return;
  std::shared_ptr<const std::vector<int16_t>> samples = clip->Samples();
  if (!samples) {
    auto reader = clip->OpenReader();
    if (!reader) return;
    // At 48000 Hz the limit is 1440000 frames. Decoding happens right here in the call, and the
    // resize below trims the buffer to what the reader delivered.
    const int64_t frames =
        std::min<int64_t>(reader->Frames(), static_cast<int64_t>(kMaxShotSeconds * reader->SampleRate()));
    auto decoded = std::make_shared<std::vector<int16_t>>(static_cast<size_t>(frames * reader->Channels()));
    decoded->resize(static_cast<size_t>(reader->Read(decoded->data(), frames) * reader->Channels()));
    samples = std::move(decoded);
  }
  if (samples->empty()) return;
  ShotVoice* voice = FreeShotVoice();
  if (!voice) return;
  alSourceStop(voice->source);
  // OpenAL rejects new data for a buffer attached to a source, so the voice is stopped and
  // detached before the upload.
  alSourcei(voice->source, AL_BUFFER, 0);
  alBufferData(voice->buffer, clip->Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples->data(),
               static_cast<ALsizei>(samples->size() * sizeof(int16_t)), clip->SampleRate());
  alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(voice->buffer));
  voice->volumeScale = std::max(0.0f, volumeScale);
  alSourcef(voice->source, AL_GAIN, volume_ * voice->volumeScale);
  alSourcef(voice->source, AL_PITCH, pitch_);
  alSourcePlay(voice->source);
}

void OpenAlSource::Refresh(double now) {
  if (!clip_ || (state_ != State::Playing && state_ != State::Paused)) return;
  const OpenAlStream::Report report = stream_->Read();
  const double length = clip_->Length();
  if (report.ended) {
    state_ = State::Ended;
    position_ = length;
    return;
  }
  // What the player hears lags the mixer by the output latency, at the current pitch. The lag is taken off
  // while paused too, so pausing and resuming neither jumps ahead nor holds the clock back.
  const bool playing = state_ == State::Playing;
  // Latency is in real seconds, so pitch scales it into clip time: frame 48000 at 48000 Hz, 0.04 s
  // latency and pitch 1.5 give 1.0 - 0.06 = 0.94.
  const double heard = report.frame / clip_->SampleRate() - report.latency * pitch_;
  const bool heardFirst = awaitingSound_ && heard > startPosition_;
  if (heardFirst) awaitingSound_ = false;
  // A rate of 0 holds the clock while paused or still waiting for sound. Starting at 10.0 with
  // 0.04 s latency and pitch 1, it begins to run once the reported position passes 10.04.
  const double rate = playing && !awaitingSound_ ? pitch_ : 0.0;
  const double smooth = heardFirst && playing ? smoother_.Start(now, heard, rate) : smoother_.Update(now, heard, rate);
  // A loop wraps the position, 12.5 in a 10 s clip becoming 2.5. Otherwise it is capped at the
  // length, so prediction cannot run past the end.
  position_ = loop_ && length > 0.0 ? std::fmod(smooth, length) : std::min(smooth, length);
}

}  // namespace engine
