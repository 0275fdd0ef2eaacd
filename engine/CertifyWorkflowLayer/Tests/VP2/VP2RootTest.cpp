// The version-2 history in memory: session ids, the active session and its
// checks, users, the invalidation of certificates by registered changes,
// the certificate list and its order, and indexes outside the lists.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "VP2Exception.h"
#include "VP2Root.h"
#include "VP2TestSupport.h"

namespace vp2roottest {

using VP2::Certificate;
using VP2::Root;
using VP2::Session;

// Drives a Root through its session life cycle in memory and checks what each step changes and
// what a refused step leaves alone. A session is started, given a start byte, filled with
// certificates and ended, and certificates can be appended only while one is active. The helpers
// build that state: AppendStored adds sessions with chosen ids, EndedSessionWith runs the whole
// cycle, and TypeOf turns an exception into its number. Several tests keep the list from
// Root::Certificates and compare it with a fresh one, because its indexes run across all sessions.
class VP2RootTest : public vp2test::ToolkitTest {
protected:
    // A stored session with the id, as a reader appends it.
    static void AppendStored(Root& root, int32_t id) {
        // Built by hand because StartSession chooses the id itself. Marking it ended keeps it from
        // looking like a session still open.
        std::unique_ptr<Session> session(new Session());
        session->SetSessionId(id);
        session->SetStartByte(0);
        session->SetStored(true);
        session->SetEnded(true);
        root.AppendStoredSession(std::move(session));
    }
    // A session holding certificates of the zones, ended.
    static Session* EndedSessionWith(Root& root, const std::vector<VP2::Zones>& zones) {
        Session* session = root.StartSession(false);
        // EndSession below throws without a start byte. The value itself plays no part in these
        // tests.
        session->SetStartByte(100);
        for (size_t i = 0; i < zones.size(); ++i) {
            // Type ids count up from t0 in the order of the zones, so the position in `zones` is
            // also the position within the session.
            root.AppendCertificate(vp2test::Complete("t" + std::to_string(i), zones[i]));
        }
        root.EndSession();
        // Still usable after the session has ended, which the removal test needs to name this
        // session later.
        return session;
    }
    // Gives -1 when nothing is thrown. Exceptions outside VP2::Exception, such as
    // std::out_of_range, pass through and fail the calling test.
    template <typename F>
    static int32_t TypeOf(F f) {
        try {
            f();
        } catch (const VP2::Exception& e) {
            return e.GetType();
        }
        return -1;
    }
};

// With ids 1, 2 and 5 the next one is 6. Filling the gap would give 3 and counting the sessions
// would give 4, which could clash with a stored id later.
TEST_F(VP2RootTest, SessionIdsFollowTheGreatest) {
    Root empty;
    EXPECT_EQ(empty.StartSession(false)->GetSessionId(), 1);
    Root read;
    for (int32_t id : {1, 2, 5}) AppendStored(read, id);
    Session* next = read.StartSession(false);
    EXPECT_EQ(next->GetSessionId(), 6);
    EXPECT_EQ(read.ActiveSession(), next);
    EXPECT_EQ(read.FindSession(5), read.Sessions()[2]);
    EXPECT_EQ(read.FindSession(3), nullptr);
    // The largest id has no successor: refused, not wrapped round.
    Root full;
    AppendStored(full, INT32_MAX);
    try {
        full.StartSession(false);
        ADD_FAILURE();
    } catch (const VP2::PropertyException& e) {
        EXPECT_EQ(e.GetType(), 13);
        EXPECT_EQ(e.GetName(), "session_id");
    }
    // The refusal comes before anything is added: no session became active and the list still has
    // its one stored session.
    EXPECT_EQ(full.ActiveSession(), nullptr);
    EXPECT_EQ(full.Sessions().size(), 1u);
}

TEST_F(VP2RootTest, ANewSessionCarriesTheToolAndApplicationIdentity) {
    // These setters belong to the class and not to one root, so they come before StartSession,
    // which puts the values into the new session.
    Root::SetApplicationId("com.example.editor");
    Root::SetApplicationVersion("9.1");
    Root::ApplicationDescription().SetDefaultText("Editor");
    Root root;
    Session* s = root.StartSession(false);
    EXPECT_EQ(s->GetToolId(), "com.palvenne.vp2xmp-toolkit");
    EXPECT_EQ(s->GetToolVersion(), "1");
    std::string text;
    EXPECT_TRUE(s->ToolDescription().GetText("en", "en-US", text));
    EXPECT_EQ(text, "Palvenne VarnetPDF2XMP Toolkit v1");
    EXPECT_EQ(s->ToolDescription().GetDefaultText(), "Palvenne VarnetPDF2XMP Toolkit v1");
    EXPECT_EQ(s->GetApplId(), "com.example.editor");
    EXPECT_EQ(s->GetApplVersion(), "9.1");
    EXPECT_EQ(s->ApplDescription().GetDefaultText(), "Editor");
    EXPECT_FALSE(VP2::IsUnset(s->GetStartTime()));
    EXPECT_FALSE(s->IsStored());
    // Before it ends, its end time is now, and it has not ended.
    EXPECT_FALSE(VP2::IsUnset(s->GetEndTime()));
    EXPECT_FALSE(s->IsEnded());
}

TEST_F(VP2RootTest, ThePendingCertificateWaitsUnlessAdopted) {
    Root root;
    root.SetPendingCertificate(std::unique_ptr<VP2::VudurudizCertificate>(new VP2::VudurudizCertificate()));
    // The raw pointer is kept to show that adoption hands over this very object and not a copy.
    VP2::VudurudizCertificate* pending = root.GetPendingCertificate();
    Session* first = root.StartSession(false);
    EXPECT_EQ(root.GetPendingCertificate(), pending);
    // StartSession(false) leaves the certificate waiting, and it outlasts that whole session until
    // a later one asks for it.
    EXPECT_TRUE(first->GetCertificates().empty());
    first->SetStartByte(0);
    root.EndSession();
    Session* second = root.StartSession(true);
    EXPECT_EQ(root.GetPendingCertificate(), nullptr);
    ASSERT_EQ(second->GetCertificates().size(), 1u);
    EXPECT_EQ(second->GetCertificates().begin()->get(), pending);
    EXPECT_EQ(pending->GetSession(), second);
    ASSERT_EQ(root.Certificates().size(), 1u);
}

// The list holds the three earlier certificates at 0 to 2 and the active session's two at 3 and 4.
// The change in "/All/PDF/Metadata" covers zones above it ("/All") and below it
// ("/All/PDF/Metadata/XMP"), but not its neighbours PageProperties and Fonts.
TEST_F(VP2RootTest, ARegisteredChangeInvalidatesEarlierCertificatesItCovers) {
    Root root;
    EndedSessionWith(root, {{"/All"}, {"/All/PDF/Metadata/XMP"}, {"/All/PDF/PageProperties"}});
    Session* active = root.StartSession(false);
    root.AppendCertificate(vp2test::Complete("own", {"/All/PDF/Metadata"}));
    root.AppendCertificate(vp2test::Complete("other", {"/All/PDF/Fonts"}));
    std::vector<VP2::CertificatePtr> list = root.Certificates();
    ASSERT_EQ(list.size(), 5u);
    // Set to success first, since a reset to unknown could not be told from a state that was
    // unknown all along.
    list[3]->SetState(Certificate::kSuccess);
    list[4]->SetState(Certificate::kSuccess);

    EXPECT_TRUE(root.RegisterChange({"/All/PDF/Metadata"}));
    // The change is also recorded in the zones of the active session.
    EXPECT_EQ(active->GetZones(), VP2::Zones({"/All/PDF/Metadata"}));
    EXPECT_TRUE(list[0]->IsInvalidated());
    EXPECT_TRUE(list[1]->IsInvalidated());
    EXPECT_FALSE(list[2]->IsInvalidated());
    // The active session's own: unknown again, not invalidated.
    EXPECT_EQ(list[3]->GetState(), Certificate::kUnknown);
    EXPECT_FALSE(list[3]->IsInvalidated());
    EXPECT_EQ(list[4]->GetState(), Certificate::kSuccess);
    // Nothing new to invalidate and nothing of the active session covered.
    EXPECT_FALSE(root.RegisterChange({"/All/PDF/Images"}));
    // "/All/PDF/Images" lies within the zone of list[0], but that certificate is invalidated
    // already, so the call reports no effect.
    EXPECT_EQ(list[4]->GetState(), Certificate::kSuccess);
}

// Walks through the refusals in order: 4 without an active session, 5 when one is active already,
// 9 for a missing field and 7 for an unregistered class.
TEST_F(VP2RootTest, EndingChecksTheSessionAndItsCertificates) {
    Root root;
    EXPECT_EQ(TypeOf([&] { root.EndSession(); }), 4);
    EXPECT_EQ(TypeOf([&] { root.RegisterChange({"/All"}); }), 4);
    EXPECT_EQ(TypeOf([&] { root.AppendCertificate(vp2test::Complete("t")); }), 4);
    Session* s = root.StartSession(false);
    EXPECT_EQ(TypeOf([&] { root.StartSession(false); }), 5);
    try {
        root.EndSession();
        ADD_FAILURE();
    } catch (const VP2::PropertyException& e) {
        EXPECT_EQ(e.GetType(), 9);
        EXPECT_EQ(e.GetName(), "start_byte");
    }
    // A failed EndSession leaves the session active, so the caller can supply what was missing and
    // try again.
    EXPECT_EQ(root.ActiveSession(), s);
    EXPECT_FALSE(s->IsEnded());
    s->SetStartByte(10);
    // A certificate missing a field, then one of a class nobody registered.
    std::unique_ptr<Certificate> incomplete = vp2test::Complete("t");
    incomplete->SetImplVersion("");
    root.AppendCertificate(std::move(incomplete));
    try {
        root.EndSession();
        ADD_FAILURE();
    } catch (const VP2::PropertyException& e) {
        EXPECT_EQ(e.GetName(), "impl_version");
    }
    // Repairs the first certificate, so that the next failure can come only from the foreign one.
    root.Certificates()[0]->SetImplVersion("1");
    std::unique_ptr<VP2::GenericCertificate> foreign(new VP2::GenericCertificate("Foreign"));
    // Most fields of this certificate stay unset, yet the error is 7 and not 9: the class is
    // checked before the fields.
    foreign->SetTypeId("x");
    root.AppendCertificate(std::move(foreign));
    EXPECT_EQ(TypeOf([&] { root.EndSession(); }), 7);
    EXPECT_EQ(root.ActiveSession(), s);
    // Index 1 is the foreign certificate. With it gone the same session ends normally.
    root.RemoveCertificate(1);
    EXPECT_EQ(root.EndSession(), s);
    EXPECT_TRUE(s->IsEnded());
    EXPECT_EQ(root.ActiveSession(), nullptr);
}

TEST_F(VP2RootTest, UsersAreListedOnceInOrderOfFirstUse) {
    Root root;
    VP2::UserPtr ann = std::make_shared<VP2::User>();
    ann->name = "Ann";
    VP2::UserPtr bob = std::make_shared<VP2::User>();
    bob->name = "Bob";
    // Set without an active session, the user is kept by the root and given to the sessions
    // started afterwards.
    root.SetUser(ann);
    EndedSessionWith(root, {});
    Session* active = root.StartSession(false);
    EXPECT_EQ(active->GetUser(), ann);
    active->SetStartByte(1);
    root.EndSession();
    root.StartSession(false);
    // With a session active, the new user replaces the one that session began with.
    root.SetUser(bob);
    EXPECT_EQ(root.ActiveSession()->GetUser(), bob);
    const std::vector<VP2::UserPtr> users = root.Users();
    // Two sessions have Ann and the third has Bob, so Ann must be counted once.
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0], ann);
    EXPECT_EQ(users[1], bob);
}

