/*
 * Carries one import through on its own thread: read, hash, work, finish. The owner polls the
 * atomics, and the release store to done_ comes last so that result_ and md5_ are complete for
 * whoever sees Done() return true. Cancelling is cooperative, so the destructor waits until the
 * work notices the flag.
 */
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/base/BackgroundThread.h"
#include "engine/base/Log.h"
#include "engine/net/Md5.h"
#include "game/mysongs/SongImporter.h"

namespace pawbeat {
namespace {

// Hashing is the first stretch of the ring; the analysis fills the rest.
constexpr float kHashShare = 0.05f;

}  // namespace

SongImportJob::SongImportJob(std::string mp3Path, SongImportWork work, SongImportFinish finish)
    : path_(std::move(mp3Path)) {
  thread_ = std::thread([this, work = std::move(work), finish = std::move(finish)]() mutable {
    Run(std::move(work), std::move(finish));
  });
}

SongImportJob::~SongImportJob() {
  cancel_.store(true);
  if (thread_.joinable()) thread_.join();
}

void SongImportJob::Run(SongImportWork work, SongImportFinish finish) {
  engine::MakeThisThreadBackground();  // the frames come first
  std::ifstream in(path_, std::ios::binary);
  std::ostringstream bytes;
  if (in) bytes << in.rdbuf();
  if (!in || in.bad()) {
    result_.refusal = ImportRefusal::NotAudio;
  } else {
    md5_ = engine::Md5Hex(bytes.str());
    progress_.store(kHashShare, std::memory_order_relaxed);
    if (work && !cancel_.load()) {
      // The work's own 0..1 is mapped onto what hashing left over: 0.5 shows as 0.05 + 0.95 × 0.5
      // = 0.525.
      result_ = work(
          path_, [this](float p) { progress_.store(kHashShare + (1.0f - kHashShare) * p, std::memory_order_relaxed); },
          cancel_);
    }
    // A cancelled analysis has neither a refusal nor maps, so it counts as neither and finish is
    // skipped.
    const bool charted = result_.refusal == ImportRefusal::None && !result_.beatMaps[0].empty();
    const bool refused = result_.refusal != ImportRefusal::None;
    if ((charted || refused) && finish && !cancel_.load()) finish(result_, md5_);
  }
  progress_.store(1.0f, std::memory_order_relaxed);
  done_.store(true, std::memory_order_release);
}

}  // namespace pawbeat
