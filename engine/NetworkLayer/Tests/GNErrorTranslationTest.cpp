/*
 * Checks how failure codes of the transfer kit become the engine's message ids and English texts.
 * The table tests feed fixed codes to the FTP, HTTP and mail translators and need no connection;
 * the last test drives a real FTP object and translates what it returns. The fixture starts the
 * base framework and registers the texts first, since MessageText looks the ids up in the string
 * table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GBaseInitialize.h"
#include "GNErrorTranslation.h"
#include "GNInternetKit.h"
#include "GNNetworkMessages.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "OvLocalFtpServer.h"
#include "OvTestSupport.h"

namespace {

std::string MessageText(int32_t id) { return GStringTable::GetString(id).ToStdString(GUTF8Encoding::Instance()); }

class GNErrorTranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GBaseInitialize());
        // Runs before each test; an id that has a text keeps it, so repeating the call changes
        // nothing.
        GNRegisterNetworkMessages();
    }
    void TearDown() override { GBaseTerminate(); }
};

// An FTP object that records which event operations the kit called.
class RecordingFTP : public FTP {
public:
    int FireEvent(int operation, int count, void* params[], int lengths[]) override {
        operations.push_back(operation);
        return 0;
    }
    std::vector<int> operations;
};

// Fills in port, server, user and password by property number; Do(12) then logs on with them. An
// ASSERT in a helper ends only the helper, so the calling test goes on after a failure here.
void Logon(FTP& ftp, const char* server, int port, const char* password) {
    ASSERT_EQ(ftp.SetInt(29, port), 0);
    ASSERT_EQ(ftp.SetInt(31, 10), 0);
    ASSERT_EQ(ftp.SetText(27, server), 0);
    ASSERT_EQ(ftp.SetText(33, "user"), 0);
    ASSERT_EQ(ftp.SetText(25, password), 0);
}

}  // namespace

TEST_F(GNErrorTranslationTest, Ftp) {
    // With 141 the server's reply decides: 550 and 450 give 10111027, 530 gives 10111026, and 425
    // gives 10111174 in passive mode but 10111110 otherwise. The abort flag outranks both code and
    // reply. With 999 the kind of operation picks the message, and the unknown kind 77 falls back
    // to 10111001.
    const struct {
        int32_t code;
        int32_t kind;
        bool aborted;
        const char* reply;
        bool passive;
        int32_t message;
    } cases[] = {
        {141, kGNFtpDownload, false, "550 No such file", false, 10111027},
        {141, kGNFtpDownload, false, "450 Busy", false, 10111027},
        {141, kGNFtpLogon, false, "530 Login incorrect.", false, 10111026},
        {141, kGNFtpDownload, false, "425 Can't open data connection", true, 10111174},
        {141, kGNFtpDownload, false, "425 Can't open data connection", false, 10111110},
        {141, kGNFtpDownload, false, "500 What?", true, 10111110},
        {141, kGNFtpDownload, false, "", false, 10111110},
        {0, kGNFtpOther, true, "", false, 10111172},
        {141, kGNFtpLogon, true, "530 Login incorrect.", false, 10111172},
        {10061, kGNFtpLogon, true, "", false, 10111172},
        {999, kGNFtpSetServer, false, "", false, 10111004},
        {999, kGNFtpLogon, false, "", false, 10111026},
        {999, kGNFtpBinaryMode, false, "", false, 10111057},
        {999, kGNFtpUpload, false, "", false, 10111035},
        {999, kGNFtpDownload, false, "", false, 10111006},
        {999, kGNFtpOther, false, "", false, 10111001},
        {999, 77, false, "", false, 10111001},
        {105, kGNFtpDownload, false, "", false, 10111001},
        {10091, kGNFtpDownload, false, "", false, 10111001},
        {142, kGNFtpDownload, false, "", false, 10111111},
        {301, kGNFtpDownload, false, "", false, 10111135},
        {302, kGNFtpDownload, false, "", false, 10111023},
        {312, kGNFtpDownload, false, "", false, 10111115},
        {100, kGNFtpDownload, false, "", false, 10111118},
        {1119, kGNFtpDownload, false, "", false, 10111122},
        {213, kGNFtpDownload, false, "", false, 10111129},
        {10035, kGNFtpDownload, false, "", false, 10111062},
        {10036, kGNFtpDownload, false, "", false, 10111063},
        {10060, kGNFtpDownload, false, "", false, 10111087},
        {10061, kGNFtpDownload, false, "", false, 10111088},
        {10071, kGNFtpDownload, false, "", false, 10111098},
        {10093, kGNFtpDownload, false, "", false, 10111100},
        {11001, kGNFtpDownload, false, "", false, 10111101},
        {11004, kGNFtpDownload, false, "", false, 10111104},
    };
    // In the rows from 10035 to 10071 the id is the code plus 10101027, so 10061 gives 10111088;
    // 11001 and 11004 add 10100100 instead.
    for (const auto& c : cases)
        EXPECT_EQ(GNTranslateFtpError(c.code, c.kind, c.aborted, c.reply, c.passive), c.message)
            << c.code << " " << c.reply;
    EXPECT_EQ(MessageText(GNTranslateFtpError(141, kGNFtpDownload, false, "550 x", false)), "The remote file is unavailable");
    EXPECT_EQ(MessageText(GNTranslateFtpError(0, kGNFtpOther, true, "", false)), "Operation aborted by user");
    EXPECT_EQ(MessageText(GNTranslateFtpError(999, kGNFtpDownload, false, "", false)), "Failed to read from the server");
}

TEST_F(GNErrorTranslationTest, HttpAndMail) {
    // The same code can give another id for each service: 302 gives 10111119 here but 10111023 for
    // FTP, and an abort gives 10111016 instead of 10111172.
    const struct {
        int32_t code;
        bool aborted;
        int32_t message;
    } http[] = {
        {301, true, 10111016},  {301, false, 10111010}, {999, false, 10111001}, {143, false, 10111106},
        {151, false, 10111145}, {156, false, 10111143}, {302, false, 10111119}, {10091, false, 10111144},
        {10061, false, 10111088}, {142, false, 10111001},
    };
    for (const auto& c : http) EXPECT_EQ(GNTranslateHttpError(c.code, c.aborted), c.message) << c.code;
    EXPECT_EQ(MessageText(GNTranslateHttpError(999, false)), "Internal network subsystem error");

    // The mail codes have offsets of their own: 3 and 6 both add 10111147, 280 and 289 both add
    // 10110874. Code 7, next after 6, gets the internal error 10111001.
    const struct {
        int32_t code;
        int32_t message;
    } mail[] = {
        {3, 10111150},   {6, 10111153},   {161, 10111136}, {166, 10111141}, {169, 10111148}, {170, 10111149},
        {280, 10111154}, {289, 10111163}, {301, 10111135}, {302, 10111119}, {10091, 10111001}, {999, 10111001},
        {11001, 10111101}, {7, 10111001},
    };
    for (const auto& c : mail) EXPECT_EQ(GNTranslateMailError(c.code), c.message) << c.code;
    // The context's text comes first and the error's text follows; a context of 0 adds nothing.
    EXPECT_EQ(GNMailFailureText(kGNMailPortContext, 10061).ToStdString(GUTF8Encoding::Instance()),
              "Error while setting the SMTP port: Connection refused");
    EXPECT_EQ(GNMailFailureText(kGNMailServerContext, 11001).ToStdString(GUTF8Encoding::Instance()),
              "Error while setting the SMTP server: Host not found");
    EXPECT_EQ(GNMailFailureText(0, 999).ToStdString(GUTF8Encoding::Instance()), "Internal network subsystem error");
}

TEST_F(GNErrorTranslationTest, KitFailuresAgainstLocalServers) {
    ovtest::ScratchDir home;
    ovtest::LocalFtpServer server("user", "secret", home.Path());
    RecordingFTP ftp;
    if (server.IsRunning()) {
        Logon(ftp, "127.0.0.1", server.Port(), "wrong");
        EXPECT_EQ(ftp.Do(12), 141);
        // Only the reply's number is compared, since the wording is up to the server.
        EXPECT_EQ(std::string(FTP_GetLastError(ftp.GetHandle())).substr(0, 3), "530");
        const int32_t message = GNTranslateFtpError(ftp.GetHandle(), 141, kGNFtpLogon, false);
        EXPECT_EQ(message, 10111026);
        EXPECT_EQ(MessageText(message), "Unable to login to the server");
        // The protocol lines came as event 5, that is operation 4 of the wrapper.
        ASSERT_FALSE(ftp.operations.empty());
        for (int operation : ftp.operations) EXPECT_EQ(operation, 4);

        Logon(ftp, "127.0.0.1", server.Port(), "secret");
        EXPECT_EQ(ftp.Do(12), 0);
        EXPECT_STREQ(ftp.GetText(28), "/");
        EXPECT_EQ(ftp.Do(11), 0);
    } else {
        std::cout << "no FTP server (python3-pyftpdlib): the logon cases are left out\n";
    }
    const int closed = ovtest::ClosedLoopbackPort();
    // Nothing listens on this port, so the connection is refused and the code is 10061, whether or
    // not the FTP server could be started.
    Logon(ftp, "127.0.0.1", closed, "secret");
    int32_t code = ftp.Do(12);
    EXPECT_EQ(code, 10061);
    EXPECT_EQ(MessageText(GNTranslateFtpError(ftp.GetHandle(), code, kGNFtpLogon, false)), "Connection refused");
    // The top-level domain .invalid is reserved and never resolves, so the name lookup fails with
    // 11001.
    Logon(ftp, "files.example.invalid", 21, "secret");
    code = ftp.Do(12);
    EXPECT_EQ(code, 11001);
    EXPECT_EQ(MessageText(GNTranslateFtpError(ftp.GetHandle(), code, kGNFtpLogon, false)), "Host not found");
}
