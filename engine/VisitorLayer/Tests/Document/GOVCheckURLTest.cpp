// The URL check against servers the test starts on 127.0.0.1: the Python
// HTTP server for answers 200 and 404, a server that accepts and never
// answers, and a server that answers everything and writes down what it
// was asked (the proxy). No address of a test needs a name resolved; the
// proxy variables of the environment are cleared first.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GODocument.h"
#include "GOVCheckURL.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVisitorTestSupport.h"
#include "OvTestSupport.h"

// Runs the URL check over generated one-page PDFs full of link annotations and compares the BadURL
// hits, the transfer count and the servers' own logs with what is expected. A test picks a free
// port, starts a Python child process on it, waits until it accepts, and only then runs the
// visitor. The time-out override is state of the check's class, so the fixture sets it before a
// test and puts it back to 0 afterwards. Further tests cover stored parameters, the removal of
// user names from addresses, and many links to one address.
extern char** environ;

namespace {

// A port on the loopback interface that nothing listens on right now.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// The probe is a real connection that is closed without sending a byte, and the server under test
// sees it as such. The recording server writes an entry with an empty head for it.
bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// A Python server on 127.0.0.1, its error output in a log file; stopped
// when the object goes.
class LocalServer {
public:
    LocalServer(std::vector<std::string> arguments, int port, const std::string& log) : fPort(port) {
        std::vector<char*> argv;
        // The pointers lead into the by-value vector of arguments, which outlives the posix_spawn
        // call. posix_spawn wants writable char pointers and a null pointer at the end of the
        // list.
        for (std::string& a : arguments) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        // Descriptor 2 goes to the log because Python's http.server writes its request lines to
        // standard error; the tests read them there.
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // posix_spawn does not search PATH, so the first argument has to be a full path. On
        // failure the pid stays -1, which skips the wait below, makes Running false and leaves the
        // destructor nothing to do.
        if (posix_spawn(&fPid, argv[0], &actions, nullptr, argv.data(), environ) != 0) fPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // Up to ten seconds for the server to listen.
        for (int i = 0; fPid > 0 && i < 200 && !Accepts(fPort); ++i) usleep(50000);
    }
    ~LocalServer() {
        if (fPid <= 0) return;
        // The signal only asks the process to end; waitpid then collects it, so no zombie remains
        // and the process has ended before the scratch files are needed again.
        kill(fPid, SIGTERM);
        int status = 0;
        waitpid(fPid, &status, 0);
    }
    bool Running() const { return fPid > 0 && Accepts(fPort); }
    int Port() const { return fPort; }

private:
    pid_t fPid = -1;
    int fPort;
};

// Accepts connections and never answers.
const char kSilentServer[] =
    "import socket,sys\n"
    "s=socket.socket(); s.setsockopt(socket.SOL_SOCKET,socket.SO_REUSEADDR,1)\n"
    "s.bind(('127.0.0.1',int(sys.argv[1]))); s.listen(16); held=[]\n"
    "while True:\n"
    "    c,_=s.accept(); held.append(c)\n";

// Answers every request with 200 and appends its head to the file.
const char kRecordingServer[] =
    "import socket,sys\n"
    "s=socket.socket(); s.setsockopt(socket.SOL_SOCKET,socket.SO_REUSEADDR,1)\n"
    "s.bind(('127.0.0.1',int(sys.argv[1]))); s.listen(16)\n"
    "while True:\n"
    "    c,_=s.accept(); data=b''\n"
    "    while b'\\r\\n\\r\\n' not in data:\n"
    "        d=c.recv(4096)\n"
    "        if not d: break\n"
    "        data+=d\n"
    "    f=open(sys.argv[2],'ab'); f.write(data.split(b'\\r\\n\\r\\n')[0]+b'\\n--\\n'); f.close()\n"
    "    c.sendall(b'HTTP/1.0 200 OK\\r\\nContent-Length: 0\\r\\n\\r\\n'); c.close()\n";

// The search resumes one character after each match, so overlapping matches count too.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class GOVCheckURLTest : public govfixture::FixtureTest {
protected:
    void SetUp() override {
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                                 "no_proxy", "NO_PROXY"})
            unsetenv(name);
        govfixture::FixtureTest::SetUp();
        // The override holds for every check object made afterwards, not for one instance. A test
        // may replace it, as the silent server test does with 1, since TearDown resets it in any
        // case.
        GOVCheckURL::SetTimeoutOverride(2);
    }
    void TearDown() override {
        GOVCheckURL::SetTimeoutOverride(0);
        govfixture::FixtureTest::TearDown();
    }
    // A one-page document with one link annotation per action ("" for a
    // link with a Dest entry only).
    std::unique_ptr<GODocument> Links(const std::string& name, const std::vector<std::string>& actions) {
        std::string kids;
        // Catalog, pages and page take the numbers 1 to 3, so annotation i is object 4 + i. Two
        // actions give the kids "4 0 R 5 0 R ", and the loop below has to append the annotations
        // in the same order.
        for (size_t i = 0; i < actions.size(); ++i) kids += std::to_string(4 + i) + " 0 R ";
        std::vector<std::string> objects = {
            "<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [" + kids + "] >>"};
        for (const std::string& action : actions)
            objects.push_back("<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] " +
                              (action.empty() ? std::string("/Dest [3 0 R /Fit]") : "/A " + action) + " >>");
        return Open(name, objects);
    }
    // The address is put into a PDF literal string without escaping, so it must hold no backslash
    // and no unbalanced parenthesis.
    static std::string URI(const std::string& address) { return "<< /S /URI /URI (" + address + ") >>"; }
    std::string StartHttpServer(std::unique_ptr<LocalServer>& server) {
        const std::string folder = fScratch.File("site");
        mkdir(folder.c_str(), 0700);
        govfixture::WriteFile(folder + "/present.txt", "here\n");
        const std::string log = fScratch.File("http.log");
        const int port = FreePort();
        // The port is passed twice: in the command line for the server to bind, and to LocalServer
        // for its probes. The folder holds present.txt alone, so another file name is answered
        // with 404.
        server.reset(new LocalServer({"/usr/bin/python3", "-u", "-m", "http.server", "--bind", "127.0.0.1",
                                      "--directory", folder, std::to_string(port)},
                                     port, log));
        return log;
    }
};

}  // namespace

