#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HTTPConnection.h"
#include "MimeParser.h"
#include "NetException.h"
#include "OvLocalServer.h"
#include "OvTestSupport.h"

using namespace KvelNet;

namespace httptest {

// One recording server per test program (and one secure one, made with its
// certificate when a test first needs it); both go at exit.
struct Recorder {
    ovtest::ScratchDir dir;
    std::unique_ptr<ovtest::LocalPythonServer> server;

    explicit Recorder(bool secure) {
        std::vector<std::string> args = {ovtest::SourceFile("tests/support/ov_http_recorder.py"), dir.Path()};
        if (secure) {
            const int made = ovtest::RunTool({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                              "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", dir.File("key.pem"),
                                              "-out", dir.File("cert.pem"), "-days", "2", "-subj", "/CN=127.0.0.1",
                                              "-addext", "subjectAltName=IP:127.0.0.1"});
            if (made != 0) return;
            args.push_back(dir.File("cert.pem"));
            args.push_back(dir.File("key.pem"));
        }
        server = std::make_unique<ovtest::LocalPythonServer>(args);
    }
    int Port() const { return server && server->IsRunning() ? server->Port() : 0; }
    int Count() const {
        int count = 0;
        while (access(dir.File("request-" + std::to_string(count + 1)).c_str(), F_OK) == 0) ++count;
        return count;
    }
    std::string Last() const { return ovtest::ReadFileBytes(dir.File("request-" + std::to_string(Count()))); }
};

Recorder& Plain() {
    static Recorder recorder(false);
    return recorder;
}

Recorder& Secure() {
    static Recorder recorder(true);
    return recorder;
}

bool LoadKit() {
    static const bool loaded = LoadInternetKitFunctions(OV_INTERNETKIT_LIBRARY);
    return loaded;
}

std::vector<std::string> HeaderNames(const std::string& recorded) {
    std::vector<std::string> names;
    size_t at = recorded.find("\r\n") + 2;
    for (size_t end; (end = recorded.find("\r\n", at)) != std::string::npos && end != at; at = end + 2)
        names.push_back(recorded.substr(at, recorded.find(':', at) - at));
    return names;
}

std::string HeaderValue(const std::string& recorded, const std::string& name) {
    const size_t at = recorded.find("\r\n" + name + ": ");
    if (at == std::string::npos) return "(none)";
    const size_t start = at + name.size() + 4;
    return recorded.substr(start, recorded.find("\r\n", start) - start);
}

std::string Body(const std::string& recorded) { return recorded.substr(recorded.find("\r\n\r\n") + 4); }

std::vector<std::string> TextsOf(const HTTPResponse& response) {
    std::vector<std::string> texts;
    if (response.GetMessage() != nullptr && response.GetMessage()->GetContent() != nullptr)
        response.GetMessage()->GetContent()->CollectTexts(texts);
    return texts;
}

void SetText(HTTPRequest& request, const std::string& text) {
    auto* content = new MimeTextContent(&request.GetMessage().GetHeader());
    content->SetText(text);
    request.GetMessage().SetContent(content);
    request.GetMessage().GetHeader().SetContentLength(static_cast<int64_t>(text.size()));
}

struct Progress : HTTPConnectionStatusCallback {
    std::vector<std::string> events;
    void TransferStarted(bool receiving) override { events.push_back(receiving ? "start in" : "start out"); }
    void TransferEnded(bool receiving) override { events.push_back(receiving ? "end in" : "end out"); }
    void TransferProgress(bool receiving, uint32_t bytes) override {
        if (receiving) events.push_back("bytes " + std::to_string(bytes));
    }
};

// A port on 127.0.0.1 that refuses connections until Listen.
struct ClosedPort {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    ClosedPort() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port = ntohs(address.sin_port);
    }
    ~ClosedPort() { close(fd); }
};

}  // namespace httptest

using namespace httptest;

class HTTPConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadKit());
        ASSERT_NE(Plain().Port(), 0) << "the recording server did not start";
    }
    InternetAddress Server() const { return InternetAddress("127.0.0.1", static_cast<uint16_t>(Plain().Port())); }
};

