#pragma once
// One call that returns every SDK stand-in to its unstarted state: the worker stopped (tasks dropped), the advert
// mediation recreated, the analytics stand-ins and the sink reset. Tests call it before each case.

namespace engine {

void ResetSdkStandIns();

}  // namespace engine
