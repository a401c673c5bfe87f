#pragma once
// Internal to the net module: the live transfers and libcurl's shared multi handle.

#include <curl/curl.h>

namespace engine {

class Transfer;

namespace transfer_registry {

// The multi handle, created with libcurl's global state on first use.
CURLM* Multi();
void Add(Transfer* transfer);
void Remove(Transfer* transfer);

}  // namespace transfer_registry
}  // namespace engine
