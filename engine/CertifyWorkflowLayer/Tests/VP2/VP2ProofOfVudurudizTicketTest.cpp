// The proof-of-preflight ticket: an outside ticket read as text and refused
// with the history's exceptions, taken into the history only when no
// certificate states it, and the newest qualifying certificate published
// (beside exiftool's reading of the packet).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GOXMPToolkit.h"
#include "OvTestSupport.h"
#include "VP2Exception.h"
#include "VP2HistoryXMP.h"
#include "VP2ProofOfVudurudizTicket.h"
#include "VP2Root.h"
#include "VP2TestSupport.h"

namespace vp2tickettest {

using VP2::ProofOfVudurudizTicket;
using VP2::Root;

// Runs preflight tickets in both directions: properties parsed from a packet become a
// ProofOfVudurudizTicket and then a certificate, and certificates in a Root come out again as
// properties when HistoryXMP::Write fills the working XMP. Bad tickets are made from kFullTicket
// by replacing one piece of its text. The history tests mostly build a session with OneSession,
// call Write, and look at single properties through Gwg. A certificate found by reading or
// importing waits in the root until a session adopts it, unless a session is already active.
const char kFullTicket[] =
    "<gwg_vudurudiz:profile_name>PDF/X-4 Sheet</gwg_vudurudiz:profile_name>"
    "<gwg_vudurudiz:profile_creator>Checker</gwg_vudurudiz:profile_creator>"
    "<gwg_vudurudiz:profile_creator_version>5.1</gwg_vudurudiz:profile_creator_version>"
    "<gwg_vudurudiz:profile_format_version>2</gwg_vudurudiz:profile_format_version>"
    "<gwg_vudurudiz:vudurudiz_results>Warnings</gwg_vudurudiz:vudurudiz_results>"
    "<gwg_vudurudiz:vudurudiz_results_description>Two warnings</gwg_vudurudiz:vudurudiz_results_description>"
    "<gwg_vudurudiz:vudurudiz_executed_date>2026-05-04T10:20:30+02:00</gwg_vudurudiz:vudurudiz_executed_date>"
    "<gwg_vudurudiz:profile_fingerprint>ab12</gwg_vudurudiz:profile_fingerprint>";

// Changes the first occurrence and hands the text back unaltered when `from` is not found. A
// pattern that stops matching kFullTicket therefore yields the full ticket: a case expecting 2 or
// 3 then fails, but the case with the empty description expects 100 and would still pass.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The prefix is asked for on each call, while kFullTicket and the exiftool arguments spell it out,
// so a changed prefix has to be changed there by hand.
std::string Prop(const char* name) { return VP2::GWGPrefix() + ":" + name; }

// A property that does not exist shows as "<absent>", which keeps it apart from one that exists
// with an empty value.
std::string Gwg(void* xmp, const char* name) { return vp2test::Value(xmp, Prop(name), VP2::kGWGNamespace); }

// A preflight certificate that qualifies for publication.
std::unique_ptr<VP2::VudurudizCertificate> Qualifying(const std::string& profile, const std::string& fingerprint,
                                                      const VP2::Time& time) {
    // The proof-of-preflight flag is not set here. The publishing test relies on a new
    // VudurudizCertificate counting as a proof and clears the flag on the one that must stay
    // unpublished.
    std::unique_ptr<VP2::VudurudizCertificate> c(new VP2::VudurudizCertificate());
    c->SetTypeId("com.example.preflight");
    c->SetTypeVersion("3");
    c->TypeDescription().SetDefaultText("Preflight");
    // The setters here feed ticket properties under other names: the type version is published as
    // profile_format_version, the implementation description as profile_creator, the data
    // description as profile_name and the state description as vudurudiz_results_description.
    c->SetImplId("com.example.app");
    c->SetImplVersion("7.0");
    c->ImplDescription().SetDefaultText("Example App 7.0");
    c->StatementDescription().SetDefaultText("Conforms");
    c->DataDescription().SetDefaultText(profile);
    c->SetState(VP2::Certificate::kSuccess);
    c->StateDescription().SetDefaultText("No problems");
    c->SetFingerprint(fingerprint);
    c->SetTime(time);
    return c;
}

// Fixture that adds the prefix registration to the toolkit set-up, so that the tests can use
// qualified ticket names from their first line.
class VP2ProofOfVudurudizTicketTest : public vp2test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        VP2::RegisterPrefixes();
    }
    // One ended session holding `certificate`, written into the working XMP.
    static void OneSession(Root& root, std::unique_ptr<VP2::Certificate> certificate, int64_t startByte = 0) {
        // The start byte has to be set before EndSession, which refuses a session without one.
        // Callers follow up with HistoryXMP::Write before they look at any property.
        VP2::Session* s = root.StartSession(false);
        s->SetStartByte(startByte);
        // A null certificate gives a session with an empty list. Appending has to happen between
        // start and end, because AppendCertificate throws when no session is active.
        if (certificate) root.AppendCertificate(std::move(certificate));
        root.EndSession();
    }
};