TEST_F(VP2RootTest, ACopiedUserIsANewUser) {
    VP2::User a;
    a.user_id = "Ann";
    a.name = "Ann";
    a.message.SetDefaultText("hi");
    VP2::User b(a);
    EXPECT_EQ(b.user_id, "");
    EXPECT_EQ(b.name, "Ann");
    EXPECT_EQ(b.message, a.message);
    VP2::User c;
    // Given a value beforehand to show that assignment clears the target's id, where copying the
    // other fields alone would leave it standing.
    c.user_id = "kept?";
    c = a;
    EXPECT_EQ(c.user_id, "");
    EXPECT_EQ(c.name, "Ann");
}

// Two certificates and two sessions exist, so 2 is the first index past either list. The value -1
// becomes the largest size_t, which a check written as index + 1 would wrap to 0 and let through.
TEST_F(VP2RootTest, IndexesOutsideTheListsAreRangeErrors) {
    Root root;
    EndedSessionWith(root, {{"/All"}, {"/All"}});
    root.StartSession(false);
    EXPECT_THROW(root.RemoveCertificate(2), std::out_of_range);
    EXPECT_THROW(root.RemoveCertificate(static_cast<size_t>(-1)), std::out_of_range);
    EXPECT_THROW(root.RemoveSession(2, false), std::out_of_range);
    EXPECT_THROW(root.RemoveSession(static_cast<size_t>(-1), true), std::out_of_range);
    Session foreign;
    // This session was never added to the root, so looking it up by pointer has to fail like a bad
    // index.
    EXPECT_THROW(root.RemoveSession(&foreign, true), std::out_of_range);
    // With two certificates the end position is 2, and 3 lies beyond it.
    EXPECT_THROW(root.AddCertificate(3, vp2test::Complete("late")), std::out_of_range);
    // Nothing was touched.
    EXPECT_EQ(root.Sessions().size(), 2u);
    EXPECT_EQ(root.Certificates().size(), 2u);
    EXPECT_NE(root.ActiveSession(), nullptr);
}

