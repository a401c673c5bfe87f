// Must not compile: the game knows nothing of the app.
#include "app/AppOptions.h"
#include "game/core/GameLoop.h"
