// Form posts and uploads against the HTTP helper on the loopback interface.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GNException.h"
#include "GNFactory.h"
#include "GNHTTPImp.h"
#include "GNIPWorksHTTPImp.h"
#include "GProgressor.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "NetworkTestServers.h"

using nettest::B;
using nettest::S;
using nettest::P;

namespace {


// Turns an error id into its message from the string table, so that the tests compare readable
// text instead of numbers.
std::string TextOf(int32_t code) { return GStringTable::GetString(code).ToStdString(GUTF8Encoding::Instance()); }

// Notes every position it is moved to.
struct Positions : GProgressor {
    // Positions in the order they were reported, counted from the end of the constructor.
    std::vector<int32_t> seen;
    Positions() {
        SetRange(1000);
        SetPosition(0);
        // Setting the range and position may already report a position through the override below,
        // so the list is emptied to hold only what a request causes.
        seen.clear();
    }
    void OnPositionChanged() override { seen.push_back(GetPosition()); }
};

// Aborts the request that moves it.
struct Aborter : GProgressor {
    // Not owned. It stays null during construction, where the progressor may be moved before a
    // test has set it; hence the null check below.
    GNHTTPImp* http = nullptr;
    Aborter() {
        SetRange(1000);
        SetPosition(0);
    }
    void OnPositionChanged() override {
        // The move to the end of the range, 1000, does not abort, so only a request still under
        // way is cancelled.
        if (http != nullptr && GetPosition() < GetRange()) http->Abort();
    }
};

// Gives each test its own HTTP object, so that variables, timeout and proxy settings do not carry
// over from one test to the next.
class GNHTTPImpTest : public nettest::NetworkServiceTest {
protected:
    void SetUp() override {
        NetworkServiceTest::SetUp();
        // A skip leaves SetUp here and the test body does not run, but TearDown still does;
        // resetting the null pointer there is harmless.
        if (!nettest::SharedHttp().server->IsRunning()) GTEST_SKIP() << "the HTTP helper did not start";
        http.reset(GNNetworkModule::GetFactory()->CreateHTTP());
    }
    void TearDown() override {
        // Released before the base class tears down, the reverse of the order in SetUp.
        http.reset();
        NetworkServiceTest::TearDown();
    }
    void To(const std::string& path) { http->SetURL(GString(nettest::SharedHttp().URL(path).c_str())); }
    // Returns 0 on success and the exception's id on failure. The response is the caller's own
    // buffer, so data that arrived before a failure can still be examined. Other exception types
    // pass through and fail the test.
    int32_t CodeOfPost(GBuffer& response, GProgressor* progressor = nullptr) {
        try {
            http->PostForm(response, progressor);
        } catch (const GNException& e) {
            return e.GetID();
        }
        return 0;
    }

    std::unique_ptr<GNHTTPImp> http;
};

}  // namespace

TEST_F(GNHTTPImpTest, PostsFormVariablesAndReturnsTheNewResponse) {
    // Covers a blank, which becomes %20, an ampersand inside a value, which becomes %26 and so
    // cannot be read as a separator, and an empty value, which keeps its name and equals sign.
    http->SetFormVariables({{B("a"), B("1")}, {B("b"), B("x y&z")}, {B("empty"), B("")}});
    To("/echo");
    GBuffer response = B("old text");
    Positions progress;
    http->PostForm(response, &progress);
    EXPECT_EQ(S(response), "a=1&b=x%20y%26z&empty=");
    EXPECT_EQ(progress.GetPosition(), 1000);
    // The variables stay set after a post, so the same body is sent again; the progressor may be
    // null.
    http->PostForm(response, nullptr);
    EXPECT_EQ(S(response), "a=1&b=x%20y%26z&empty=") << "a post returns the new response alone";
    EXPECT_EQ(http->GetTimeout(), 60);
}

TEST_F(GNHTTPImpTest, ProgressFollowsContentLengthWhenThereIsOne) {
    // No Content-Length: the data move the progressor by received/2^31 of
    // the range, that is not at all, until the end of the post.
    To("/nolength");
    GBuffer response;
    Positions without;
    http->PostForm(response, &without);
    EXPECT_EQ(response.Length(), 5000);
    // 5000 bytes give 5000 * 1000 / 2^31, about 0.002, which is still position 0. The single entry
    // is the final move to the end.
    EXPECT_EQ(without.seen, std::vector<int32_t>{1000});
    // More data than the Content-Length named: never past the end.
    To("/longer");
    Positions longer;
    http->PostForm(response, &longer);
    EXPECT_EQ(S(response), std::string(100, 'y'));
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(longer.seen.empty());
    for (int32_t position : longer.seen) EXPECT_LE(position, 1000);
    EXPECT_EQ(longer.GetPosition(), 1000);
}

