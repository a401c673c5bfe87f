/*
 * Folds save requests into FS.syncfs calls that run one at a time, with two flags carrying the
 * state between Request, Start and the JavaScript callback.
 */
#include "engine/storage/web/IdbSync.h"

#include <emscripten.h>

#include "engine/base/Log.h"

namespace engine {
namespace {

bool running = false;
bool again = false;
int completed = 0;

void Start();

extern "C" EMSCRIPTEN_KEEPALIVE void pawbeat_idb_synced(int ok) {
  running = false;
  ++completed;
  if (!ok) Log::Error("storage: saving to the browser's storage failed; progress may not survive a reload");
  // Three requests during one sync set the same flag and so cost one further sync; a failed sync
  // is not repeated unless one was asked for.
  if (again) Start();
}

void Start() {
  again = false;
  running = true;
  // Only folders mounted on IDBFS are copied; the packaged assets stay in memory.
  EM_ASM({
    FS.syncfs(
        false, function(error) {
          if (error) console.warn("pawbeat: IndexedDB sync failed", error);
          window.pawbeat = window.pawbeat || {};
          window.pawbeat.syncs = (window.pawbeat.syncs || 0) + 1;
          _pawbeat_idb_synced(error ? 0 : 1);
        });
  });
}

}  // namespace

void IdbSync::Request() {
  if (running) {
    again = true;
    return;
  }
  Start();
}

int IdbSync::Completed() { return completed; }

}  // namespace engine
