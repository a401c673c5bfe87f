#pragma once
// Internal to the browser's audio: the MP3 bytes behind the decoder opened last (clip->OpenReader()), which the
// Web Audio backend hands to the browser to decode.

#include "engine/audio/Mp3Decoder.h"

namespace engine {

Mp3Bytes LastOpenedMp3Bytes();

}  // namespace engine