TEST_F(HTTPConnectionTest, PostsHeaderLinesInOrderAndReadsTheReply) {
    HTTPConnection connection(Server(), 2000, false, false);
    Progress progress;
    connection.SetStatusCallback(&progress);
    HTTPRequest request(2);
    request.SetPath("/echo");
    request.SetBasicAuthorization(true, "Aladdin", "open sesame");
    request.GetMessage().GetHeader().SetField("Content-Type", "text/xml");
    request.GetMessage().GetHeader().SetField("SOAPAction", "\"urn:submit\"");
    request.GetHeader().SetHost(connection.GetAddress().GetHostText(true, false));
    SetText(request, "<envelope/>");
    std::unique_ptr<HTTPResponse> response(connection.Send(request));

    const std::string recorded = Plain().Last();
    EXPECT_EQ(recorded.substr(0, recorded.find("\r\n")), "POST /echo HTTP/1.1");
    EXPECT_EQ(HeaderValue(recorded, "Authorization"), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
    EXPECT_EQ(HeaderValue(recorded, "Host"), "127.0.0.1:" + std::to_string(Plain().Port()));
    EXPECT_EQ(HeaderValue(recorded, "Content-Length"), "11");
    // The HTTP header's fields by name, then the message's in their order;
    // the Host line keeps its place right after the request line.
    const std::vector<std::string> names = HeaderNames(recorded);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0], "Host");
    std::vector<std::string> ours;
    for (const std::string& name : names)
        if (name == "Authorization" || name == "Content-Type" || name == "SOAPAction") ours.push_back(name);
    EXPECT_EQ(ours, (std::vector<std::string>{"Authorization", "Content-Type", "SOAPAction"}));
    EXPECT_EQ(Body(recorded), "<envelope/>");

    EXPECT_EQ(response->GetVersion(), "HTTP/1.1");
    EXPECT_EQ(response->GetStatusCode(), 200);
    EXPECT_EQ(response->GetReason(), "OK");
    EXPECT_EQ(TextsOf(*response), std::vector<std::string>{"<envelope/>"});
    ASSERT_GE(progress.events.size(), 3u);
    EXPECT_EQ(progress.events.front(), "start out");
    EXPECT_EQ(progress.events.back(), "end in");
    EXPECT_NE(std::find(progress.events.begin(), progress.events.end(), "bytes 11"), progress.events.end());
}

