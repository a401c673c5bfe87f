// Must not compile: the engine knows nothing of the game.
#include "engine/scene/GameObject.h"
#include "game/core/GameLoop.h"