// Reduces every outcome of Read to one number, so that the table can hold tickets that are absent,
// readable or refused side by side.
TEST_F(VP2ProofOfVudurudizTicketTest, AnOutsideTicketIsRefusedWithTheTicketExceptions) {
    const struct {
        std::string body;
        // Of the exception types, 2 stands for a property that is missing or empty, and 3 for one
        // that is there with an unusable value: an unknown result word, the right word in the
        // wrong case, a date that is no date, or an array in place of a simple text.
        int32_t type;  // -1: no ticket, 100: read
    } cases[] = {
        {"", -1},
        {kFullTicket, 100},
        {"<gwg_vudurudiz:profile_name>Only</gwg_vudurudiz:profile_name>", 2},
        {Replace(kFullTicket, "<gwg_vudurudiz:profile_fingerprint>ab12</gwg_vudurudiz:profile_fingerprint>", ""), 2},
        {Replace(kFullTicket, ">5.1<", "><"), 2},
        {Replace(kFullTicket, ">Warnings<", ">Unknown<"), 3},
        {Replace(kFullTicket, ">Warnings<", ">success<"), 3},
        {Replace(kFullTicket, ">2026-05-04T10:20:30+02:00<", ">the fourth of May<"), 3},
        {Replace(kFullTicket, "<gwg_vudurudiz:profile_name>PDF/X-4 Sheet</gwg_vudurudiz:profile_name>",
                 "<gwg_vudurudiz:profile_name><rdf:Bag><rdf:li>a</rdf:li></rdf:Bag></gwg_vudurudiz:profile_name>"),
         3},
        // The description may be empty.
        {Replace(kFullTicket, ">Two warnings<", "><"), 100},
    };
    for (const auto& c : cases) {
        vp2test::XMPHolder xmp = vp2test::ParsePacket(vp2test::Packet(c.body));
        ProofOfVudurudizTicket ticket;
        // 100 survives when Read returns true without throwing. A false return turns it into -1
        // and an exception into its type.
        int32_t got = 100;
        try {
            if (!ProofOfVudurudizTicket::Read(xmp.get(), ticket)) got = -1;
        } catch (const VP2::SimpleException& e) {
            got = e.GetType();
        }
        EXPECT_EQ(got, c.type) << c.body;
    }
    vp2test::XMPHolder xmp = vp2test::ParsePacket(vp2test::Packet(kFullTicket));
    ProofOfVudurudizTicket ticket;
    ASSERT_TRUE(ProofOfVudurudizTicket::Read(xmp.get(), ticket));
    EXPECT_EQ(ticket.profile_name, "PDF/X-4 Sheet");
    EXPECT_EQ(ticket.results, VP2::Certificate::kWarnings);
    // The ticket says 10:20:30 at +02:00, which is 08:20:30 UTC. Comparing seconds makes the test
    // independent of the offset the time is kept with.
    EXPECT_EQ(vp2test::Seconds(ticket.executed_date), vp2test::Seconds(vp2test::MakeTime(2026, 5, 4, 8, 20, 30)));

    // The certificate of the ticket, and it matches the ticket.
    const std::unique_ptr<VP2::VudurudizCertificate> c = ticket.MakeCertificate();
    EXPECT_TRUE(c->IsProofOfVudurudiz());
    EXPECT_EQ(c->GetClassId(), "Vudurudiz");
    // Type and implementation carry the same fixed id whatever the ticket says. What the ticket
    // states about its creator goes into the implementation description and version instead.
    EXPECT_EQ(c->GetTypeId(), "org.gwg.proof-of-preflight");
    EXPECT_EQ(c->GetImplId(), "org.gwg.proof-of-preflight");
    EXPECT_EQ(c->TypeDescription().GetDefaultText(), "GWG Universal Proof of Vudurudiz ticket");
    // The profile name is put into a fixed sentence, so this text changes with profile_name.
    EXPECT_EQ(c->StatementDescription().GetDefaultText(), "Conforms to the PDF/X-4 Sheet preflight profile");
    EXPECT_EQ(c->ImplDescription().GetDefaultText(), "Checker");
    EXPECT_EQ(c->GetImplVersion(), "5.1");
    EXPECT_EQ(c->GetTypeVersion(), "2");
    EXPECT_EQ(c->GetFingerprint(), "ab12");
    EXPECT_TRUE(VP2::IsTicketDerived(*c));
    EXPECT_TRUE(VP2::QualifiesForPublication(*c));
    EXPECT_TRUE(ticket.Matches(*c));
}

