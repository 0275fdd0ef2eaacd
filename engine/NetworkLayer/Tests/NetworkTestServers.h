#pragma once
// The servers the network services' tests talk to, on 127.0.0.1: each is
// started the first time a test asks for it and runs until the test
// program ends. The engine is started for each test of NetworkServiceTest.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GBaseInitialize.h"
#include "GBuffer.h"
#include "GNNetworkModule.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "OvLocalFtpServer.h"
#include "OvLocalServer.h"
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

// The HTTP helper, over HTTPS too with a certificate for 127.0.0.1 made
// for it.
struct HttpServer {
    ovtest::ScratchDir dir;
    std::unique_ptr<ovtest::LocalPythonServer> server;
    int httpsPort = 0;
    std::string certificate = dir.File("cert.pem");
    HttpServer() {
        std::vector<std::string> arguments = {HelperScript("HttpHelper.py")};
        if (ovtest::RunTool({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                             "-nodes", "-keyout", dir.File("key.pem"), "-out", certificate, "-days", "2", "-subj",
                             "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"}) == 0) {
            arguments.push_back(certificate);
            arguments.push_back(dir.File("key.pem"));
        }
        server = std::make_unique<ovtest::LocalPythonServer>(arguments);
        const std::string& line = server->FirstLine();
        if (line.find(' ') != std::string::npos) httpsPort = std::atoi(line.c_str() + line.find(' ') + 1);
    }
    std::string URL(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server->Port()) + path;
    }
};
inline HttpServer& SharedHttp() {
    static HttpServer http;
    return http;
}

// The SMTP sink over aiosmtpd, storing the messages in a folder.
struct SmtpSink {
    ovtest::ScratchDir dir;
    ovtest::LocalPythonServer server{{HelperScript("SmtpSink.py"), dir.Path()}};
};
inline SmtpSink& SharedSmtp() {
    static SmtpSink smtp;
    return smtp;
}

// The HTTP proxy helper, one for each test that asks: the request lines
// it was sent, one a line.
struct RecordingProxy {
    ovtest::ScratchDir dir;
    std::string log = dir.File("requests.log");
    ovtest::LocalPythonServer server{{HelperScript("ProxyHelper.py"), log}};
    uint16_t Port() const { return static_cast<uint16_t>(server.Port()); }
    std::string Seen() const { return ovtest::ReadFileBytes(log); }
};

// Proxy settings that could say more than a host, a user or a password
// (a line, a scheme, a port, credentials in the host, a zero byte), or
// name a host that cannot exist.
struct HostileProxy {
    std::string host, user, password;
};
inline std::vector<HostileProxy> HostileProxies(uint16_t port) {
    return {
        {"127.0.0.1\r\nX-Injected: 1", "", ""},
        {"http://127.0.0.1", "", ""},
        {"socks5h://127.0.0.1", "", ""},
        {"127.0.0.1:" + std::to_string(port), "", ""},
        {"u:p@127.0.0.1", "", ""},
        {"127.0.0.1 --noproxy *", "", ""},
        {std::string("127.0.0.1\0x", 11), "", ""},
        {"127.0.0.1", "pu\r\nX-Injected: 1", "pw"},
        {"127.0.0.1", "pu", "pw\n"},
        {"127.0.0.1", "pu", std::string("p\0w", 3)},
        {"proxy.invalid", "", ""},
    };
}

// The environment's no_proxy, and nothing else that names a proxy.
struct NoProxyEnvironment {
    explicit NoProxyEnvironment(const char* name, const std::string& value)
        : lower("no_proxy", name == std::string("no_proxy") ? value : ""),
          upper("NO_PROXY", name == std::string("NO_PROXY") ? value : "") {}
    ovtest::ScopedEnv lower, upper;
    ovtest::ScopedEnv a{"http_proxy", ""}, b{"HTTP_PROXY", ""}, c{"ftp_proxy", ""}, d{"all_proxy", ""},
        e{"ALL_PROXY", ""};
};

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

inline GPathName P(const std::string& path) { return GPathName(GString(path, GUTF8Encoding::Instance())); }
inline GBuffer B(const std::string& text) { return GBuffer(text.data(), static_cast<int32_t>(text.size())); }
inline std::string S(const GBuffer& text) {
    return text.IsEmpty() ? std::string() : std::string(reinterpret_cast<const char*>(text.Data()), text.Length());
}

}  // namespace nettest
