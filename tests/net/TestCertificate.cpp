/*
 * Generates a P-256 key, builds a certificate around it that is signed with that same key, and
 * writes both as PEM files. The steps are chained through one flag, so the first failure skips the
 * rest and surfaces in a single expectation at the end. The file paths are returned even then.
 */
#include "TestCertificate.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace nettest {
namespace {

template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;

// The certificate is passed as both issuer and subject because it signs itself. X509_add_ext()
// stores a copy, so the extension is freed here either way.
bool AddExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (!extension) return false;
  bool ok = X509_add_ext(cert, extension, -1) == 1;
  X509_EXTENSION_free(extension);
  return ok;
}

bool WritePem(const std::string& path, const std::function<int(FILE*)>& write) {
  FILE* file = std::fopen(path.c_str(), "w");
  if (!file) return false;
  bool ok = write(file) == 1;
  // The file is closed even after a failed write, and the close counts too, since buffered data
  // may reach the disk only then.
  return std::fclose(file) == 0 && ok;
}

}  // namespace

TestCertificate MakeTestCertificate(const std::string& folder, const std::string& name) {
  TestCertificate result{folder + "/" + name + ".crt", folder + "/" + name + ".key"};
  KeyPtr key(EVP_EC_gen("P-256"));
  CertPtr cert(X509_new());
  bool ok = key && cert;
  // X.509 versions are stored from zero: 2 means v3, which extensions need.
  ok = ok && X509_set_version(cert.get(), 2) == 1;
  ok = ok && ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), static_cast<long>(std::rand() & 0x7fffffff)) == 1;
  // Valid from an hour ago, so a small clock difference does no harm, until a day ahead.
  ok = ok && X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600) &&
       X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
  ok = ok && X509_set_pubkey(cert.get(), key.get()) == 1;
  if (ok) {
    X509_NAME* subject = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                               0);
    ok = X509_set_issuer_name(cert.get(), subject) == 1;
  }
  ok = ok && AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
  ok = ok && AddExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  // Signing comes last because the signature covers all the fields set above; it returns the
  // signature's length, hence the test for more than 0.
  ok = ok && X509_sign(cert.get(), key.get(), EVP_sha256()) > 0;
  ok = ok && WritePem(result.certFile, [&](FILE* f) { return PEM_write_X509(f, cert.get()); });
  ok = ok && WritePem(result.keyFile, [&](FILE* f) {
         return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
       });
  // The server refuses a key that others can read.
  ok = ok && ::chmod(result.keyFile.c_str(), 0600) == 0;
  EXPECT_TRUE(ok) << "could not make a test certificate in " << folder;
  return result;
}

}  // namespace nettest
