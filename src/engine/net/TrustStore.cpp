/*
 * Builds one OpenSSL certificate store per CA file, combining the system's roots with the file's
 * certificates, and keeps it in a process-wide cache that frees it at exit. Callers borrow the
 * pointer.
 */
#include "engine/net/TrustStore.h"

#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <cstdio>
#include <map>

#include "engine/base/Log.h"

namespace engine {
namespace {

struct StoreCache {
  std::map<std::string, X509_STORE*> stores;
  ~StoreCache() {
    for (auto& [file, store] : stores) X509_STORE_free(store);
  }
};

// Adds every PEM certificate of `caFile`; returns how many.
int AddCertificates(X509_STORE* store, const std::string& caFile) {
  std::FILE* file = std::fopen(caFile.c_str(), "r");
  if (!file) return 0;
  int added = 0;
  while (X509* cert = PEM_read_X509(file, nullptr, nullptr, nullptr)) {
    // The store takes its own reference to the certificate, so ours is released whether or not the
    // add succeeded.
    if (X509_STORE_add_cert(store, cert) == 1) ++added;
    X509_free(cert);
  }
  std::fclose(file);
  return added;
}

}  // namespace

X509_STORE* TrustStoreWithExtraCa(const std::string& caFile) {
  static StoreCache cache;
  if (auto it = cache.stores.find(caFile); it != cache.stores.end()) return it->second;
  X509_STORE* store = X509_STORE_new();
  if (!store) return nullptr;
  X509_STORE_set_default_paths(store);  // the system's roots, as OpenSSL finds them
  // A failed file is not cached, so a later call reads it again.
  if (AddCertificates(store, caFile) == 0) {
    Log::Error("net: no certificate in the CA file " + caFile);
    X509_STORE_free(store);
    return nullptr;
  }
  cache.stores[caFile] = store;
  return store;
}

}  // namespace engine
