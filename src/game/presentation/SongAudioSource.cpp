/*
 * Holds the program's one choice of song source: a borrowed pointer while a source is installed,
 * otherwise a local source built on first use.
 */
#include "game/presentation/SongAudioSource.h"

#include "game/core/GameReset.h"
#include "game/presentation/LocalSongAudioSource.h"

namespace pawbeat {
namespace {

SongAudioSource* installed = nullptr;

const bool kRegistered = (GameReset::RegisterRelease([] { installed = nullptr; }), true);

}  // namespace

SongAudioSource& SongAudioSource::Current() {
  (void)kRegistered;
  static LocalSongAudioSource local;
  return installed ? *installed : local;
}

void SongAudioSource::Install(SongAudioSource* source) { installed = source; }

void SongAudioSource::Uninstall(const SongAudioSource* source) {
  // A source that has already been replaced must not remove its successor.
  if (installed == source) installed = nullptr;
}

}  // namespace pawbeat
