#pragma once
// Certificates, keys and PKCS#12 files for the signature tests, made at run
// time with the openssl program in a private scratch folder.
#include <string>
#include <vector>


namespace crypttest {

// The openssl program found on PATH, or an empty string.
std::string OpenSSLProgram();
// Runs openssl with `arguments` (no shell); its output and error text go to
// `output` when given. The exit status, or -1 when it could not start.
int RunOpenSSL(const std::vector<std::string>& arguments, std::string* output = nullptr);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& data);

struct Fixtures {
    std::string folder;
    std::string caKey, caCert;          // self-signed root "Test Root CA"
    std::string signerKey, signerCert;  // "Test Signer", issued by the root
    std::string encryptedSignerKey;     // the signer's key under the password "secret"
    std::string otherKey, otherCert;    // self-signed "Other Signer", no unit, UTF-8 organisation
    std::string modernP12, legacyP12;   // signer key and certificate, password "pw"
    std::string keyOnlyP12, certOnlyP12;
    std::string File(const std::string& name) const { return folder + "/" + name; }
};

// Made once per test program; null when openssl is missing or failed (the
// reason is in `why`).
const Fixtures* SharedFixtures(std::string& why);

}  // namespace crypttest

// Skips the test when the fixtures cannot be made.
#define CRYPT_FIXTURES_OR_SKIP(name)                                     \
    std::string name##Why;                                               \
    const crypttest::Fixtures* name = crypttest::SharedFixtures(name##Why); \
    if (!name) GTEST_SKIP() << name##Why