TEST_F(GOVCheckURLTest, ReportsTheAddressesThatCannotBeReached) {
    std::unique_ptr<LocalServer> server;
    const std::string log = StartHttpServer(server);
    ASSERT_TRUE(server->Running());
    const std::string base = "http://127.0.0.1:" + std::to_string(server->Port());
    const std::string closed = "http://127.0.0.1:" + std::to_string(FreePort()) + "/";
    std::unique_ptr<GODocument> document = Links(
        "links.pdf", {URI(base + "/present.txt"), URI(base + "/present.txt"), URI(base + "/missing"), URI(closed),
                      URI(closed), URI("http://[::1"), URI(""), URI("file:///etc/hostname"),
                      URI("ftp://127.0.0.1:1/x"), URI("http://someone:secret@" + closed.substr(7) + "x"),
                      "<< /S /GoTo /D [3 0 R /Fit] >>", "<< /S /GoToR /F (other.pdf) /D [0 /Fit] >>",
                      "<< /S /Launch /F (" + closed + ") >>", "", "<< /S /URI >>", "<< /S /URI /URI 5 >>"});
    GOVCheckURL check;
    govdoctest::RunVisitorOverPages(check, *document);
    std::vector<std::string> expected = {"", closed, closed, "file:///etc/hostname", "ftp://127.0.0.1:1/x",
                                         "http://[::1", "http://" + closed.substr(7) + "x"};
    // Whole vectors are compared, so the order matters. Sorted, the empty address comes first,
    // then file and ftp, then the http ones.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(govdoctest::LoggedValues(check, "BadURL"), expected);
    // Each address was asked once: present, missing, closed, the malformed,
    // the empty, the file, the ftp and the one with a user.
    EXPECT_EQ(check.GetTransferCount(), 8);
    const std::string asked = ovtest::ReadFileBytes(log);
    // The opening quote in the search text ties the match to the start of a logged request line.
    // One match for two links shows that the second took the first one's result, and HEAD that no
    // body was requested.
    EXPECT_EQ(Count(asked, "\"HEAD /present.txt"), 1u) << asked;
    EXPECT_EQ(Count(asked, "\"HEAD /missing"), 1u) << asked;
    EXPECT_EQ(Count(asked, "secret"), 0u);
    // A new run asks again.
    std::unique_ptr<GODocument> again = Links("again.pdf", {URI(base + "/present.txt")});
    govdoctest::RunVisitorOverPages(check, *again);
    // The same check object is used again. A count kept from the first run would give 9, and a
    // remembered result for present.txt would give 0.
    EXPECT_EQ(check.GetTransferCount(), 1);
}

