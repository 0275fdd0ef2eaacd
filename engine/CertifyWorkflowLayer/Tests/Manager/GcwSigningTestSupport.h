#pragma once
// Helpers of the signing tests: the workflow's two key files made with
// openssl, each with its own self-signed certificate, and openssl's verdict
// on the last signature of a file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "GcwWorkflowSignature.h"
#include "OvTestSupport.h"

namespace gcwsigningtest {

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

// Both key files, each with its own self-signed certificate named as
// the workflow names its signatures; the default password. The keys are
// made once per test program and copied into each folder: a 2048-bit key
// costs openssl a third of a second, and no test needs keys of its own.
inline void MakeKeys(ovtest::ScratchDir& folder) {
    const std::pair<const char*, const char*> keys[] = {
        {GcwWorkflowSignature::kVersion2KeyFile, "Varnet PDF 2 Signature"},
        {GcwWorkflowSignature::kTicketKeyFile, "Vudurudiz Ticket Signature"}};
    static ovtest::ScratchDir made;
    static bool ready = false;
    if (!ready) {
        for (const auto& k : keys) {
            const std::string stem = made.File(k.first);
            ASSERT_EQ(ovtest::RunTool({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                                       stem + ".key", "-out", stem + ".crt", "-subj", std::string("/CN=") + k.second,
                                       "-days", "2"}),
                      0);
            ASSERT_EQ(ovtest::RunTool({"openssl", "pkcs12", "-export", "-inkey", stem + ".key", "-in", stem + ".crt",
                                       "-out", stem, "-passout", "pass:K4w71Rupe"}),
                      0);
        }
        ready = true;
    }
    for (const auto& k : keys)
        for (const char* suffix : {"", ".key", ".crt"})
            WriteFile(folder.File(k.first) + suffix, ovtest::ReadFileBytes(made.File(k.first) + suffix));
}
// openssl's verdict on the last signature of the file, against the
// certificate as the trusted authority.
inline bool OpensslVerifies(ovtest::ScratchDir& scratch, const std::string& path, const std::string& authority) {
    const std::string file = ovtest::ReadFileBytes(path);
    const size_t at = file.rfind("/ByteRange");
    if (at == std::string::npos) return false;
    long long r[4] = {0, 0, 0, 0};
    if (std::sscanf(file.c_str() + file.find('[', at) + 1, "%lld %lld %lld %lld", &r[0], &r[1], &r[2], &r[3]) != 4)
        return false;
    const std::string hex = file.substr(static_cast<size_t>(r[1] + 1), static_cast<size_t>(r[2] - r[1] - 2));
    std::string der;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        der.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    if (der.size() > 4 && static_cast<unsigned char>(der[1]) == 0x82)
        der.resize(4 + ((static_cast<unsigned char>(der[2]) << 8) | static_cast<unsigned char>(der[3])));
    WriteFile(scratch.File("sig.der"), der);
    WriteFile(scratch.File("data.bin"), file.substr(0, static_cast<size_t>(r[1])) +
                                            file.substr(static_cast<size_t>(r[2]), static_cast<size_t>(r[3])));
    return ovtest::RunTool({"openssl", "cms", "-verify", "-binary", "-inform", "DER", "-in", scratch.File("sig.der"),
                            "-content", scratch.File("data.bin"), "-CAfile", authority, "-purpose", "any", "-out",
                            scratch.File("out.bin")}) == 0;
}

}  // namespace gcwsigningtest
