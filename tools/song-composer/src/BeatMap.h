#pragma once
// The composer's songs are charted by the same writer as imported ones (charts/BeatMap.h).

#include "Composition.h"
#include "charts/BeatMap.h"

namespace songcomposer {

using pawbeat::charts::BeatMapCsv;
using pawbeat::charts::BeatRow;
using pawbeat::charts::BuildBeatMap;
using pawbeat::charts::HeardTime;
using pawbeat::charts::kMaxLateral;
using pawbeat::charts::kTileDelay;
using pawbeat::charts::MapRules;
using pawbeat::charts::RulesFor;

}  // namespace songcomposer