TEST_F(GNHTTPImpTest, UploadsFilesByTheirUTF8PathsAndAppendsTheResponse) {
    ovtest::ScratchDir dir;
    const std::string name = dir.File("Übersicht.pdf");
    // The temporary stream is closed at the end of this statement, so the whole file, 70000 + 3 =
    // 70003 bytes, is on disk before sha256sum reads it.
    std::ofstream(name, std::ios::binary) << std::string(70000, 'u') << "end";
    std::string sum;
    ASSERT_EQ(ovtest::RunToolCapture({"sha256sum", name}, sum), 0);
    // The tool prints 64 hex digits followed by the file name; only the digits are compared.
    sum = sum.substr(0, 64);
    http->SetFormVariables({{B("form"), B("kept")}});
    http->SetUploadVariables({{B("job"), B("42")}});
    http->SetUploadFiles({{B("file"), P(name)}});
    To("/upload");
    GBuffer response = B("before:");
    Positions progress;
    http->Upload(&response, &progress);
    const std::string text = S(response);
    EXPECT_EQ(text.substr(0, 7), "before:");
    EXPECT_NE(text.find("\"filename\": \"\\u00dcbersicht.pdf\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"sha256\": \"" + sum + "\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"size\": 70003"), std::string::npos) << text;
    EXPECT_NE(text.find("{\"name\": \"job\", \"value\": \"42\"}"), std::string::npos) << text;
    EXPECT_EQ(progress.GetPosition(), 1000);
    // Clearing the upload data keeps the form variables.
    http->ClearUploadData();
    GBuffer empty;
    http->Upload(&empty, nullptr);
    // The form variable is still set here, so the empty list also shows that an upload does not
    // send form variables.
    EXPECT_EQ(S(empty), "[]");
    To("/echo");
    http->PostForm(response, nullptr);
    EXPECT_EQ(S(response), "form=kept");
}

TEST_F(GNHTTPImpTest, PostsIntoAFile) {
    ovtest::ScratchDir dir;
    http->SetFormVariables({{B("q"), B("file")}});
    To("/echo");
    http->PostFormToFile(P(dir.File("answer.txt")), nullptr);
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("answer.txt")), "q=file");
    // A later post answers in its text again, not in the file.
    GBuffer response;
    http->PostForm(response, nullptr);
    EXPECT_EQ(S(response), "q=file");
}

TEST_F(GNHTTPImpTest, AbortAndTimeOutReadDifferently) {
    To("/slow");
    GBuffer response;
    Aborter aborter;
    aborter.http = http.get();
    // The abort comes from inside the progress callback, while this post is still running.
    const int32_t aborted = CodeOfPost(response, &aborter);
    EXPECT_EQ(TextOf(aborted), "The operation was canceled by the client");
    EXPECT_EQ(S(response), std::string(10, 'z')) << "what arrived before the failure";
    http->SetTimeout(1);
    // No progressor is passed, so nothing aborts this post. Its different message also shows that
    // the earlier abort does not carry over to the next request.
    const int32_t timedOut = CodeOfPost(response);
    EXPECT_EQ(TextOf(timedOut), "The operation has timed out");
}

TEST_F(GNHTTPImpTest, OnlyHttpSchemesAndNoProxy) {
    GBuffer response;
    http->SetURL(GString("ftp://127.0.0.1/x"));
    EXPECT_EQ(TextOf(CodeOfPost(response)), "Specified URLScheme is invalid");
    http->SetURL(GString("file:///etc/passwd"));
    EXPECT_EQ(TextOf(CodeOfPost(response)), "Specified URLScheme is invalid");
    // A server's error status fails the request.
    To("/missing");
    EXPECT_EQ(TextOf(CodeOfPost(response)), "HTTP protocol error");
    // A proxy named by the environment is not used.
    const std::string proxy = "http://127.0.0.1:" + std::to_string(ovtest::ClosedLoopbackPort());
    // Nothing listens on this port, so a post that followed any of these variables would fail
    // instead of returning 0.
    ovtest::ScopedEnv a("http_proxy", proxy), b("HTTP_PROXY", proxy), c("ALL_PROXY", proxy);
    http->SetFormVariables({{B("p"), B("direct")}});
    To("/echo");
    EXPECT_EQ(CodeOfPost(response), 0);
    EXPECT_EQ(S(response), "p=direct");
}

