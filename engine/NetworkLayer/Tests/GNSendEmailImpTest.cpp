// Mail against the SMTP sink; the messages it stored are read back with
// Python's email package (MailOracle.py).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GNFactory.h"
#include "GNIPWorksSendEmailImp.h"
#include "GNSendEmailImp.h"
#include "GProgressor.h"
#include "InternetKit.h"
#include "OvJson.h"
#include "NetworkTestServers.h"

using nettest::B;
using nettest::P;
using nettest::S;

namespace {

GString U(const std::string& text) { return GString(text, GUTF8Encoding::Instance()); }
std::string Std(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

// The stored messages whose envelope recipient is `to`, and the AUTH
// attempts, as the oracle reads them.
ovtest::Json Oracle() {
    // The script gets the sink's folder and prints JSON, so a call sees what was stored up to that
    // moment; the tests call it after their last relevant Send.
    std::string out;
    EXPECT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", nettest::HelperScript("MailOracle.py"),
                                      nettest::SharedSmtp().dir.Path()},
                                     out),
              0);
    return ovtest::ParseJson(out);
}
// Selects by the first envelope recipient. The pointers lead into the given oracle, so it must be
// a variable that outlives the result, not a temporary. The sink is shared by the tests, which is
// why they use different recipients to find their own mail.
std::vector<const ovtest::Json*> MessagesTo(const ovtest::Json& oracle, const std::string& to) {
    std::vector<const ovtest::Json*> found;
    for (const ovtest::Json& m : oracle.At("messages").items)
        if (m.At("envelope").At("to").items.at(0).text == to) found.push_back(&m);
    return found;
}

class GNSendEmailImpTest : public nettest::NetworkServiceTest {
protected:
    void SetUp() override {
        NetworkServiceTest::SetUp();
        // Skipping returns from SetUp before the service is made, so mail stays null; TearDown
        // still runs and copes with that.
        if (!nettest::SharedSmtp().server.IsRunning()) GTEST_SKIP() << "no SMTP sink (python3-aiosmtpd)";
        mail.reset(GNNetworkModule::GetFactory()->CreateSendEmail());
    }
    void TearDown() override {
        // The service goes before the base class stops the module that made it.
        mail.reset();
        NetworkServiceTest::TearDown();
    }
    // Sends with a fixed HTML body and defaults that reach the sink. A negative port stands for
    // the sink's own port, which leaves 0 free to be passed through as a bad value.
    bool Send(const std::string& from, const std::string& fromName, const std::string& to, const std::string& toName,
              const std::string& subject, const std::vector<GPathName>& attachments = {},
              GProgressor* progressor = nullptr, const std::string& server = "127.0.0.1", int port = -1) {
        return mail->Send(B(server), static_cast<uint16_t>(port < 0 ? nettest::SharedSmtp().server.Port() : port),
                          U(from), U(fromName), U(to), U(toName), U(subject), U("<p>Grüße aus dem Test</p>"),
                          attachments, progressor);
    }

    std::unique_ptr<GNSendEmailImp> mail;
};

}  // namespace

TEST_F(GNSendEmailImpTest, NamesAndSubjectTravelAsEncodedWords) {
    // Thirty times 16 UTF-8 bytes make 480, or 640 characters in base64, far above the 75 that RFC
    // 2047 allows for one encoded word. The name also ends in a space, which has to survive.
    std::string longName;
    for (int i = 0; i < 30; ++i) longName += "Zoë Ångström ";
    GProgressor progress;
    // A range other than a plain 100 shows that the service scales its progress to what the caller
    // has set: a finished mail stands at 500.
    progress.SetRange(500);
    ASSERT_TRUE(Send("sender@example.test", "Jürgen Öst", "names@example.test", longName, "Prüfbericht — Seite 1", {},
                     &progress))
        << Std(mail->GetLastError());
    EXPECT_EQ(progress.GetPosition(), 500);
    EXPECT_EQ(Std(progress.GetText()), "Sending message");
    const ovtest::Json oracle = Oracle();
    const auto found = MessagesTo(oracle, "names@example.test");
    ASSERT_EQ(found.size(), 1u);
    const ovtest::Json& m = *found[0];
    EXPECT_EQ(m.At("envelope").At("from").text, "sender@example.test");
    // rfind with position 0 can match only at the start, so this is a test for a prefix.
    EXPECT_EQ(m.At("from_raw").text.rfind("=?UTF-8?B?", 0), 0u);
    ASSERT_EQ(m.At("from_words").items.size(), 1u);
    EXPECT_EQ(m.At("from_words").items[0].text, "Jürgen Öst");
    // The sender's encoded word is unquoted and runs straight into the address, whereas the
    // recipient's below has double quotes and a space before the address.
    EXPECT_NE(m.At("from_raw").text.find("?=<sender@example.test>"), std::string::npos) << m.At("from_raw").text;
    // However long, one encoded word between double quotes.
    ASSERT_EQ(m.At("to_words").items.size(), 1u) << m.At("to_raw").text;
    EXPECT_EQ(m.At("to_words").items[0].text, longName);
    EXPECT_EQ(m.At("to_raw").text.rfind("\"=?UTF-8?B?", 0), 0u);
    EXPECT_NE(m.At("to_raw").text.find("?=\" <names@example.test>"), std::string::npos);
    EXPECT_EQ(m.At("subject").text, "Prüfbericht — Seite 1");
    EXPECT_EQ(m.At("html").text, "<p>Grüße aus dem Test</p>");
}

