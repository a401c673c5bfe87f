#include "engine/audio/web/WebAudioBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "engine/audio/FrameClock.h"
#include "engine/audio/PositionSmoother.h"
#include "engine/audio/web/Mp3Bytes.h"
#include "engine/base/Log.h"

// The page's side: one AudioContext, decoded buffers by clip id, and voices (a gain node each, with the buffer
// source playing on it). Browsers start a context suspended until the page is touched: the first tap or key
// resumes it (the loading screen's START, for a player).
// clang-format off
EM_JS(int, pb_audio_init, (), {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  const audio = window.pawbeatAudio = { buffers: new Map(), voices: new Map(), nextVoice: 1 };
  audio.context = new Context({ latencyHint: "interactive" });
  const resume = () => { if (audio.context.state !== "running") audio.context.resume(); };
  for (const type of ["pointerdown", "touchend", "keydown", "mousedown"]) {
    window.addEventListener(type, resume, { capture: true, passive: true });
  }
  return 1;
});
EM_JS(int, pb_audio_running, (), { return window.pawbeatAudio.context.state === "running" ? 1 : 0; });
// What is being heard now, on the context's clock: the output timestamp, carried forward to this moment.
EM_JS(double, pb_audio_heard, (), {
  const context = window.pawbeatAudio.context;
  if (context.getOutputTimestamp) {
    const stamp = context.getOutputTimestamp();
    if (stamp.contextTime !== undefined && stamp.performanceTime > 0) {
      const heard = stamp.contextTime + (performance.now() - stamp.performanceTime) / 1000;
      return Math.min(heard, context.currentTime);
    }
  }
  return context.currentTime - (context.outputLatency || context.baseLatency || 0);
});
EM_JS(void, pb_audio_decode, (int key, const uint8_t* data, int size), {
  const audio = window.pawbeatAudio;
  audio.buffers.set(key, "pending");
  const bytes = HEAPU8.slice(data, data + size).buffer;
  audio.context.decodeAudioData(bytes).then(
    (buffer) => { if (audio.buffers.get(key) === "pending") audio.buffers.set(key, buffer); },
    (error) => { console.warn("pawbeat: the browser cannot decode clip " + key, error); audio.buffers.set(key, "failed"); });
});
EM_JS(void, pb_audio_pcm, (int key, const int16_t* samples, int frames, int channels, int rate), {
  const audio = window.pawbeatAudio;
  const buffer = audio.context.createBuffer(channels, Math.max(1, frames), rate);
  for (let c = 0; c < channels; ++c) {
    const out = buffer.getChannelData(c);
    for (let i = 0; i < frames; ++i) out[i] = HEAP16[(samples >> 1) + i * channels + c] / 32768;
  }
  audio.buffers.set(key, buffer);
});
// 1 decoded, 0 still decoding, -1 failed.
EM_JS(int, pb_audio_ready, (int key), {
  const buffer = window.pawbeatAudio.buffers.get(key);
  return buffer === undefined || buffer === "failed" ? -1 : buffer === "pending" ? 0 : 1;
});
EM_JS(void, pb_audio_forget, (int key), { window.pawbeatAudio.buffers.delete(key); });
EM_JS(int, pb_voice_new, (), {
  const audio = window.pawbeatAudio;
  const gain = audio.context.createGain();
  gain.connect(audio.context.destination);
  const id = audio.nextVoice++;
  audio.voices.set(id, { gain: gain, node: null, shots: new Set() });
  return id;
});
// Starts the voice's buffer at `offset` seconds of it; returns the context time it starts at.
EM_JS(double, pb_voice_start, (int id, int key, double offset, double rate, int loop), {
  const audio = window.pawbeatAudio;
  const voice = audio.voices.get(id);
  if (voice.node) { try { voice.node.stop(); } catch (e) {} voice.node.disconnect(); }
  const node = audio.context.createBufferSource();
  node.buffer = audio.buffers.get(key);
  node.playbackRate.value = rate;
  node.loop = !!loop;
  node.connect(voice.gain);
  const at = audio.context.currentTime;
  node.start(at, Math.max(0, Math.min(offset, node.buffer.duration)));
  voice.node = node;
  window.pawbeat = window.pawbeat || {};
  window.pawbeat.clipsStarted = (window.pawbeat.clipsStarted || 0) + 1;  // for the page's test
  return at;
});
EM_JS(void, pb_voice_stop, (int id, int shotsToo), {
  const voice = window.pawbeatAudio.voices.get(id);
  if (voice.node) { try { voice.node.stop(); } catch (e) {} voice.node.disconnect(); voice.node = null; }
  if (shotsToo) { for (const shot of voice.shots) { try { shot.stop(); } catch (e) {} } voice.shots.clear(); }
});
EM_JS(void, pb_voice_rate, (int id, double rate), {
  const voice = window.pawbeatAudio.voices.get(id);
  if (voice.node) voice.node.playbackRate.value = rate;
  for (const shot of voice.shots) shot.playbackRate.value = rate;
});
EM_JS(void, pb_voice_volume, (int id, double volume), {
  window.pawbeatAudio.voices.get(id).gain.gain.value = volume;
});
EM_JS(void, pb_voice_shot, (int id, int key, double rate, double scale), {
  const audio = window.pawbeatAudio;
  const voice = audio.voices.get(id);
  const node = audio.context.createBufferSource();
  node.buffer = audio.buffers.get(key);
  node.playbackRate.value = rate;
  const gain = audio.context.createGain();
  gain.gain.value = scale;
  node.connect(gain);
  gain.connect(voice.gain);
  voice.shots.add(node);
  node.onended = () => { voice.shots.delete(node); gain.disconnect(); };
  node.start();
});
EM_JS(void, pb_voice_free, (int id), {
  const audio = window.pawbeatAudio;
  const voice = audio.voices.get(id);
  if (!voice) return;
  if (voice.node) { try { voice.node.stop(); } catch (e) {} }
  for (const shot of voice.shots) { try { shot.stop(); } catch (e) {} }
  voice.gain.disconnect();
  audio.voices.delete(id);
});
// clang-format on