TEST_F(VP2RootTest, RemovedSessionsAndCertificatesLeaveTheList) {
    Root root;
    Session* first = EndedSessionWith(root, {{"/All"}, {"/All"}});
    EndedSessionWith(root, {{"/All"}});
    // The list shares ownership, which keeps removed certificates alive so that their session
    // pointers can still be looked at.
    std::vector<VP2::CertificatePtr> list = root.Certificates();
    ASSERT_EQ(list.size(), 3u);
    root.RemoveCertificate(0);
    // Removal also clears the link back to the session, so a certificate held elsewhere does not
    // point at a session that no longer lists it.
    EXPECT_EQ(list[0]->GetSession(), nullptr);
    EXPECT_EQ(first->GetCertificates().size(), 1u);
    EXPECT_EQ(root.Certificates(), std::vector<VP2::CertificatePtr>({list[1], list[2]}));
    root.RemoveSession(first, false);
    EXPECT_EQ(list[1]->GetSession(), nullptr);
    EXPECT_EQ(root.Certificates(), std::vector<VP2::CertificatePtr>({list[2]}));
    // The active session removed with every earlier one: nothing is active.
    root.StartSession(false);
    // After the earlier removal the second session is at index 0 and the active one at 1, so this
    // call empties the history.
    root.RemoveSession(1, true);
    EXPECT_TRUE(root.Sessions().empty());
    EXPECT_EQ(root.ActiveSession(), nullptr);
    EXPECT_TRUE(root.Certificates().empty());
    // The id starts at 1 again because it follows from the sessions present, not from a counter
    // that remembers removed ones.
    EXPECT_EQ(root.StartSession(false)->GetSessionId(), 1);
}