TEST_F(GNSendEmailImpTest, EmptyNamesAndSubjectAndTwoAttachments) {
    ovtest::ScratchDir dir;
    std::string binary(100000, 0);
    // Fills the file with bytes that are not text, starting 00, DD, BB, so that a missing or wrong
    // transfer encoding would change the checksum.
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>((i * 7919) >> 3);
    std::ofstream(dir.File("plate.bin"), std::ios::binary) << binary;
    // Mixes both kinds of line end, so any conversion of them on the way would show in the
    // checksum.
    std::ofstream(dir.File("notes.txt"), std::ios::binary) << "line one\r\nline two\n";
    std::vector<std::string> sums;
    for (const char* name : {"plate.bin", "notes.txt"}) {
        std::string out;
        ASSERT_EQ(ovtest::RunToolCapture({"sha256sum", dir.File(name)}, out), 0);
        // sha256sum prints 64 hex digits and then the file name; only the digits are kept.
        sums.push_back(out.substr(0, 64));
    }
    // missing.pdf is not created. It stands between the two real files to show that a bad entry
    // neither fails the mail nor stops the ones after it.
    ASSERT_TRUE(Send("bare@example.test", "", "plain@example.test", "", "",
                     {P(dir.File("plate.bin")), P(dir.File("missing.pdf")), P(dir.File("notes.txt"))}))
        << Std(mail->GetLastError());
    const ovtest::Json oracle = Oracle();
    const auto found = MessagesTo(oracle, "plain@example.test");
    ASSERT_EQ(found.size(), 1u);
    const ovtest::Json& m = *found[0];
    // Without a name the sender is written bare, but the recipient still gets angle brackets.
    EXPECT_EQ(m.At("from_raw").text, "bare@example.test");
    EXPECT_EQ(m.At("to_raw").text, "<plain@example.test>");
    EXPECT_EQ(m.At("subject_raw").text, "");
    // The attachment the kit could not read was left out; the others are intact.
    const auto& attachments = m.At("attachments").items;
    ASSERT_EQ(attachments.size(), 2u);
    EXPECT_EQ(attachments[0].At("filename").text, "plate.bin");
    EXPECT_EQ(attachments[0].At("sha256").text, sums[0]);
    EXPECT_EQ(attachments[1].At("filename").text, "notes.txt");
    EXPECT_EQ(attachments[1].At("sha256").text, sums[1]);
}

// Three mails go to one recipient with a full login, a user without a password, and no login. The
// service is the same object throughout, so SetLogin has to replace the earlier values, including
// with empty ones.
TEST_F(GNSendEmailImpTest, LogsOnOnlyWithAUser) {
    mail->SetLogin(U("mailer"), U("letmein"));
    EXPECT_TRUE(Send("a@example.test", "", "login@example.test", "", "with login")) << Std(mail->GetLastError());
    // A user without a password: the user alone goes to the server, which refuses.
    mail->SetLogin(U("mailer"), U(""));
    EXPECT_FALSE(Send("a@example.test", "", "login@example.test", "", "user only"));
    EXPECT_FALSE(mail->GetLastError().IsEmpty());
    mail->SetLogin(U(""), U(""));
    EXPECT_TRUE(Send("a@example.test", "", "login@example.test", "", "no login")) << Std(mail->GetLastError());
    const ovtest::Json oracle = Oracle();
    const auto& auth = oracle.At("auth").items;
    // The attempts are not picked out by recipient as the mails are, so a login by a test that ran
    // earlier against the shared sink would be counted too.
    ASSERT_EQ(auth.size(), 2u) << "no AUTH without a user";
    EXPECT_EQ(auth[0].At("user").text, "mailer");
    EXPECT_TRUE(auth[0].At("password_given").boolean);
    EXPECT_TRUE(auth[0].At("ok").boolean);
    EXPECT_EQ(auth[1].At("user").text, "mailer");
    EXPECT_FALSE(auth[1].At("password_given").boolean);
    std::vector<std::string> subjects;
    for (const ovtest::Json* m : MessagesTo(oracle, "login@example.test")) subjects.push_back(m->At("subject").text);
    // "user only" is absent: after the refused login no mail was handed over.
    EXPECT_EQ(subjects, (std::vector<std::string>{"with login", "no login"}));
}

