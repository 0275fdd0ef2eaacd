#pragma once
// The servers the network services' tests talk to, on 127.0.0.1: each is
// started the first time a test asks for it and runs until the test
// program ends. The engine is started for each test of NetworkServiceTest.
#include <gtest/gtest.h>

#include <string>

#include "GBaseInitialize.h"
#include "GBuffer.h"
#include "GNNetworkModule.h"
#include "OvLocalFtpServer.h"
#include "OvTestSupport.h"

namespace nettest {

// pyftpdlib serving "user" (password "secret") from a scratch folder with
// every permission.
struct FtpServer {
    ovtest::ScratchDir home;
    ovtest::LocalFtpServer server{"user", "secret", home.Path(), "elradfmwMT", 900};
};
inline FtpServer& SharedFtp() {
    static FtpServer ftp;
    return ftp;
}

// A Python helper beside the tests.
inline std::string HelperScript(const std::string& name) {
    return ovtest::SourceFile("engine/NetworkLayer/Tests/" + name);
}

class NetworkServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GBaseInitialize());
        ASSERT_TRUE(GNStartNetwork(0));
    }
    void TearDown() override {
        GNStopNetwork();
        GBaseTerminate();
    }
};

inline GBuffer B(const std::string& text) { return GBuffer(text.data(), static_cast<int32_t>(text.size())); }
inline std::string S(const GBuffer& text) {
    return text.IsEmpty() ? std::string() : std::string(reinterpret_cast<const char*>(text.Data()), text.Length());
}

}  // namespace nettest
