#pragma once
// Internal to the net module: the certificate store a TLS connection verifies against when an extra CA file is
// configured: the system's trusted roots plus the file's certificates. libcurl's CA option replaces the roots
// rather than adding to them, so the combined store is handed to OpenSSL directly. Built once per file.

#include <string>

typedef struct x509_store_st X509_STORE;

namespace engine {

// The combined store, or nullptr (after one log line) when the file holds no certificate. Owned by the cache.
X509_STORE* TrustStoreWithExtraCa(const std::string& caFile);

}  // namespace engine