TEST_F(VP2RootTest, ReorderingNeedsEveryCertificateOnce) {
    Root root;
    root.StartSession(false);
    for (const char* t : {"a", "b", "c"}) root.AppendCertificate(vp2test::Complete(t));
    // Inserted at the front after three were appended, so the list reads first, a, b, c.
    root.AddCertificate(0, vp2test::Complete("first"));
    const std::vector<VP2::CertificatePtr> list = root.Certificates();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->GetTypeId(), "first");
    VP2::CertificatePtr stranger(vp2test::Complete("x").release());
    // The four ways to be wrong: one left out, one repeated in place of another, one the root does
    // not hold, and one too many. The second and third have the right length, so comparing sizes
    // would not catch them.
    const std::vector<std::vector<VP2::CertificatePtr>> wrong = {
        {list[0], list[1], list[2]},
        {list[0], list[1], list[2], list[2]},
        {list[0], list[1], list[2], stranger},
        {list[0], list[1], list[2], list[3], list[0]},
    };
    for (const auto& order : wrong) {
        EXPECT_EQ(TypeOf([&] { root.ReorderCertificates(order); }), 8);
        // A refused order must leave the list as it was, not partly rearranged.
        EXPECT_EQ(root.Certificates(), list);
    }
    const std::vector<VP2::CertificatePtr> reversed(list.rbegin(), list.rend());
    root.ReorderCertificates(reversed);
    EXPECT_EQ(root.Certificates(), reversed);
}

}  // namespace vp2roottest