TEST_F(GNHTTPImpTest, HttpsChecksTheServerCertificate) {
    const nettest::HttpServer& server = nettest::SharedHttp();
    if (server.httpsPort == 0) GTEST_SKIP() << "no certificate (openssl)";
    http->SetURL(GString(("https://127.0.0.1:" + std::to_string(server.httpsPort) + "/echo").c_str()));
    http->SetFormVariables({{B("secure"), B("yes")}});
    GBuffer response;
    {
        // Trusted only where the certificate is named as trusted.
        ovtest::ScopedEnv trust("SSL_CERT_FILE", server.certificate);
        EXPECT_EQ(CodeOfPost(response), 0);
        EXPECT_EQ(S(response), "secure=yes");
    }
    ovtest::ScopedEnv none("SSL_CERT_FILE", "");
    // The trust setting ended with the block above. Any error code is accepted, as the test does
    // not fix the message.
    EXPECT_NE(CodeOfPost(response), 0);
}

// Form posts and uploads go to the proxy they are given, with its
// credentials, and reach the server through it; hosts that no_proxy (or
// NO_PROXY) lists are reached directly, and an empty host sends requests
// directly again.
TEST_F(GNHTTPImpTest, GoesThroughTheProxyItIsGiven) {
    nettest::RecordingProxy proxy;
    ASSERT_TRUE(proxy.server.IsRunning());
    // A request sent to a proxy names the full URL in its first line, which is what the proxy
    // records.
    const std::string echo = "POST " + nettest::SharedHttp().URL("/echo") + " HTTP/1.1";
    const std::string upload = "POST " + nettest::SharedHttp().URL("/upload") + " HTTP/1.1";
    GBuffer response;
    {
        nettest::NoProxyEnvironment environment("no_proxy", "");
        http->SetProxy(B("127.0.0.1"), B(""), B(""), proxy.Port());
        http->SetFormVariables({{B("p"), B("proxied")}});
        To("/echo");
        ASSERT_EQ(CodeOfPost(response), 0) << proxy.Seen();
        EXPECT_EQ(S(response), "p=proxied");
        EXPECT_EQ(proxy.Seen(), echo + "\n");
        http->SetProxy(B("127.0.0.1"), B("pu"), B("pw"), proxy.Port());
        ASSERT_EQ(CodeOfPost(response), 0);
        // The record grows with each request: the first line, sent without a user, has no auth
        // part, and the second carries the Basic credentials.
        EXPECT_EQ(proxy.Seen(), echo + "\n" + echo + " auth=Basic cHU6cHc=\n");
        ovtest::ScratchDir dir;
        std::ofstream(dir.File("up.pdf")) << "%PDF-1.4";
        http->SetUploadFiles({{B("file"), P(dir.File("up.pdf"))}});
        To("/upload");
        GBuffer uploaded;
        // Upload reports failure by throwing, and CodeOfPost covers form posts only.
        ASSERT_NO_THROW(http->Upload(&uploaded, nullptr));
        EXPECT_NE(S(uploaded).find("up.pdf"), std::string::npos) << S(uploaded);
        EXPECT_NE(proxy.Seen().find(upload + " auth=Basic cHU6cHc=\n"), std::string::npos) << proxy.Seen();
    }
    const struct {
        const char* name;
        const char* value;
    } direct[] = {{"no_proxy", "127.0.0.1"}, {"NO_PROXY", "127.0.0.1"}, {"no_proxy", "example.invalid, 127.0.0.1"}};
    http->SetFormVariables({{B("p"), B("direct")}});
    for (const auto& c : direct) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        nettest::NoProxyEnvironment environment(c.name, c.value);
        // The proxy set above is still in force, so an unchanged record shows that the list alone
        // made the post go directly.
        const std::string before = proxy.Seen();
        To("/echo");
        ASSERT_EQ(CodeOfPost(response), 0);
        EXPECT_EQ(S(response), "p=direct");
        EXPECT_EQ(proxy.Seen(), before);
    }
    // With no host listed any more, only the empty proxy host can explain a direct request.
    nettest::NoProxyEnvironment environment("no_proxy", "");
    const std::string before = proxy.Seen();
    http->SetProxy(B(""), B(""), B(""), 0);
    ASSERT_EQ(CodeOfPost(response), 0);
    EXPECT_EQ(proxy.Seen(), before);
}

// A proxy value that could say more than a host, a user or a password
// fails the request before anything is sent.
TEST_F(GNHTTPImpTest, RefusesProxySettingsThatCouldSayMore) {
    nettest::RecordingProxy proxy;
    ASSERT_TRUE(proxy.server.IsRunning());
    nettest::NoProxyEnvironment environment("no_proxy", "");
    To("/echo");
    for (const nettest::HostileProxy& c : nettest::HostileProxies(proxy.Port())) {
        SCOPED_TRACE(ovtest::HexText(c.host + "|" + c.user + "|" + c.password));
        http->SetProxy(B(c.host), B(c.user), B(c.password), proxy.Port());
        GBuffer response;
        EXPECT_EQ(TextOf(CodeOfPost(response)), "Firewall error");
    }
    // One check after the loop is enough, because the record accumulates and a request from any of
    // the cases would still show.
    EXPECT_EQ(proxy.Seen(), "");
}
