#pragma once
// Internal to the page's window: a DOM KeyboardEvent's key and code to the engine's keys.

#include "engine/platform/Input.h"

namespace engine {

Key KeyFromDom(const char* key, const char* code);

}  // namespace engine