namespace engine {
namespace {

double Now() { return emscripten_get_now() / 1000.0; }

class WebAudio;

// Clip buffers in the browser, decoded once; a song's buffer (tens of megabytes of floats) goes when no source
// holds its clip any more.
class Buffers {
 public:
  // 1 ready, 0 decoding, -1 failed; asks the browser to decode on first use.
  int Want(const AudioClipPtr& clip) {
    const int key = static_cast<int>(clip->Id());
    if (requested_.insert({key, clip->Name()}).second) Send(*clip, key);
    return pb_audio_ready(key);
  }
  void Hold(const AudioClipPtr& clip) { ++holders_[static_cast<int>(clip->Id())]; }
  void Drop(const AudioClipPtr& clip) {
    const int key = static_cast<int>(clip->Id());
    if (--holders_[key] > 0) return;
    holders_.erase(key);
    if (clip->GetKind() == AudioClip::Kind::Streamed) {
      requested_.erase(key);
      pb_audio_forget(key);
    }
  }

 private:
  static void Send(const AudioClip& clip, int key) {
    if (clip.GetKind() == AudioClip::Kind::Streamed) {
      // The reader's bytes are the clip's own MP3: the browser decodes them.
      std::unique_ptr<PcmReader> reader = clip.OpenReader();
      Mp3Bytes bytes = LastOpenedMp3Bytes();
      if (reader && bytes) {
        pb_audio_decode(key, bytes->data(), static_cast<int>(bytes->size()));
        return;
      }
    } else if (std::filesystem::is_regular_file(clip.Name())) {
      // A sound effect from a file: the browser decodes the file as it is (the PCM here is only its length).
      std::ifstream file(clip.Name(), std::ios::binary);
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      pb_audio_decode(key, bytes.data(), static_cast<int>(bytes.size()));
      return;
    } else if (auto samples = clip.Samples()) {
      // Made in code: the samples themselves.
      pb_audio_pcm(key, samples->data(), static_cast<int>(clip.Frames()), clip.Channels(), clip.SampleRate());
      return;
    }
    Log::Error("audio: clip " + clip.Name() + " has nothing the browser can play");
  }

  std::map<int, std::string> requested_;
  std::map<int, int> holders_;
};

class WebSource final : public FrameClockSource {
 public:
  WebSource(WebAudio* backend, Buffers& buffers);
  ~WebSource() override;
  void Orphan() {
    Stop();
    backend_ = nullptr;
  }

  void SetClip(AudioClipPtr clip) override {
    if (clip && !clip->Ok()) {
      Log::Error("audio source refused clip " + clip->Name() + ": it failed to load or was released");
      return;
    }
    Stop();
    if (clip_) buffers_.Drop(clip_);
    clip_ = std::move(clip);
    if (clip_) {
      buffers_.Hold(clip_);
      buffers_.Want(clip_);  // decoding starts now, so a Play soon after finds it ready
    }
  }

