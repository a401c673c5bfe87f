#include "engine/audio/web/WebAudioBackend.h"
namespace engine { std::unique_ptr<AudioBackend> WebAudioBackend::Open() { return nullptr; } }
