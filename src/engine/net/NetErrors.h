#pragma once
// Internal to the net module: short error texts a player can read. The technical detail goes to the log.

#include <curl/curl.h>

#include <string>

namespace engine {

// "HTTP/1.1 404 Not Found" for a response whose status is not 200.
std::string HttpStatusError(long status);
// The text for a failed libcurl transfer ("Request timeout", "Unable to complete SSL connection", ...).
std::string TransferError(CURLcode code);

}  // namespace engine
