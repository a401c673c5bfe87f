#pragma once
// The streamed voice of an OpenAL source: a queue of large buffers refilled from a PcmReader. Refilling (Pump)
// runs on the backend's decode thread, or in the frame step when there is none; everything else runs on the
// main thread. One mutex guards the reader and the device queue, so the two threads never interleave on them.
//
// Positions count "unwrapped" frames: frame 0 of the clip plus every frame played since, loops included. The
// device reports its offset from the head of its queue, so the position is the frames of buffers already
// removed from the queue plus that offset; a source that stopped (end, or the queue ran dry) has played its
// whole queue.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/PcmReader.h"

namespace engine {

class OpenAlStream {
 public:
  struct Report {
    double frame = 0.0;    // unwrapped frames the mixer has read
    double latency = 0.0;  // real seconds between the mixer and the speaker
    bool ended = false;    // a clip without loop played to its end
  };

  // `resampler` is the device's index of the resampler to use, or -1 for its default.
  explicit OpenAlStream(int resampler);
  ~OpenAlStream();
  OpenAlStream(const OpenAlStream&) = delete;
  OpenAlStream& operator=(const OpenAlStream&) = delete;

  bool Valid() const { return source_ != 0; }
  // Stops and takes a new reader (nullptr: nothing to play).
  void SetReader(std::unique_ptr<PcmReader> reader);
  // Drops what is queued and queues audio from `frame` on; starts playing unless `paused` (then Resume does).
  void Start(int64_t frame, bool paused);
  void Pause();
  void Resume();
  // Stops and rewinds to frame 0.
  void Stop();
  void SetLoop(bool loop);
  void SetPitch(float pitch);
  void SetGain(float gain);

  // Moves played buffers out of the queue, decodes into them and queues them again; restarts after a dry queue.
  void Pump();
  Report Read();
  // True when nothing more can be queued right now (queue full, clip decoded to its end, or not playing).
  bool Full();

 private:
  struct Queued {
    unsigned buffer;
    int64_t frames;
  };
  void Detach();   // stop and empty the device queue (lock held)
  void Recycle();  // take processed buffers out of the device queue (lock held)
  void Fill(int maxBuffers);
  bool QueueOne();  // decode one buffer and queue it; false at the end of a clip without loop

  std::mutex mutex_;
  unsigned source_ = 0;
  std::vector<unsigned> buffers_;
  std::vector<unsigned> free_;
  std::deque<Queued> queued_;
  std::unique_ptr<PcmReader> reader_;
  std::vector<int16_t> staging_;
  int format_ = 0;
  int sampleRate_ = 0;
  int channels_ = 0;
  int64_t clipFrames_ = 0;
  int64_t headFrame_ = 0;  // unwrapped frame at the head of the device queue
  bool loop_ = false;
  bool endQueued_ = false;  // the last frame of a clip without loop is in the queue
  bool wantPlaying_ = false;
  bool ended_ = false;
};

}  // namespace engine
