#pragma once
// Registers every component type that templates may name. Called once at start-up and by tests that build
// objects from templates; registering again is harmless.

namespace pawbeat {

void RegisterComponentTypes();

}  // namespace pawbeat
