// Must not compile: the game knows nothing of the app.
#include "game/core/GameLoop.h"
#include "app/AppOptions.h"