TEST_F(GNSendEmailImpTest, RefusedServerPortAndAddresses) {
    // The space and the slash make this an impossible host name. The error starts with the
    // registered text for the failed setting, and the details follow it.
    EXPECT_FALSE(Send("a@example.test", "", "r@example.test", "", "x", {}, nullptr, "bad host/name"));
    EXPECT_EQ(Std(mail->GetLastError()).rfind("Error while setting the SMTP server: ", 0), 0u)
        << Std(mail->GetLastError());
    // Port 0 is not negative, so the helper passes it on instead of using the sink's port.
    EXPECT_FALSE(Send("a@example.test", "", "r@example.test", "", "x", {}, nullptr, "127.0.0.1", 0));
    EXPECT_EQ(Std(mail->GetLastError()).rfind("Error while setting the SMTP port: ", 0), 0u);
    // Addresses that would end the envelope or a header early never leave.
    for (const char* bad : {"evil@example.test\r\nBcc: x@example.test", "evil@example.test\n", "a<b@example.test",
                            "a>b@example.test", "<evil@example.test>"}) {
        // With and without a name the address is written into the header in different forms, so
        // both are tried.
        for (const char* name : {"", "Name"}) {
            EXPECT_FALSE(Send(bad, name, "refused@example.test", "", "refused sender")) << bad;
            EXPECT_FALSE(mail->GetLastError().IsEmpty());
            EXPECT_FALSE(Send("a@example.test", "", bad, name, "refused recipient")) << bad;
            EXPECT_FALSE(mail->GetLastError().IsEmpty());
        }
    }
    const ovtest::Json oracle = Oracle();
    EXPECT_TRUE(MessagesTo(oracle, "refused@example.test").empty());
    // Searches the whole store, whatever the recipient, which covers the mails whose recipient was
    // the bad address.
    for (const ovtest::Json& m : oracle.At("messages").items)
        EXPECT_EQ(m.At("subject").text.find("refused"), std::string::npos);
    // A server that is not there.
    EXPECT_FALSE(Send("a@example.test", "", "r@example.test", "", "x", {}, nullptr, "127.0.0.1",
                      ovtest::ClosedLoopbackPort()));
    // Server and port were accepted as settings here, so the error is the plain connection failure
    // without either of the prefixes above.
    EXPECT_EQ(Std(mail->GetLastError()), "Connection refused");
}

// Drives the mail kit directly, without the service, and records what its event callback is told
// while it logs in and sends.
TEST_F(GNSendEmailImpTest, TheKitTellsNoLoginToItsEvents) {
    struct Seen {
        std::vector<int> ids;
        std::string texts;
    } seen;
    // The callback captures nothing, as a plain function pointer requires; it reaches the record
    // through the owner pointer given as the second argument. The record is declared first and so
    // outlives the mailer.
    void* mailer = HTMLMailer_Create(
        [](void* owner, int id, int count, void* params[], int lengths[]) {
            Seen* s = static_cast<Seen*>(owner);
            s->ids.push_back(id);
            // Parameters come as pointers with separate lengths. Null or empty ones are skipped,
            // and the rest are joined into one text to search.
            for (int i = 0; i < count; ++i)
                if (params[i] != nullptr && lengths[i] > 0)
                    s->texts.append(static_cast<const char*>(params[i]), static_cast<size_t>(lengths[i]));
            return 0;
        },
        &seen);
    const int port = nettest::SharedSmtp().server.Port();
    EXPECT_EQ(HTMLMailer_Set(mailer, 27, 0, "127.0.0.1", 0), 0);
    // The port travels as a number inside the pointer argument, not as the address of one, hence
    // the widening to intptr_t before the cast.
    EXPECT_EQ(HTMLMailer_Set(mailer, 26, 0, reinterpret_cast<void*>(static_cast<intptr_t>(port)), 0), 0);
    EXPECT_EQ(HTMLMailer_Set(mailer, 47, 0, "mailer", 0), 0);
    EXPECT_EQ(HTMLMailer_Set(mailer, 39, 0, "letmein", 0), 0);
    EXPECT_EQ(HTMLMailer_Set(mailer, 43, 0, "kit@example.test", 0), 0);
    EXPECT_EQ(HTMLMailer_Set(mailer, 16, 0, "<kit@example.test>", 0), 0);
    EXPECT_EQ(HTMLMailer_Set(mailer, 29, 0, "<p>kit</p>", 0), 0);
    EXPECT_EQ(HTMLMailer_Do(mailer, 11, 0, nullptr, nullptr), 0);
    // Destroyed before the checks, so that events raised up to the very end are in the record.
    HTMLMailer_Destroy(mailer);
    // Events with id 6 are the only ones accepted; a run without events passes as well.
    for (int id : seen.ids) EXPECT_EQ(id, 6);
    EXPECT_EQ(seen.texts.find("letmein"), std::string::npos);
    // SMTP logins usually carry the password in base64, which the search for the plain word would
    // miss, so the command itself must not appear either.
    EXPECT_EQ(seen.texts.find("AUTH"), std::string::npos);
}