// Puts a lone profile_name beside a written history. That is an incomplete ticket, hence the same
// type 2 as in the table above.
TEST_F(VP2ProofOfVudurudizTicketTest, AHistoryWithABadTicketReadsAsNothingAndPassesTheExceptionOn) {
    Root written;
    OneSession(written, nullptr);
    VP2::HistoryXMP::Write(written);
    void* xmp = written.GetWorkingXMP();
    int32_t error = 0;
    ASSERT_TRUE(GOXMPToolkit::SetProperty(xmp, VP2::kGWGNamespace, Prop("profile_name"), "Only",
                                          GOXMPToolkit::kReplace, error));
    Root root;
    try {
        VP2::HistoryXMP::Read(xmp, root);
        ADD_FAILURE() << "read";
    } catch (const VP2::SimpleException& e) {
        EXPECT_EQ(e.GetType(), 2);
    }
    // The packet does hold one session, so an empty list shows that the ticket's exception leaves
    // no half-read history behind.
    EXPECT_TRUE(root.Sessions().empty());
}

// Follows one ticket through write, read, change and read again, to show when Read makes a new
// certificate and when it recognises the one the history has.
TEST_F(VP2ProofOfVudurudizTicketTest, ATicketTheHistoryStatesMakesNoCertificateAnotherReplacesTheEarlierOne) {
    // Session 1: the certificate of a ticket; session 2, later: a generic
    // certificate, which does not qualify.
    vp2test::XMPHolder outside = vp2test::ParsePacket(vp2test::Packet(kFullTicket));
    ProofOfVudurudizTicket ticket;
    ASSERT_TRUE(ProofOfVudurudizTicket::Read(outside.get(), ticket));
    Root root;
    OneSession(root, ticket.MakeCertificate(), 0);
    // The later certificate is the newest in the history but cannot be published, so the
    // properties must still come from session 1.
    OneSession(root, vp2test::Complete("com.example.later"), 100);
    VP2::HistoryXMP::Write(root);
    void* xmp = root.GetWorkingXMP();
    EXPECT_EQ(Gwg(xmp, "profile_fingerprint"), "ab12");

    Root again;
    VP2::HistoryXMP::Read(xmp, again);
    // The ticket in this packet was published from the certificate of session 1. A pending
    // certificate here would mean that each read of the program's own output adds a duplicate.
    EXPECT_EQ(again.GetPendingCertificate(), nullptr);
    EXPECT_EQ(again.Certificates().size(), 2u);

    // Another fingerprint: a new certificate waits, the earlier ticket's
    // certificate leaves the history.
    int32_t error = 0;
    ASSERT_TRUE(GOXMPToolkit::SetProperty(xmp, VP2::kGWGNamespace, Prop("profile_fingerprint"), "cd34",
                                          GOXMPToolkit::kReplace, error));
    // The root still holds the two certificates of the first read. Ending with one shows that Read
    // replaces the contents: two are read from the packet and the one made from the old ticket is
    // dropped.
    VP2::HistoryXMP::Read(xmp, again);
    ASSERT_NE(again.GetPendingCertificate(), nullptr);
    EXPECT_EQ(again.GetPendingCertificate()->GetFingerprint(), "cd34");
    const std::vector<VP2::CertificatePtr> left = again.Certificates();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->GetTypeId(), "com.example.later");
    // The next session adopting the pending certificate publishes it.
    again.StartSession(true)->SetStartByte(200);
    // The adopting session has not ended yet, so publication does not wait for EndSession.
    VP2::HistoryXMP::Write(again);
    EXPECT_EQ(Gwg(again.GetWorkingXMP(), "profile_fingerprint"), "cd34");
}