TEST_F(HTTPConnectionTest, RepliesOfEveryStatusComeBack) {
    struct Case {
        int kind;
        const char* path;
        int status;
        const char* reason;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {0, "/empty", 200, "OK", {""}},
        {2, "/fail", 500, "Internal Server Error", {"broken"}},
        {0, "/multipart", 200, "OK", {"first", "<second/>"}},
        {3, "/missing", 404, "Not Found", {"missing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HTTPConnection connection(Server(), 2000, false, false);
        HTTPRequest request(c.kind);
        request.SetPath(c.path);
        std::unique_ptr<HTTPResponse> response(connection.Send(request));
        EXPECT_EQ(response->GetStatusCode(), c.status);
        EXPECT_EQ(response->GetReason(), c.reason);
        EXPECT_EQ(TextsOf(*response), c.texts);
    }
    EXPECT_EQ(Plain().Last().substr(0, 4), "PUT ");
}

TEST_F(HTTPConnectionTest, ARequestWithoutContentSendsItsMessageFields) {
    HTTPConnection connection(Server(), 2000, false, false);
    HTTPRequest request(2);
    request.SetPath("/empty");
    request.GetMessage().GetHeader().AddField("X-Note", "kept");
    std::unique_ptr<HTTPResponse> response(connection.Send(request));
    const std::string recorded = Plain().Last();
    EXPECT_EQ(HeaderValue(recorded, "X-Note"), "kept");
    EXPECT_EQ(HeaderValue(recorded, "Authorization"), "(none)");
    EXPECT_EQ(Body(recorded), "");
    EXPECT_EQ(response->GetStatusCode(), 200);
}

TEST_F(HTTPConnectionTest, BasicAuthorization) {
    HTTPRequest request(2);
    request.SetBasicAuthorization(true, "", "");
    EXPECT_EQ(request.GetHeader().GetField("Authorization"), "Basic Og==");
    request.SetBasicAuthorization(true, "user", "pass");
    EXPECT_EQ(request.GetHeader().GetField("Authorization"), "Basic dXNlcjpwYXNz");
    request.SetBasicAuthorization(false, "user", "pass");
    EXPECT_FALSE(request.GetHeader().HasField("Authorization"));
    request.GetHeader().SetAuthorization("Bearer x");
    request.GetHeader().SetAuthorization("");
    EXPECT_FALSE(request.GetHeader().HasField("Authorization"));
}

TEST_F(HTTPConnectionTest, LineEndsInFieldsAndPathsAreRefusedUnsent) {
    const int before = Plain().Count();
    for (int which = 0; which < 4; ++which) {
        SCOPED_TRACE(which);
        HTTPConnection connection(Server(), 2000, false, false);
        HTTPRequest request(0);
        request.SetPath(which == 3 ? "/empty\r\nX: y" : "/empty");
        if (which == 0) request.GetHeader().SetField("X-Bad", "a\r\nInjected: 1");
        if (which == 1) request.GetHeader().SetField("X\nBad", "a");
        if (which == 2) request.GetMessage().GetHeader().AddField("X-Bad", "a\rb");
        EXPECT_THROW(delete connection.Send(request), ErrorException);
    }
    EXPECT_EQ(Plain().Count(), before);
}

TEST_F(HTTPConnectionTest, ARefusedPortFailsThatConnectionForGood) {
    ClosedPort closed;
    ASSERT_NE(closed.port, 0);
    HTTPConnection connection(InternetAddress("127.0.0.1", static_cast<uint16_t>(closed.port)), 2000, false, false);
    HTTPRequest request(0);
    request.SetPath("/x");
    try {
        delete connection.Send(request);
        FAIL() << "a refused port answered";
    } catch (const ErrorException& error) {
        EXPECT_EQ(error.GetErrorCode(), 10061);
    }
    // The port now answers; the connection still reports its first failure.
    ASSERT_EQ(listen(closed.fd, 1), 0);
    std::thread answer([&] {
        const int peer = accept(closed.fd, nullptr, nullptr);
        if (peer < 0) return;
        char buffer[4096];
        (void)!read(peer, buffer, sizeof buffer);
        const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        (void)!write(peer, reply, sizeof reply - 1);
        close(peer);
    });
    try {
        delete connection.Send(request);
        ADD_FAILURE() << "the later request did not fail";
    } catch (const ErrorException& error) {
        EXPECT_EQ(error.GetErrorCode(), 10061);
        EXPECT_FALSE(error.GetMessage().empty());
    }
    answer.join();
}

TEST_F(HTTPConnectionTest, NoProxyIsTakenFromTheEnvironment) {
    ClosedPort closed;
    ASSERT_NE(closed.port, 0);
    const std::string proxy = "http://127.0.0.1:" + std::to_string(closed.port);
    ovtest::ScopedEnv a("http_proxy", proxy), b("HTTP_PROXY", proxy), c("https_proxy", proxy), d("HTTPS_PROXY", proxy),
        e("ALL_PROXY", proxy), f("all_proxy", proxy);
    HTTPConnection connection(Server(), 2000, false, false);
    HTTPRequest request(2);
    request.SetPath("/echo");
    SetText(request, "direct");
    std::unique_ptr<HTTPResponse> response(connection.Send(request));
    EXPECT_EQ(response->GetStatusCode(), 200);
    EXPECT_EQ(Body(Plain().Last()), "direct");
}

TEST(HTTPResponse, StatusLines) {
    struct Case {
        const char* text;
        bool parsed;
        const char* version;
        int code;
        const char* reason;
        bool message;
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\n", true, "HTTP/1.1", 200, "OK", false},
        {"HTTP/1.1 404\r\n", true, "HTTP/1.1", 404, "", false},
        {"HTTP/1.1 2\r\n", true, "HTTP/1.1", 2, "", false},
        {"HTTP/1.1 \r\n", true, "HTTP/1.1", 0, "", false},
        {"HTTP/1.1 200 OK", false, "HTTP/1.0", 0, "", false},
        {"HTTP/1.1\r\n", false, "HTTP/1.0", 0, "", false},
        {"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nhi", true, "HTTP/1.1", 200, "OK", true},
        {"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 9\r\n\r\nhi", false, "HTTP/1.1", 200, "OK", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HTTPResponse response;
        EXPECT_EQ(response.Parse(c.text), c.parsed);
        EXPECT_EQ(response.GetVersion(), c.version);
        EXPECT_EQ(response.GetStatusCode(), c.code);
        EXPECT_EQ(response.GetReason(), c.reason);
        EXPECT_EQ(response.GetMessage() != nullptr, c.message);
    }
    HTTPResponse response;
    EXPECT_THROW(response.Parse("HTTP/1.1 200 OK\r\nContent-Type: multipart/mixed; boundary=\r\n\r\n--\r\n"), ErrorException);
    EXPECT_THROW(response.Parse("HTTP/1.1 200 OK\r\n\nX: 1\r\n\r\n"), ErrorException);
}

TEST_F(HTTPConnectionTest, HttpsVerifiesTheServerUnlessTheCallerAccepts) {
    ASSERT_NE(Secure().Port(), 0) << "the secure server did not start";
    const InternetAddress address("127.0.0.1", static_cast<uint16_t>(Secure().Port()));
    // The system's certificates, which do not hold the server's.
    ovtest::ScopedEnv systemTrust("SSL_CERT_FILE", "");
    const int before = Secure().Count();
    {
        HTTPConnection connection(address, 2000, true, false);
        HTTPRequest request(2);
        request.SetPath("/echo");
        SetText(request, "secret");
        EXPECT_THROW(delete connection.Send(request), ErrorException);
        EXPECT_EQ(Secure().Count(), before);
    }
    {
        HTTPConnection connection(address, 2000, true, true);
        HTTPRequest request(2);
        request.SetPath("/echo");
        SetText(request, "accepted");
        std::unique_ptr<HTTPResponse> response(connection.Send(request));
        EXPECT_EQ(response->GetStatusCode(), 200);
        EXPECT_EQ(TextsOf(*response), std::vector<std::string>{"accepted"});
        EXPECT_EQ(Body(Secure().Last()), "accepted");
    }
    {
        // A server whose certificate the caller trusts needs no acceptance.
        ovtest::ScopedEnv trust("SSL_CERT_FILE", Secure().dir.File("cert.pem"));
        HTTPConnection connection(address, 2000, true, false);
        HTTPRequest request(0);
        request.SetPath("/empty");
        std::unique_ptr<HTTPResponse> response(connection.Send(request));
        EXPECT_EQ(response->GetStatusCode(), 200);
    }
}

TEST(HTTPConnectionKit, AMissingLibraryLoadsNothing) {
    EXPECT_FALSE(LoadInternetKitFunctions("/nonexistent/libovinternetkit.so"));
}

// Run in a child of this program that never loads the kit.
TEST(HTTPConnectionKit, WithoutTheKitAConnectionCannotBeMade) {
    if (std::getenv("OV_KIT_UNLOADED") != nullptr) {
        EXPECT_THROW(HTTPConnection(InternetAddress::Loopback(80), 2000, false, false), ErrorException);
        EXPECT_THROW(HTTPConnection(InternetAddress::Loopback(80), 2000, true, true), ErrorException);
        EXPECT_THROW(MakeBasicAuthorization("a", "b"), ErrorException);
        return;
    }
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    std::string output;
    EXPECT_EQ(ovtest::RunToolCapture({"env", "-u", "GTEST_TOTAL_SHARDS", "-u", "GTEST_SHARD_INDEX", "OV_KIT_UNLOADED=1",
                                      std::string(self, static_cast<size_t>(n)),
                                      "--gtest_filter=HTTPConnectionKit.WithoutTheKitAConnectionCannotBeMade"},
                                     output),
              0)
        << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

TEST_F(HTTPConnectionTest, AnAddressKnownOnlyByItsNumberHasNoHostInItsURL) {
    // "http://" with an empty host and the path: no request can go out.
    HTTPConnection connection(InternetAddress(0x7F000001u, static_cast<uint16_t>(Plain().Port())), 2000, false, false);
    HTTPRequest request(0);
    request.SetPath("/empty");
    const int before = Plain().Count();
    EXPECT_THROW(delete connection.Send(request), ErrorException);
    EXPECT_EQ(Plain().Count(), before);
}