TEST_F(GOVCheckURLTest, AServerThatNeverAnswersEndsWithinTheTimeOut) {
    const int port = FreePort();
    LocalServer silent({"/usr/bin/python3", "-c", kSilentServer, std::to_string(port)}, port,
                       fScratch.File("silent.log"));
    ASSERT_TRUE(silent.Running());
    // Replaces the 2 from SetUp. It has to be set before the visitor runs, because the server
    // holds the connection open and only the time-out ends the transfer.
    GOVCheckURL::SetTimeoutOverride(1);
    const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/";
    std::unique_ptr<GODocument> document = Links("silent.pdf", {URI(address)});
    GOVCheckURL check;
    govdoctest::RunVisitorOverPages(check, *document);
    EXPECT_EQ(govdoctest::LoggedValues(check, "BadURL"), std::vector<std::string>{address});
}

TEST_F(GOVCheckURLTest, GoesThroughTheProxyOnlyWhenAskedTo) {
    const int port = FreePort();
    const std::string log = fScratch.File("proxy.log");
    LocalServer proxy({"/usr/bin/python3", "-c", kRecordingServer, std::to_string(port), log}, port,
                      fScratch.File("proxy.err"));
    ASSERT_TRUE(proxy.Running());
    // The target itself listens nowhere: only the proxy can answer.
    const std::string target = "http://127.0.0.1:" + std::to_string(FreePort()) + "/through";
    struct Case {
        const char* name;
        bool use;
        const char* user;
        const char* password;
        bool hit;
        const char* credentials;  // what the proxy saw, null for nothing
    } const cases[] = {
        {"without a user", true, "", "", false, nullptr},
        {"with a user", true, "u", "p", false, "Proxy-Authorization: Basic dTpw"},
        {"switched off", false, "u", "p", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the log before each case, which also removes the entries left by the connection
        // probes. It works while the server runs because the server reopens the file in append
        // mode for each request.
        std::ofstream(log, std::ios::trunc).close();
        std::unique_ptr<GODocument> document = Links(std::string(c.name) + ".pdf", {URI(target)});
        GOVCheckURL check;
        check.SetProxy(c.use, govdoctest::Text("127.0.0.1"), port, govdoctest::Text(c.user),
                       govdoctest::Text(c.password));
        govdoctest::RunVisitorOverPages(check, *document);
        EXPECT_EQ(govdoctest::LoggedValues(check, "BadURL").size(), c.hit ? 1u : 0u);
        // The server writes the request head before it answers, so a completed transfer is already
        // in the log here.
        const std::string seen = ovtest::ReadFileBytes(log);
        // A request to a proxy names the full address after HEAD, while a direct one names only
        // the path. With the proxy switched off, the connection to the unused port is refused,
        // which gives the one hit.
        EXPECT_EQ(Count(seen, "HEAD " + target), c.use ? 1u : 0u) << seen;
        EXPECT_EQ(Count(seen, "Proxy-Authorization"), c.credentials ? 1u : 0u) << seen;
        if (c.credentials) {
            EXPECT_NE(seen.find(c.credentials), std::string::npos) << seen;
        }
    }
}

TEST_F(GOVCheckURLTest, StoredFormKeepsThePasswordSealed) {
    GOVCheckURL check;
    check.SetProxy(true, govdoctest::Text("proxy.example"), 3128, govdoctest::Text("user"),
                   govdoctest::Text("pa55word"));
    govtest::GOVTStoredAction stored;
    check.SaveParameters(stored.values);
    bool use = false;
    int32_t port = 0;
    GString text;
    EXPECT_TRUE(stored.values.GetBool(1, use));
    EXPECT_TRUE(use);
    EXPECT_TRUE(stored.values.GetLong(3, port));
    EXPECT_EQ(port, 3128);
    // Key 5 holds the password. The assertion stops the test if it is absent, since a search in an
    // empty text would pass without showing anything.
    ASSERT_TRUE(stored.values.GetString(5, text));
    EXPECT_EQ(govdoctest::UTF8(text).find("pa55word"), std::string::npos);
    GOVCheckURL loaded;
    loaded.LoadParameters(stored.values);
    EXPECT_TRUE(loaded.GetUseProxy());
    EXPECT_EQ(govdoctest::UTF8(loaded.GetProxyServerAddress()), "proxy.example");
    EXPECT_EQ(loaded.GetProxyPortNumber(), 3128);
    EXPECT_EQ(govdoctest::UTF8(loaded.GetProxyUser()), "user");
    EXPECT_EQ(govdoctest::UTF8(loaded.GetProxyPassword()), "pa55word");
    // A plain string is taken as the password; keys of another type change
    // nothing.
    govtest::GOVTStoredAction plain;
    plain.values.PutString(5, govdoctest::Text("clear"));
    // Key 3 is read as a number and key 1 as a boolean, so the string "80" and the number 1 leave
    // the defaults of 0 and false in place.
    plain.values.PutString(3, govdoctest::Text("80"));
    plain.values.PutLong(1, 1);
    GOVCheckURL fresh;
    fresh.LoadParameters(plain.values);
    EXPECT_EQ(govdoctest::UTF8(fresh.GetProxyPassword()), "clear");
    EXPECT_EQ(fresh.GetProxyPortNumber(), 0);
    EXPECT_FALSE(fresh.GetUseProxy());
    // Named values of the wrong type are ignored.
    fresh.SetParameter(GBuffer("ProxyPortNumber"), GValue(GString("x")));
    fresh.SetParameter(GBuffer("UseProxy"), GValue(true));
    // The getters are read after this call, which takes over the named values. The wrongly typed
    // port does not keep UseProxy from being applied.
    fresh.ApplyParameters();
    EXPECT_EQ(fresh.GetProxyPortNumber(), 0);
    EXPECT_TRUE(fresh.GetUseProxy());
    // The clone copies all five.
    std::unique_ptr<GOVisitorBase> clone(loaded.Clone());
    EXPECT_EQ(govdoctest::UTF8(static_cast<GOVCheckURL*>(clone.get())->GetProxyPassword()), "pa55word");
}

TEST_F(GOVCheckURLTest, ReportedAddressesLoseTheirUser) {
    const struct {
        const char* address;
        const char* shown;
    } cases[] = {{"http://u:p@host/a@b", "http://host/a@b"},
                 {"https://u@host", "https://host"},
                 {"http://host/?q=a@b", "http://host/?q=a@b"},
                 {"mailto:a@b", "mailto:a@b"},
                 {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(GOVCheckURL::WithoutUserInfo(c.address), c.shown) << c.address;
    govdoctest::ExpectPrototype(GOVCheckURL::kIdentity, "Check if URLs in Link Annotations are valid", 3072u);
}

TEST_F(GOVCheckURLTest, ManyLinksToOneAddressMakeOneTransfer) {
    const std::string closed = "http://127.0.0.1:" + std::to_string(FreePort()) + "/slow";
    // Nothing listens at the address, so each of the 3000 links is a hit, yet all of them share
    // the result of the one refused transfer.
    const std::vector<std::string> actions(3000, URI(closed));
    std::unique_ptr<GODocument> document = Links("many.pdf", actions);
    GOVCheckURL check;
    govdoctest::RunVisitorOverPages(check, *document);
    EXPECT_EQ(check.GetTransferCount(), 1);
    EXPECT_EQ(govdoctest::LoggedValues(check, "BadURL").size(), actions.size());
}
