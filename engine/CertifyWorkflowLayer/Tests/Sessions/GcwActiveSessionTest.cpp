// The session in progress: its format-2 part writing times, comment, user
// and certificates into the version-2 history, and the session's
// certificate list pairing the format-1 preflight statement with its twin.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GAUndoManager.h"
#include "GcwActiveSession.h"
#include "GcwActiveSessionCertify1.h"
#include "GcwActiveSessionCertify2.h"
#include "GcwCertificateComposite.h"
#include "GcwCertificateInSession.h"
#include "GcwCertificateLegacyVudurudiz.h"
#include "GcwCertificateTestSupport.h"
#include "GcwCoreLayer.h"
#include "GcwTestSupport.h"
#include "VP2Exception.h"
#include "VP2Root.h"
#include "VP2Session.h"
#include "VP2TestSupport.h"

namespace gcwactivesessiontest {

using gcwtest::Bytes;
using gcwtest::U8;
// Drives a session in progress that keeps a format-1 part and a format-2 part side by side, and
// checks that its certificate list agrees with both. Each test starts a version-2 session on the
// context's root before it builds the active session, whose format-2 part writes there. Small
// helpers make plain certificates and twins of the legacy certificate, and read the lists back as
// statement texts, so that order can be compared directly. When a part is changed behind the
// session's list, ResetCertificates makes the session build that list again.
typedef GcwCertificateLegacyVudurudiz Legacy;

std::unique_ptr<GcwCertificateInSession> PlainCertificate(gcwtest::TestContext& context, const char* typeId,
                                               const char* statement) {
    std::unique_ptr<GcwCertificateInSession> c(
        new GcwCertificateInSession(GcwCertificateType(GBuffer(typeId), GBuffer("1.0"), GString("T"), 1), &context));
    c->SetStatementDescription(GString(statement));
    return c;
}

// A twin has both the legacy type and the "Legacy" property. The type alone is not enough: such a
// certificate stays a plain one until it is attached.
std::unique_ptr<GcwCertificateInSession> Twin(gcwtest::TestContext& context, const char* statement) {
    std::unique_ptr<GcwCertificateInSession> c(new GcwCertificateInSession(Legacy::LegacyType(), &context));
    c->SetProperty(GName("Legacy"), GBuffer("true"), 0);
    c->SetStatementDescription(GString(statement));
    return c;
}

// Reads the session's combined list. The table holds plain pointers, and the texts are copied out,
// so the result stays usable after the list is reset.
std::vector<std::string> Statements(GcwActiveSession& session) {
    GTable<GcwCertificate*> list;
    session.GetCertificates(list);
    std::vector<std::string> out;
    for (int32_t i = 0; i < list.Count(); ++i) {
        GString text;
        list[i]->GetStatementDescription(text);
        out.push_back(U8(text));
    }
    return out;
}

// The same for the format-2 part alone, to see a change there without going through the session's
// list.
std::vector<std::string> PartStatements(GcwActiveSessionCertify2& part) {
    GTable<GcwCertificateInSession*> list;
    part.GetCertificates(list);
    std::vector<std::string> out;
    for (int32_t i = 0; i < list.Count(); ++i) {
        GString text;
        list[i]->GetStatementDescription(text);
        out.push_back(U8(text));
    }
    return out;
}

class GcwActiveSessionTest : public gcwtest::CertificateTest {
protected:
    void SetUp() override {
        // The base comes up before the core layer, and the teardown goes in the reverse order.
        CertificateTest::SetUp();
        ASSERT_TRUE(GcwCoreLayerStart());
    }
    void TearDown() override {
        GcwCoreLayerStop();
        CertificateTest::TearDown();
    }
};

TEST_F(GcwActiveSessionTest, TheFormat2PartWritesTimesCommentAndUserIntoTheHistory) {
    gcwtest::TestContext context(fDoc);
    VP2::Session* v2 = context.Root().StartSession(false);
    // Cleared so that the check after the construction shows that opening an active session does
    // not by itself modify the document.
    fDoc.SetModified(false);
    GcwActiveSession session(&context, nullptr);
    EXPECT_FALSE(fDoc.IsModified());
    EXPECT_FALSE(VP2::IsUnset(v2->GetStartTime()));
    // Before the save the end time is now.
    GDate start, end;
    EXPECT_TRUE(session.GetStartTime(start));
    EXPECT_TRUE(session.GetEndTime(end));
    // Not strictly later, because both times can fall on the same clock tick.
    EXPECT_GE(end.Compare(start), 0);

    GcwActiveSessionCertify2* part = session.GetActive2();
    part->SetStartTime(GDate(2, 3, 2026, 4, 5, 6, true), true);
    EXPECT_TRUE(fDoc.IsModified());
    // The tm structure counts years from 1900, so 2026 is stored as 126.
    EXPECT_EQ(v2->GetStartTime().tm_year, 126);
    EXPECT_EQ(v2->GetStartTime().tm_hour, 4);
    // Cleared again, so that the flag seen below can come only from the comment.
    fDoc.SetModified(false);
    session.SetComment(GString("a comment"));
    EXPECT_TRUE(fDoc.IsModified());
    EXPECT_EQ(v2->Comment().GetDefaultText(), "a comment");

    // A changed contact record is the session's new user; the same one
    // again changes nothing.
    GcwContactInfo contact;
    contact.name = GString("Ann");
    contact.city = GString("Gent");
    GetCoreLayer()->SetContact(contact);
    ASSERT_TRUE(v2->GetUser());
    EXPECT_EQ(v2->GetUser()->name, "Ann");
    // The address tells whether the user object was kept or replaced; equal field values would not
    // show the difference.
    const VP2::User* ann = v2->GetUser().get();
    GetCoreLayer()->SetContact(contact);
    EXPECT_EQ(v2->GetUser().get(), ann);
    // One differing field is enough to make the contact a new user.
    contact.city = GString("Brugge");
    GetCoreLayer()->SetContact(contact);
    EXPECT_NE(v2->GetUser().get(), ann);
    EXPECT_EQ(v2->GetUser()->city, "Brugge");
}

TEST_F(GcwActiveSessionTest, CertificatesMoveAroundTheListAndKeepTheirWrappers) {
    gcwtest::TestContext context(fDoc);
    context.Root().StartSession(false);
    GcwActiveSession session(&context, nullptr);
    GcwActiveSessionCertify2* part = session.GetActive2();
    for (const char* s : {"one", "two", "three"}) part->AppendCertificate(PlainCertificate(context, "com.example.x", s));
    EXPECT_EQ(part->GetCertificateCount(), 3);
    GTable<GcwCertificateInSession*> first, second;
    part->GetCertificates(first);
    part->GetCertificates(second);
    ASSERT_EQ(first.Count(), 3);
    // Asking twice must give the same wrapper objects, since callers keep pointers to them.
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(first[i], second[i]);

    fDoc.SetModified(false);
    // The second argument is a distance, not a target index, and the result is the new index. From
    // 2 by 1 in a list of three wraps round to 0.
    EXPECT_EQ(part->MoveCertificate(2, 1), 0);
    EXPECT_TRUE(fDoc.IsModified());
    EXPECT_EQ(PartStatements(*part), (std::vector<std::string>{"three", "one", "two"}));
    // Wraps the other way: from 0 by -1 gives 2.
    EXPECT_EQ(part->MoveCertificate(0, -1), 2);
    EXPECT_EQ(PartStatements(*part), (std::vector<std::string>{"one", "two", "three"}));
    // The session's list wraps the same way.
    session.ResetCertificates();
    // Distances longer than the list wrap as well: 1 + 5 = 6, and 6 modulo 3 is 0.
    EXPECT_EQ(session.MoveCertificate(1, 5), 0);
    EXPECT_EQ(Statements(session), (std::vector<std::string>{"two", "one", "three"}));

    part->ClearCertificateCache();
    session.ResetCertificates();
    // The table still holds three entries from before, so a count of 3 also shows that the call
    // replaces its content and does not append.
    part->GetCertificates(second);
    EXPECT_EQ(second.Count(), 3);
}

TEST_F(GcwActiveSessionTest, TheFirstOfTwoTwinsIsTheLegacyCertificateAndRemovingItRetiresIt) {
    gcwtest::TestContext context(fDoc);
    context.Root().StartSession(false);
    GcwActiveSession session(&context, nullptr);
    session.GetActive2()->AppendCertificate(Twin(context, "first twin"));
    session.GetActive2()->AppendCertificate(Twin(context, "second twin"));
    session.GetActive2()->AppendCertificate(PlainCertificate(context, "com.example.x", "plain"));
    GTable<GcwCertificate*> list;
    session.GetCertificates(list);
    ASSERT_EQ(list.Count(), 3);
    ASSERT_NE(session.GetLegacyCertificate(), nullptr);
    // The legacy certificate takes the first twin's place in the list.
    EXPECT_EQ(list[0], session.GetLegacyCertificate());
    // The second twin is not paired with the format-1 statement and stays an ordinary certificate.
    EXPECT_EQ(dynamic_cast<GcwCertificateComposite*>(list[1]), nullptr);
    EXPECT_EQ(Statements(session)[0], "first twin");

    // A state set on the legacy certificate reaches the format-1 part too, as the next line
    // checks.
    session.GetLegacyCertificate()->SetState(3);
    EXPECT_EQ(session.GetActive1()->GetDocState(), 3);
    session.RemoveCertificate(0);
    EXPECT_EQ(session.GetLegacyCertificate(), nullptr);
    ASSERT_NE(session.GetRetiredCertificate(), nullptr);
    // Removal puts the format-1 result back from 3 to 1.
    EXPECT_EQ(session.GetActive1()->GetDocState(), 1);
    // The retired certificate still answers, from its copy.
    GString text;
    session.GetRetiredCertificate()->GetStatementDescription(text);
    EXPECT_EQ(U8(text), "first twin");
    // The second twin and the plain certificate are left; only the removed pair is gone.
    EXPECT_EQ(session.GetCertificateCount(), 2);
    EXPECT_EQ(Statements(session), (std::vector<std::string>{"second twin", "plain"}));
    session.ResetCertificates();
    // The reset lets go of the retired certificate, so a pointer to it must not be used beyond
    // this point.
    EXPECT_EQ(session.GetRetiredCertificate(), nullptr);
}

TEST_F(GcwActiveSessionTest, WithoutAStatementOrProfileNoLegacyCertificateIsMade) {
    gcwtest::TestContext context(fDoc);
    context.Root().StartSession(false);
    GcwActiveSession session(&context, nullptr);
    session.AddCertificate(PlainCertificate(context, "com.example.x", "plain"));
    EXPECT_EQ(session.GetLegacyCertificate(), nullptr);
    // False means that there was nothing to detach.
    EXPECT_FALSE(session.DetachLegacyCertificate());
    // A statement of the record gets its twin at load.
    session.GetActive1()->GetLegacyVudurudizCertificate(true)->SetState(1);
    session.ResetCertificates();
    // Building the list is what makes the twin: the plain certificate and the new twin give 2.
    EXPECT_EQ(Statements(session).size(), 2u);
    ASSERT_NE(session.GetLegacyCertificate(), nullptr);
    EXPECT_EQ(session.GetLegacyCertificate()->GetState(), 1);
    // The twin is stored in the format-2 part, so the count goes up there too.
    EXPECT_EQ(session.GetActive2()->GetCertificateCount(), 2);
    // Detached, it becomes a plain certificate in its place.
    EXPECT_TRUE(session.DetachLegacyCertificate());
    EXPECT_EQ(session.GetLegacyCertificate(), nullptr);
    GTable<GcwCertificate*> list;
    session.GetCertificates(list);
    ASSERT_EQ(list.Count(), 2);
    // Detaching takes only the property away; position and type stay, as the next check shows.
    EXPECT_FALSE(list[1]->HasProperty(GName("Legacy")));
    EXPECT_EQ(Bytes(list[1]->GetType().GetTypeID()), "com.palvenne.vudurudiz");
    EXPECT_EQ(session.GetActive1()->GetDocState(), 1);
}

TEST_F(GcwActiveSessionTest, AttachingTwiceAnswersTrueThenFalse) {
    gcwtest::TestContext context(fDoc);
    context.Root().StartSession(false);
    GcwActiveSession session(&context, nullptr);
    session.AddCertificate(PlainCertificate(context, "com.example.x", "plain"));
    // Legacy type but no "Legacy" property, so it enters the list as a plain certificate.
    std::unique_ptr<GcwCertificateInSession> preflight(new GcwCertificateInSession(Legacy::LegacyType(), &context));
    preflight->SetStatementDescription(GString("of the legacy type"));
    session.AddCertificate(std::move(preflight));
    EXPECT_TRUE(session.AttachLegacyCertificate());
    ASSERT_NE(session.GetLegacyCertificate(), nullptr);
    GTable<GcwCertificate*> list;
    session.GetCertificates(list);
    // Attaching pairs the certificate where it stands, at index 1, and does not move it to the
    // front.
    EXPECT_EQ(list[1], session.GetLegacyCertificate());
    EXPECT_TRUE(list[1]->HasProperty(GName("Legacy")));
    // False because a legacy certificate is already attached.
    EXPECT_FALSE(session.AttachLegacyCertificate());
}

TEST_F(GcwActiveSessionTest, UndoRecordingResumesWhenAnOperationFails) {
    gcwtest::TestContext context(fDoc);
    context.Root().StartSession(false)->SetStartByte(0);
    GcwActiveSession session(&context, nullptr);
    std::unique_ptr<GcwCertificateInSession> preflight(new GcwCertificateInSession(Legacy::LegacyType(), &context));
    preflight->SetStatementDescription(GString("checked"));
    session.AddCertificate(std::move(preflight));
    // Without an active version-2 session the new twin has no place.
    context.Root().EndSession();
    EXPECT_THROW(session.AttachLegacyCertificate(), VP2::SimpleException);
    // The exception must not leave undo recording suspended, or later edits would go unrecorded.
    EXPECT_FALSE(fDoc.GetUndoManager().IsSuspended());
}

TEST_F(GcwActiveSessionTest, AChangeInvalidatesCertificatesAndResetsThePreflightResult) {
    gcwtest::TestContext context(fDoc);
    VP2::Root& root = context.Root();
    root.StartSession(false)->SetStartByte(0);
    // This certificate belongs to a session that has ended, so the test also shows that a change
    // reaches certificates of earlier sessions.
    root.AppendCertificate(vp2test::Complete("com.example.annots", {"/All/PDF/PageProperties/Annotations"}));
    root.EndSession();
    root.StartSession(false)->SetStartByte(10);
    GcwActiveSession session(&context, nullptr);
    // A result other than 1, so that a reset can be seen.
    session.GetActive1()->SetDocState(3);
    // Bookmarks touch no certificate; without a statement the result stays.
    EXPECT_FALSE(session.RecordChange(0x00800000));
    EXPECT_EQ(session.GetActive1()->GetDocState(), 3);
    EXPECT_FALSE(root.Certificates()[0]->IsInvalidated());
    // The statement covers every category: any change resets its result.
    session.GetActive1()->GetLegacyVudurudizCertificate(true);
    // The statement was made directly in the format-1 part; the reset lets the session load it.
    session.ResetCertificates();
    EXPECT_TRUE(session.RecordChange(0x00000C00));
    EXPECT_TRUE(root.Certificates()[0]->IsInvalidated());
    // Down from 3 to 1: the statement now in place makes the change count against the result.
    EXPECT_EQ(session.GetActive1()->GetDocState(), 1);
}

}  // namespace gcwactivesessiontest
