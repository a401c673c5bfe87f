#pragma once
// Internal to the net module: one http(s) GET on libcurl's multi interface. libcurl calls back into it only from
// curl_multi_perform(), which runs inside HttpClient::Poll() on the main thread.

#include <curl/curl.h>

#include <memory>
#include <string>

#include "engine/net/BodySink.h"
#include "engine/net/Transfer.h"

namespace engine {

class CurlTransfer final : public Transfer {
 public:
  // Sets the easy handle up and adds it to the multi handle. On a setup failure the request fails at once.
  CurlTransfer(HttpRequest& request, const RequestOptions& options, bool allowPlainHttp);
  ~CurlTransfer() override;

  void Stop() override;
  // libcurl has finished the transfer with `code`.
  void OnDone(CURLcode code);

 private:
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static int OnProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t);
  void Detach();
  bool Configure(const RequestOptions& options, bool allowPlainHttp);
  long ResponseStatus() const;

  CURL* easy_ = nullptr;
  bool added_ = false;
  BodySink sink_;
  long seenStatus_ = 0;
  char errorDetail_[CURL_ERROR_SIZE] = {};
};

}  // namespace engine