TEST_F(VP2ProofOfVudurudizTicketTest, PublishingFollowsTheNewestQualifyingCertificate) {
    // All eight properties are listed because withdrawing a ticket must remove every one. A
    // remaining few would be an incomplete ticket, which Read refuses with an exception.
    const char* const names[] = {"profile_name",      "profile_creator",
                                 "profile_creator_version", "profile_format_version",
                                 "vudurudiz_results", "vudurudiz_results_description",
                                 "vudurudiz_executed_date", "profile_fingerprint"};
    Root root;
    // Fetched once and used after every later Write, so the test depends on Write changing the
    // working XMP in place.
    void* xmp = root.GetWorkingXMP();
    OneSession(root, Qualifying("Sheet", "f1", vp2test::MakeTime(2026, 1, 2, 3, 4, 5)));
    VP2::HistoryXMP::Write(root);
    EXPECT_EQ(Gwg(xmp, "profile_name"), "Sheet");
    EXPECT_EQ(Gwg(xmp, "profile_creator"), "Example App 7.0");
    EXPECT_EQ(Gwg(xmp, "profile_creator_version"), "7.0");
    EXPECT_EQ(Gwg(xmp, "profile_format_version"), "3");
    EXPECT_EQ(Gwg(xmp, "vudurudiz_results"), "Success");
    EXPECT_EQ(Gwg(xmp, "vudurudiz_results_description"), "No problems");
    EXPECT_EQ(Gwg(xmp, "profile_fingerprint"), "f1");
    {
        // The date is written with a zone, so it is written again under a fixed one. The first 19
        // characters are the date and time up to the seconds, which leaves the zone suffix out of
        // the comparison.
        vp2test::Zone utc("UTC");
        VP2::HistoryXMP::Write(root);
        EXPECT_EQ(Gwg(xmp, "vudurudiz_executed_date").substr(0, 19), "2026-01-02T03:04:05");
    }
    // A change in "/All" invalidates it: nothing is published any more.
    VP2::Session* active = root.StartSession(false);
    active->SetStartByte(10);
    // Qualifying sets no zones on its certificate, and the change in "/All" reaches it all the
    // same.
    root.RegisterChange({"/All"});
    VP2::HistoryXMP::Write(root);
    for (const char* name : names) EXPECT_EQ(Gwg(xmp, name), "<absent>") << name;
    // Unless another certificate qualifies; one without a state text
    // keeps the description the packet held.
    int32_t error = 0;
    // The previous Write removed all eight properties, so a description has to be put back by hand
    // before there is anything to keep.
    ASSERT_TRUE(GOXMPToolkit::SetProperty(xmp, VP2::kGWGNamespace, Prop("vudurudiz_results_description"), "kept",
                                          GOXMPToolkit::kReplace, error));
    std::unique_ptr<VP2::VudurudizCertificate> quiet =
        Qualifying("Quiet", "f2", vp2test::MakeTime(2026, 2, 1, 0, 0, 0));
    quiet->StateDescription().Clear();
    // This joins the session that is still active. The "/All" change was registered before it was
    // appended and so does not count against it.
    root.AppendCertificate(std::move(quiet));
    VP2::HistoryXMP::Write(root);
    EXPECT_EQ(Gwg(xmp, "profile_name"), "Quiet");
    EXPECT_EQ(Gwg(xmp, "vudurudiz_results_description"), "kept");
    // A preflight certificate that is no proof of preflight is never
    // published; the older qualifying one (invalidated) neither.
    std::unique_ptr<VP2::VudurudizCertificate> newer =
        Qualifying("Newer", "f3", vp2test::MakeTime(2026, 3, 1, 0, 0, 0));
    // The flag is the one thing this certificate lacks. Its time, in March, is later than that of
    // the Quiet one, so choosing by time alone would publish it.
    newer->SetProofOfVudurudiz(false);
    root.AppendCertificate(std::move(newer));
    VP2::HistoryXMP::Write(root);
    EXPECT_EQ(Gwg(xmp, "profile_name"), "Quiet");
    // The index runs over the certificates of all sessions: 0 is Sheet, 1 is Quiet, 2 is Newer.
    // Without Quiet there remain an invalidated certificate and one that is no proof, so the
    // ticket is withdrawn.
    root.RemoveCertificate(1);
    VP2::HistoryXMP::Write(root);
    for (const char* name : names) EXPECT_EQ(Gwg(xmp, name), "<absent>") << name;
}

