#pragma once
// The clips every cat plays, written as functions of normalised time over the parts of CatRig.h. Hops are held
// at the hop's progress (speed 0): squash at take-off and landing, stretch in the air, ears and tail trailing.
// "Idel" picks its variant by "IdleState" (1, 2, or the ball's own id for 8, 13, 14, 16, 17, 27 and 28); the
// entrance "Cat_ruchang" settles into it.

#include <string>
#include <vector>

#include "engine/render/AnimationClip.h"

namespace pawbeat {

engine::AnimatorControllerPtr MakeCatController();
// Every state name the ball asks for, variants' clips included.
const std::vector<std::string>& CatStateNames();
inline constexpr const char* kCatController = "Cat";

}  // namespace pawbeat
