#pragma once
// Internal to the net module: HttpRequest::Get sorts addresses the same way on every platform; what it starts
// for them is each platform's own (libcurl or the browser's fetch; how a "file://" address maps to a path).

#include <memory>
#include <string>
#include <string_view>

#include "engine/net/HttpRequest.h"

namespace engine {

bool StartsWithNoCase(const std::string& text, std::string_view prefix);

// The transfer of an https address (or a plain http one where `allowHttp`).
std::unique_ptr<Transfer> StartNetworkTransfer(HttpRequest& request, const RequestOptions& options, bool allowHttp);
// The absolute path a "file://" address names; empty when it names none this platform can read.
std::string LocalPathOf(const std::string& url);

}  // namespace engine
