#pragma once
// The composer draws from the same fixed generator as the chart writer (charts/Rng.h).

#include "charts/Rng.h"

namespace songcomposer {

using pawbeat::charts::Rng;

}  // namespace songcomposer
