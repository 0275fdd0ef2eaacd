/*
 * Drives the kit through its C interface, where objects are opaque handles and properties, methods
 * and events go by number. One table-driven test takes seven kinds through the same property round
 * trips and error codes; the others exercise encoding, host lookup and FTP on their own. Expected
 * values come from outside the kit where possible: Python's base64 output, gethostname, the reply
 * codes of a local FTP server. The FTP tests set the logon properties first and then call the
 * logon method, while CollectLines may record the protocol lines. Parts that need Python or the
 * FTP server are skipped when it is absent.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "InternetKit.h"
#include "OvLocalFtpServer.h"
#include "OvTestSupport.h"

namespace {

// One kind's entry points behind common signatures, so that a single loop can put different kinds
// through the same checks.
struct Kind {
    const char* name;
    void* (*create)(INETKIT_EVENTSINK, void*);
    int (*destroy)(void*);
    int (*set)(void*, int, int, const void*, int);
    void* (*get)(void*, int, int, int*);
    int (*doMethod)(void*, int, int, void**, int*);
    // 0 means there is no integer property to try; the test then skips that round trip, as it does
    // for HTTP.
    int intProperty;
    int textProperty;
};

// The name is quoted for the failure trace and also pasted before _Create, _Destroy and the rest,
// so a row needs only the name and two property ids.
#define KIND(X, i, t) {#X, X##_Create, X##_Destroy, X##_Set, X##_Get, X##_Do, i, t}
const Kind kKinds[] = {
    KIND(FTP, 31, 33),     KIND(WebForm, 40, 44), KIND(WebUpload, 42, 46), KIND(HTMLMailer, 26, 29),
    KIND(IPInfo, 34, 30),  KIND(HTTP, 0, 27),     KIND(NetCode, 7, 1),
};
#undef KIND

// Integers travel in the pointer argument itself: 1234 is passed as a pointer whose value is 1234,
// which must not be dereferenced.
void* IntValue(intptr_t n) { return reinterpret_cast<void*>(n); }

// Collects the protocol lines an FTP object reports.
struct Lines {
    std::vector<std::string> sent;
    std::vector<std::string> received;
};

// Receives the owner pointer given to FTP_Create. Event 5 carries the direction in params[0],
// nonzero for a received line, and the text in params[1] with its length in lengths[1]. Other
// events are ignored.
int CollectLines(void* owner, int eventId, int count, void* params[], int lengths[]) {
    if (eventId != 5 || count < 2) return 0;
    Lines* lines = static_cast<Lines*>(owner);
    // The copy goes by the given length, so it needs no terminating NUL, and it outlives the
    // callback.
    std::string text(static_cast<const char*>(params[1]), static_cast<size_t>(lengths[1]));
    (reinterpret_cast<intptr_t>(params[0]) != 0 ? lines->received : lines->sent).push_back(text);
    return 0;
}

// Returns void because the ASSERT macros require it. A failing one leaves only this helper: the
// calling test runs on with the failure recorded.
void SetLogon(void* ftp, const char* server, int port, const char* user, const char* password) {
    ASSERT_EQ(FTP_Set(ftp, 27, 0, server, 0), 0);
    ASSERT_EQ(FTP_Set(ftp, 29, 0, IntValue(port), 0), 0);
    ASSERT_EQ(FTP_Set(ftp, 33, 0, user, 0), 0);
    ASSERT_EQ(FTP_Set(ftp, 25, 0, password, 0), 0);
    ASSERT_EQ(FTP_Set(ftp, 31, 0, IntValue(10), 0), 0);
}

// Hands the kit's code back instead of asserting, so the caller states what it expects.
int Configure(void* ftp, const char* setting) {
    void* params[1] = {const_cast<char*>(setting)};
    int lengths[1] = {0};
    return FTP_Do(ftp, 4, 1, params, lengths);
}

}  // namespace

TEST(InternetKitTest, EveryKindKeepsItsProperties) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        void* object = kind.create(nullptr, nullptr);
        ASSERT_NE(object, nullptr);
        if (kind.intProperty != 0) {
            EXPECT_EQ(kind.set(object, kind.intProperty, 0, IntValue(1234), 0), 0);
            EXPECT_EQ(reinterpret_cast<intptr_t>(kind.get(object, kind.intProperty, 0, nullptr)), 1234);
        }
        // A text with a length may hold zero bytes; length 0 reads up to the NUL.
        const char bytes[] = {'a', 0, 'b'};
        EXPECT_EQ(kind.set(object, kind.textProperty, 0, bytes, 3), 0);
        int length = -1;
        const char* text = static_cast<const char*>(kind.get(object, kind.textProperty, 0, &length));
        // Has to end the test on a mismatch, because the next two checks read three bytes and the
        // one behind them.
        ASSERT_EQ(length, 3);
        EXPECT_EQ(std::string(text, 3), std::string(bytes, 3));
        // The value is terminated even when set with a length, and the NUL is not counted in that
        // length.
        EXPECT_EQ(text[3], 0);
        EXPECT_EQ(kind.set(object, kind.textProperty, 0, "plain", 0), 0);
        EXPECT_STREQ(static_cast<const char*>(kind.get(object, kind.textProperty, 0, &length)), "plain");
        EXPECT_EQ(length, 5);
        // Ids outside the kind's table and methods not built answer codes of the kit's own.
        EXPECT_EQ(kind.set(object, 63, 0, "x", 0), INETKIT_ERR_UNKNOWN_PROPERTY);
        EXPECT_EQ(kind.set(object, -1, 0, "x", 0), INETKIT_ERR_UNKNOWN_PROPERTY);
        EXPECT_EQ(kind.get(object, 63, 0, &length), nullptr);
        // The variable still held 5 from "plain", so 0 proves that the refused get wrote the
        // length.
        EXPECT_EQ(length, 0);
        EXPECT_EQ(kind.doMethod(object, 99, 0, nullptr, nullptr), INETKIT_ERR_NOT_BUILT);
        EXPECT_EQ(kind.destroy(object), 0);
    }
    // A handle of another kind is refused, not misread.
    void* code = NetCode_Create(nullptr, nullptr);
    EXPECT_EQ(FTP_Set(code, 27, 0, "x", 0), INETKIT_ERR_BAD_ARGUMENT);
    EXPECT_EQ(FTP_Do(code, 12, 0, nullptr, nullptr), INETKIT_ERR_BAD_ARGUMENT);
    NetCode_Destroy(code);
}

// Cuts one random stream into five inputs, lets Python encode them to one line apiece, then
// encodes the same inputs with the kit and compares in the same order.
TEST(InternetKitTest, NetCodeAgreesWithPythonBase64) {
    if (!ovtest::HaveTool("/usr/bin/python3")) GTEST_SKIP() << "python3 is not installed";
    ovtest::ScratchDir scratch;
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(20261219);
    // Lengths 0 to 3 cover every padding; the long one every byte value.
    const std::vector<size_t> lengths = {0, 1, 2, 3, 1000};
    std::vector<std::string> inputs;
    std::string all;
    std::vector<std::string> args = {"/usr/bin/python3", "-c",
                                      "import base64,sys\n"
                                      "data = sys.stdin.buffer.read()\n"
                                      "for n in map(int, sys.argv[1:]):\n"
                                      "    print(base64.b64encode(data[:n]).decode())\n"
                                      "    data = data[n:]\n"};
    for (size_t length : lengths) {
        std::string input(length, '\0');
        for (char& c : input) c = static_cast<char>(random());
        inputs.push_back(input);
        all += input;
        args.push_back(std::to_string(length));
    }
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Python reads it.
        std::ofstream(scratch.File("in"), std::ios::binary) << all;
    }
    ovtest::ToolStreams streams;
    streams.input = scratch.File("in");
    streams.output = scratch.File("out");
    ASSERT_EQ(ovtest::RunTool(args, streams), 0);
    std::istringstream expected(ovtest::ReadFileBytes(scratch.File("out")));
    for (const std::string& input : inputs) {
        std::string line;
        // The input of length 0 gives an empty line, which getline still reads successfully. The
        // 1000 bytes give one line of 1336 characters (334 groups of four), as b64encode adds no
        // line breaks.
        ASSERT_TRUE(std::getline(expected, line));
        void* code = NetCode_Create(nullptr, nullptr);
        ASSERT_EQ(NetCode_Set(code, 7, 0, IntValue(1), 0), 0);
        // For the empty input the length 0 means "up to the NUL"; data() of an empty string points
        // at a NUL, so the value is still empty.
        ASSERT_EQ(NetCode_Set(code, 1, 0, input.data(), static_cast<int>(input.size())), 0);
        ASSERT_EQ(NetCode_Do(code, 4, 0, nullptr, nullptr), 0);
        int n = 0;
        const char* coded = static_cast<const char*>(NetCode_Get(code, 3, 0, &n));
        // A null result is replaced by "" because std::string must not be built from a null
        // pointer.
        EXPECT_EQ(std::string(coded != nullptr ? coded : "", static_cast<size_t>(n)), line) << input.size();
        NetCode_Destroy(code);
    }
    // Only Base64 is built.
    void* code = NetCode_Create(nullptr, nullptr);
    NetCode_Set(code, 7, 0, IntValue(2), 0);
    EXPECT_EQ(NetCode_Do(code, 4, 0, nullptr, nullptr), INETKIT_ERR_NOT_BUILT);
    NetCode_Destroy(code);
}

TEST(InternetKitTest, IPInfoResolvesTheHost) {
    void* info = IPInfo_Create(nullptr, nullptr);
    char own[256] = {};
    // One byte less than the zeroed buffer, so the name stays terminated even if it is cut short.
    gethostname(own, sizeof own - 1);
    EXPECT_STREQ(static_cast<const char*>(IPInfo_Get(info, 30, 0, nullptr)), own);
    EXPECT_EQ(IPInfo_Set(info, 29, 0, "localhost", 0), 0);
    EXPECT_EQ(reinterpret_cast<intptr_t>(IPInfo_Get(info, 34, 0, nullptr)), 0);
    EXPECT_EQ(IPInfo_Do(info, 5, 0, nullptr, nullptr), 0);
    EXPECT_STREQ(static_cast<const char*>(IPInfo_Get(info, 27, 0, nullptr)), "127.0.0.1");
    EXPECT_EQ(IPInfo_Set(info, 29, 0, "127.0.0.2", 0), 0);
    // Method 5 was not called after this change of host: setting the property alone must renew the
    // address.
    EXPECT_STREQ(static_cast<const char*>(IPInfo_Get(info, 27, 0, nullptr)), "127.0.0.2");
    EXPECT_EQ(IPInfo_Get(info, 32, 0, nullptr), nullptr);
    // Names of the reserved "invalid" domain are not found without asking
    // any name server; a name that cannot be one is refused as such.
    EXPECT_EQ(IPInfo_Set(info, 29, 0, "no-such-host.invalid", 0), INETKIT_ERR_HOST_NOT_FOUND);
    EXPECT_EQ(IPInfo_Get(info, 27, 0, nullptr), nullptr);
    EXPECT_EQ(IPInfo_Set(info, 29, 0, "a b/c", 0), INETKIT_ERR_INVALID_HOST);
    IPInfo_Destroy(info);
}

TEST(InternetKitTest, FtpLogsOnAndOff) {
    ovtest::ScratchDir home;
    ovtest::LocalFtpServer server("user", "secret", home.Path());
    if (!server.IsRunning()) GTEST_SKIP() << "no FTP server (python3-pyftpdlib) to test against";
    Lines lines;
    // The object keeps reporting to `lines`, so `lines` has to outlive it; FTP_Destroy runs before
    // the scope ends.
    void* ftp = FTP_Create(CollectLines, &lines);
    EXPECT_EQ(Configure(ftp, "CalculatePercentDone=False"), 0);
    EXPECT_EQ(Configure(ftp, "InBufferSize=1048576"), 0);
    EXPECT_EQ(Configure(ftp, "OutBufferSize=1048576"), 0);
    SetLogon(ftp, "127.0.0.1", server.Port(), "user", "secret");
    ASSERT_EQ(FTP_Do(ftp, 12, 0, nullptr, nullptr), 0) << FTP_GetLastError(ftp);
    EXPECT_STREQ(static_cast<const char*>(FTP_Get(ftp, 28, 0, nullptr)), "/");
    EXPECT_EQ(reinterpret_cast<intptr_t>(FTP_Get(ftp, 3, 0, nullptr)), 1);
    ASSERT_FALSE(lines.received.empty());
    EXPECT_EQ(lines.received.front().substr(0, 3), "220");
    EXPECT_EQ(std::string(FTP_GetLastError(ftp)).substr(0, 3), "257");  // the answer to PWD
    EXPECT_EQ(FTP_Do(ftp, 11, 0, nullptr, nullptr), 0);
    EXPECT_EQ(reinterpret_cast<intptr_t>(FTP_Get(ftp, 3, 0, nullptr)), 0);
    ASSERT_FALSE(lines.sent.empty());
    // Shows that logging off tells the server, rather than just dropping the connection.
    EXPECT_EQ(lines.sent.back(), "QUIT");
    FTP_Destroy(ftp);
}

TEST(InternetKitTest, FtpFailuresGiveTheirCodes) {
    ovtest::ScratchDir home;
    ovtest::LocalFtpServer server("user", "secret", home.Path());
    void* ftp = FTP_Create(nullptr, nullptr);
    // Only the wrong password needs a server to refuse it; the failures below are tested without
    // one.
    if (server.IsRunning()) {
        SetLogon(ftp, "127.0.0.1", server.Port(), "user", "wrong");
        EXPECT_EQ(FTP_Do(ftp, 12, 0, nullptr, nullptr), INETKIT_ERR_SERVER_REPLY);
        EXPECT_EQ(std::string(FTP_GetLastError(ftp)).substr(0, 3), "530");
        EXPECT_EQ(reinterpret_cast<intptr_t>(FTP_Get(ftp, 3, 0, nullptr)), 0);
    }
    const int closed = ovtest::ClosedLoopbackPort();
    ASSERT_NE(closed, 0);
    SetLogon(ftp, "127.0.0.1", closed, "user", "secret");
    EXPECT_EQ(FTP_Do(ftp, 12, 0, nullptr, nullptr), INETKIT_ERR_REFUSED);
    SetLogon(ftp, "ftp.example.invalid", 21, "user", "secret");
    EXPECT_EQ(FTP_Do(ftp, 12, 0, nullptr, nullptr), INETKIT_ERR_HOST_NOT_FOUND);
    // A server name that would change the address is not a server name.
    SetLogon(ftp, "127.0.0.1/x?y", 21, "user", "secret");
    EXPECT_EQ(FTP_Do(ftp, 12, 0, nullptr, nullptr), INETKIT_ERR_INVALID_HOST);
    // In a URL the part before "@" is a user name, so this text would otherwise lead to host
    // 127.0.0.1.
    SetLogon(ftp, "user@127.0.0.1", 21, "user", "secret");
    EXPECT_EQ(FTP_Do(ftp, 12, 0, nullptr, nullptr), INETKIT_ERR_INVALID_HOST);
    FTP_Destroy(ftp);
}

TEST(InternetKitTest, FtpInterruptFromAnotherThread) {
    // A server that accepts the connection and never greets: the logon
    // waits until another thread interrupts it.
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    // The port stays 0, so bind picks a free one; getsockname below reads it back for the logon.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // accept is never called: the kernel completes the connection from the backlog, so the client
    // connects and then waits for a greeting.
    ASSERT_EQ(listen(listener, 1), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length), 0);

    Lines lines;
    void* ftp = FTP_Create(CollectLines, &lines);
    SetLogon(ftp, "127.0.0.1", ntohs(a.sin_port), "user", "secret");
    std::atomic<bool> done{false};
    std::thread interrupter([&] {
        // Interrupts until the logon has ended, at most for ten seconds.
        for (int i = 0; i < 200 && !done.load(); ++i) {
            // The thread cannot tell when the logon has begun to wait, so it interrupts
            // repeatedly: 200 rounds of 50 ms make the ten seconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            FTP_Set(ftp, 31, 0, IntValue(1), 0);
            FTP_Do(ftp, 8, 0, nullptr, nullptr);
        }
    });
    const int code = FTP_Do(ftp, 12, 0, nullptr, nullptr);
    done.store(true);
    // Joined before any check and before FTP_Destroy: the thread uses the handle and `done` by
    // reference, and destroying a joinable std::thread ends the program.
    interrupter.join();
    EXPECT_EQ(code, INETKIT_ERR_TIMEOUT);
    FTP_Destroy(ftp);
    close(listener);
}
