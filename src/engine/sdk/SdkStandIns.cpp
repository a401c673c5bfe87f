#include "engine/sdk/SdkStandIns.h"

#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AnalyticsSink.h"
#include "engine/sdk/AttributionSdk.h"
#include "engine/sdk/EventLoggingSdk.h"
#include "engine/sdk/EventTrackingSdk.h"
#include "engine/sdk/SdkRuntime.h"

namespace engine {

void ResetSdkStandIns() {
  SdkRuntime::Reset();  // first: no task may run while the SDK objects are replaced
  AdMediation::Reset();
  EventTrackingSdk::Reset();
  EventLoggingSdk::Reset();
  AttributionSdk::Reset();
  AnalyticsSink::Reset();
}

}  // namespace engine
