#pragma once
// A self-signed certificate for 127.0.0.1 and localhost, made when a test starts and written as PEM files.

#include <string>

namespace nettest {

struct TestCertificate {
  std::string certFile;
  std::string keyFile;
};

// Writes NAME.crt and NAME.key into `folder` (a fresh P-256 key each call). Fails the current test on error.
TestCertificate MakeTestCertificate(const std::string& folder, const std::string& name);

}  // namespace nettest