  void Play() override {
    if (!clip_) return;
    if (state_ == State::Playing || ended_) position_ = 0.0;
    ended_ = false;
    StopNode();
    state_ = State::Playing;
  }
  void Pause() override {
    if (state_ != State::Playing) return;
    StopNode();
    state_ = State::Paused;
  }
  void Stop() override {
    StopNode();
    if (voice_) pb_voice_stop(voice_, 1);
    StopClock();
  }
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale) override {
    if (!clip || !clip->Ok()) return;
    shots_.push_back(clip->Length());
    if (buffers_.Want(clip) == 1 && voice_ && Running()) {
      pb_voice_shot(voice_, static_cast<int>(clip->Id()), pitch_, std::clamp(volumeScale, 0.0f, 1.0f));
    }
  }

  void SetPitch(float pitch) override {
    pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    if (pitch == pitch_) return;
    if (node_) {
      // The new rate runs from here: re-anchor what is heard so the position does not jump.
      anchorPosition_ = position_;
      anchorContext_ = std::max(anchorContext_, pb_audio_heard());
      smoother_.Reset(position_, Now());
    }
    pitch_ = pitch;
    if (voice_) pb_voice_rate(voice_, pitch_);
  }
  void SetVolume(float volume) override {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_) pb_voice_volume(voice_, volume_);
  }

  void SetTime(double seconds) override {
    if (!clip_) return;
    position_ = std::clamp(seconds, 0.0, clip_->Length());
    ended_ = false;
    StopNode();  // a playing source starts again from there at the next update
  }

  void Update(double frameSeconds) {
    if (state_ == State::Paused) return;
    const double step = frameSeconds * pitch_;
    CountDownShots(shots_, step);
    if (state_ != State::Playing || !clip_) return;
    const double length = clip_->Length();
    if (!node_) {
      const int ready = buffers_.Want(clip_);
      if (ready == 1 && Running() && voice_) {
        anchorContext_ = pb_voice_start(voice_, static_cast<int>(clip_->Id()), position_, pitch_, loop_ ? 1 : 0);
        anchorPosition_ = position_;
        node_ = true;
        heard_ = false;
        smoother_.Reset(position_, Now());
        return;
      }
      // Decoding: the clock holds, as a device's does until the song is heard. A page not yet touched (no
      // sound allowed) or a clip the browser cannot decode runs silently on the frame clock.
      if (ready == 0 && Running()) return;
      AdvanceClock(step);
      return;
    }
    const double heardContext = pb_audio_heard();
    if (heardContext < anchorContext_) return;  // not heard yet
    const double reported = anchorPosition_ + (heardContext - anchorContext_) * pitch_;
    const double now = Now();
    double smooth = heard_ ? smoother_.Update(now, reported, pitch_) : smoother_.Start(now, reported, pitch_);
    heard_ = true;
    if (loop_ && length > 0.0 && smooth >= length) {
      // The buffer loops by itself; the clock wraps with it.
      anchorPosition_ -= length;
      smooth = std::fmod(smooth, length);
      smoother_.Reset(smooth, now);
      position_ = smooth;
      return;
    }
    position_ = std::max(position_, smooth);
    if (position_ >= length) {
      position_ = length;
      ended_ = true;
      state_ = State::Stopped;
      StopNode();
    }
  }

 private:
  static bool Running() { return pb_audio_running() != 0; }
  void StopNode() {
    if (node_ && voice_) pb_voice_stop(voice_, 0);
    node_ = false;
  }

  WebAudio* backend_;
  Buffers& buffers_;
  int voice_ = 0;
  bool node_ = false;  // the browser is playing the clip on this voice
  bool heard_ = false;
  double anchorContext_ = 0.0;  // context time the position below was (or will be) heard at
  double anchorPosition_ = 0.0;
  PositionSmoother smoother_;
};

class WebAudio final : public AudioBackend {
 public:
  ~WebAudio() override {
    for (WebSource* source : sources_) source->Orphan();
  }
  std::unique_ptr<AudioSource> CreateSource() override { return std::make_unique<WebSource>(this, buffers_); }
  void Update(double frameSeconds) override {
    for (WebSource* source : sources_) source->Update(frameSeconds);
  }
  std::string Name() const override { return "Web Audio"; }
  bool IsDevice() const override { return true; }

  std::vector<WebSource*> sources_;
  Buffers buffers_;
};

WebSource::WebSource(WebAudio* backend, Buffers& buffers) : backend_(backend), buffers_(buffers) {
  backend_->sources_.push_back(this);
  voice_ = pb_voice_new();
}

WebSource::~WebSource() {
  if (backend_) {
    std::erase(backend_->sources_, this);
    if (clip_) buffers_.Drop(clip_);
    pb_voice_free(voice_);
  }
}

}  // namespace

std::unique_ptr<AudioBackend> WebAudioBackend::Open() {
  if (!pb_audio_init()) return nullptr;
  return std::make_unique<WebAudio>();
}

}  // namespace engine
