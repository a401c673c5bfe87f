#include "engine/net/CurlTransfer.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/net/NetErrors.h"
#include "engine/net/TransferRegistry.h"
#include "engine/net/TrustStore.h"
#include "engine/storage/Settings.h"

namespace engine {
namespace {

constexpr long kMaxRedirects = 5;
constexpr long kReceiveBufferBytes = 8 * 1024;

// Hands OpenSSL the store of the system's roots plus the extra CA file.
CURLcode UseTrustStore(CURL*, void* sslContext, void* store) {
  // set1 takes a reference of its own, so freeing the SSL context leaves the caller's store alive
  // for later connections.
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), static_cast<X509_STORE*>(store));
  return CURLE_OK;
}

}  // namespace

CurlTransfer::CurlTransfer(HttpRequest& request, const RequestOptions& options, bool allowPlainHttp)
    : Transfer(request), sink_(options.saveToFile, options.maxBytes) {
  easy_ = curl_easy_init();
  if (!easy_ || !Configure(options, allowPlainHttp)) {
    Log::Error("net: cannot set up the request for " + Url());
    Fail(0, "Cannot create request");
    return;
  }
  CURLM* multi = transfer_registry::Multi();
  if (!multi || curl_multi_add_handle(multi, easy_) != CURLM_OK) {
    Log::Error("net: cannot start the request for " + Url());
    Fail(0, "Cannot create request");
    return;
  }
  added_ = true;
}

CurlTransfer::~CurlTransfer() {
  // libcurl wants an easy handle taken off the multi handle before it is cleaned up.
  Stop();
  if (easy_) curl_easy_cleanup(easy_);
}

bool CurlTransfer::Configure(const RequestOptions& options, bool allowPlainHttp) {
  const char* protocols = allowPlainHttp ? "http,https" : "https";
  // Clamped as a double: a NaN or huge setting must not reach the conversion to long.
  const double stall = options.stallSeconds >= 1.0 ? std::min(options.stallSeconds, 86400.0) : 1.0;
  const long stallSeconds = static_cast<long>(std::ceil(stall));
  bool ok = curl_easy_setopt(easy_, CURLOPT_URL, Url().c_str()) == CURLE_OK &&
            curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, protocols) == CURLE_OK &&
            curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK;  // redirects stay on https
  if (!ok) return false;
  curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
  curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorDetail_);
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
  // No whole-transfer limit: a song on a slow link takes as long as it takes, only a stall ends it.
  curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, stallSeconds);
  curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT, stallSeconds);
  curl_easy_setopt(easy_, CURLOPT_USERAGENT, "Pawbeat/1");
  // With libcurl's 16 KiB default a fast link hands over megabytes in one poll (measured: a 5 MiB body in 4 polls
  // on loopback); 8 KiB keeps each poll's share small at the same throughput.
  curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::OnProgress);
  curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);

  std::string caFile = Settings::Text(setting::kNetCaFile);
  if (!caFile.empty()) {
    if (X509_STORE* store = TrustStoreWithExtraCa(caFile)) {
      // CAINFO names the file too, so libcurl never reuses a connection verified under other roots for this one.
      curl_easy_setopt(easy_, CURLOPT_CAINFO, caFile.c_str());
      curl_easy_setopt(easy_, CURLOPT_SSL_CTX_FUNCTION, &UseTrustStore);
      curl_easy_setopt(easy_, CURLOPT_SSL_CTX_DATA, store);
    }
  }
  return true;
}

long CurlTransfer::ResponseStatus() const {
  long status = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

size_t CurlTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* transfer = static_cast<CurlTransfer*>(self);
  size_t bytes = size * count;
  long status = transfer->ResponseStatus();
  // Entered when the status changes, so the size hint goes out once and not again for every chunk.
  if (status != transfer->seenStatus_) {
    transfer->seenStatus_ = status;
    curl_off_t length = -1;
    curl_easy_getinfo(transfer->easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (status == 200 && length > 0) transfer->sink_.Expect(static_cast<std::size_t>(length));
  }
  // Reporting the bytes as taken lets the transfer run to its end, so OnDone sees the status and
  // not a write error.
  if (status != 200) return bytes;  // the body of a refusal is never kept
  return transfer->sink_.Write(data, bytes) ? bytes : CURL_WRITEFUNC_ERROR;
}

int CurlTransfer::OnProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<CurlTransfer*>(self);
  // The total is 0 while the length is unknown, and progress then stays 0; 512 of 2048 bytes give
  // 0.25.
  float progress = total > 0 ? std::clamp(static_cast<float>(now) / static_cast<float>(total), 0.0f, 1.0f) : 0.0f;
  transfer->SetProgress(progress, transfer->sink_.Size());
  return 0;
}

void CurlTransfer::OnDone(CURLcode code) {
  long status = ResponseStatus();
  Detach();
  std::string error;
  // A sink that refuses bytes makes libcurl stop with a write error, so the sink's own reason,
  // such as a passed limit, is reported in place of libcurl's general one.
  if (code == CURLE_WRITE_ERROR && !sink_.Error().empty()) {
    Log::Error("net: GET " + Url() + " failed: " + sink_.Error());
    error = sink_.Error();
  } else if (code != CURLE_OK) {
    std::string detail = errorDetail_[0] ? errorDetail_ : curl_easy_strerror(code);
    Log::Error("net: GET " + Url() + " failed: " + detail);
    error = TransferError(code);
  } else if (status != 200) {
    Log::Error("net: GET " + Url() + " answered " + std::to_string(status));
    error = HttpStatusError(status);
  } else if (!sink_.Commit()) {
    error = sink_.Error();
  }
  if (!error.empty()) {
    // Drops the partial body before the request shows as failed; after a failed Commit there is
    // nothing left to drop.
    sink_.Discard();
    Fail(status, error);
    return;
  }
  SetStatus(status);
  SetProgress(1.0f, sink_.Size());
  Succeed(sink_.TakeBody());
}

void CurlTransfer::Detach() {
  // Clearing added_ makes a repeated call do nothing, as when the destructor calls Stop after
  // OnDone.
  if (added_) {
    if (CURLM* multi = transfer_registry::Multi()) curl_multi_remove_handle(multi, easy_);
    added_ = false;
  }
}

void CurlTransfer::Stop() {
  Detach();
  sink_.Discard();
}

}  // namespace engine