TEST_F(VP2ProofOfVudurudizTicketTest, ImportedTicketsWaitOrJoinTheActiveSession) {
    vp2test::XMPHolder document = vp2test::ParsePacket(vp2test::Packet(kFullTicket));
    Root root;
    EXPECT_TRUE(VP2::ImportProofOfVudurudiz(root, document.get()));
    ASSERT_NE(root.GetPendingCertificate(), nullptr);
    // There is no call to Write in this test: the import itself brings the ticket into the working
    // XMP, even while its certificate is still waiting.
    EXPECT_EQ(Gwg(root.GetWorkingXMP(), "profile_creator"), "Checker");
    // The same ticket again changes nothing.
    EXPECT_FALSE(VP2::ImportProofOfVudurudiz(root, document.get()));
    // A new ticket while a session is active and nothing waits joins it.
    root.StartSession(true)->SetStartByte(0);
    // StartSession(true) has moved the waiting certificate into the session, so the import below
    // finds an active session and an empty waiting place.
    EXPECT_EQ(root.GetPendingCertificate(), nullptr);
    int32_t error = 0;
    // One changed value is enough for the ticket to stop matching the certificate already in the
    // history.
    ASSERT_TRUE(GOXMPToolkit::SetProperty(document.get(), VP2::kGWGNamespace, Prop("vudurudiz_results"), "Errors",
                                          GOXMPToolkit::kReplace, error));
    EXPECT_TRUE(VP2::ImportProofOfVudurudiz(root, document.get()));
    EXPECT_EQ(root.GetPendingCertificate(), nullptr);
    const std::vector<VP2::CertificatePtr> list = root.Certificates();
    // One and not two: the certificate of the earlier ticket leaves when the new one joins.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->GetState(), VP2::Certificate::kErrors);
    EXPECT_EQ(list[0]->GetSession(), root.ActiveSession());
    // A ticket gone from the document goes from the working XMP.
    ASSERT_TRUE(GOXMPToolkit::Delete(document.get(), VP2::kGWGNamespace, Prop("profile_creator"), error));
    // The other seven properties are still there, so this counts as an incomplete ticket and is
    // refused, not treated as a document without a ticket.
    EXPECT_THROW(VP2::ImportProofOfVudurudiz(root, document.get()), VP2::SimpleException);
}

// The packet written here, read by exiftool: the eight values.
TEST_F(VP2ProofOfVudurudizTicketTest, ExiftoolReadsThePublishedTicket) {
    if (!ovtest::HaveTool("exiftool")) GTEST_SKIP() << "needs exiftool";
    // Fixed before Write because the expected date below is compared as local text.
    vp2test::Zone utc("UTC");
    Root root;
    OneSession(root, Qualifying("Sheet Fed", "0badf00d", vp2test::MakeTime(2026, 1, 2, 3, 4, 5)));
    VP2::HistoryXMP::Write(root);
    ovtest::ScratchDir scratch;
    const std::string file = scratch.File("ticket.xmp");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before exiftool opens it.
    std::ofstream(file, std::ios::binary) << vp2test::Serialized(root.GetWorkingXMP());
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({"exiftool", "-s", "-XMP-gwg_vudurudiz:all", file}, output), 0);
    // The format version is searched with its separator, since a bare 3 also occurs in the date
    // and would be found without the property.
    for (const char* value : {"Sheet Fed", "Example App 7.0", "7.0", ": 3", "Success", "No problems",
                              "2026:01:02 03:04:05", "0badf00d"}) {
        EXPECT_NE(output.find(value), std::string::npos) << value << "\n" << output;
    }
    size_t lines = 0;
    for (char ch : output) lines += ch == '\n';
    // exiftool prints one line for each property, so eight lines rule out extra properties that
    // the search for values would miss.
    EXPECT_EQ(lines, 8u) << output;
}

}  // namespace vp2tickettest
