// Certificates of the version-2 history seen as GcwCertificate: states in
// both numberings, the form a property is stored in, changes to an earlier
// session's certificate made on a copy in the session in progress, the
// session a certificate belongs to, and the composite of a legacy
// statement and its twin.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GUTF8Encoding.h"
#include "GcwActiveSessionCertify1.h"
#include "GcwApplicationRegistry.h"
#include "GcwCertificateComposite.h"
#include "GcwCertificateInSession.h"
#include "GcwCertificateLegacyVudurudiz.h"
#include "GcwCertificateTestSupport.h"
#include "GcwCertificateTypeRegistry.h"
#include "GcwChangeCategories.h"
#include "GcwHistorySession.h"
#include "GcwSessionTestSupport.h"
#include "GcwTestSupport.h"
#include "VP2Certificate.h"
#include "VP2Root.h"

namespace gcwcertificateinsessiontest {

using gcwtest::Buffer;
using gcwtest::Bytes;
using gcwtest::U8;

// A generic certificate the class checks accept.
std::unique_ptr<VP2::Certificate> Made(const std::string& typeId, const std::string& statement) {
    // State, zones and data keep the defaults of a new certificate, so a test that needs one of
    // them sets it itself. The implementer "com.example.old" is a marker: a test that finds
    // another one on a certificate knows the code under test put it there.
    std::unique_ptr<VP2::Certificate> c(new VP2::GenericCertificate());
    c->SetTypeId(typeId);
    c->SetTypeVersion("1.0");
    c->TypeDescription().SetDefaultText("Type");
    c->SetImplId("com.example.old");
    c->SetImplVersion("1");
    c->ImplDescription().SetDefaultText("Old Tool 1");
    c->StatementDescription().SetDefaultText(statement);
    return c;
}

// The base fixture supplies fDoc and fWorkflow; a test makes its own context over the document
// and, where it needs history, fills it through the helper below.
class GcwCertificateInSessionTest : public gcwtest::CertificateTest {
protected:
    // Session 1 (ended) holds "com.example.a" and "com.example.b" in this
    // order; session 2 is in progress.
    static void TwoSessions(gcwtest::TestContext& context) {
        // The order of calls matters: a certificate goes to the session in progress when it is
        // appended, so both are appended before EndSession and stay with session 1. Their order
        // gives the indexes the tests use, 0 for "com.example.a" and 1 for "com.example.b".
        VP2::Root& root = context.Root();
        root.StartSession(false)->SetStartByte(0);
        std::unique_ptr<VP2::Certificate> a = Made("com.example.a", "A says");
        // A known state other than the ones later asked for lets a test see that a refused change
        // left the certificate alone.
        a->SetState(VP2::Certificate::kSuccess);
        root.AppendCertificate(std::move(a));
        root.AppendCertificate(Made("com.example.b", "B says"));
        root.EndSession();
        // Without a second session in progress there would be nowhere for the copy of a changed
        // certificate to go.
        root.StartSession(false)->SetStartByte(100);
    }
};

TEST_F(GcwCertificateInSessionTest, StatesAreMappedBetweenTheTwoNumberings) {
    gcwtest::TestContext context(fDoc);
    std::unique_ptr<VP2::Certificate> made = Made("com.example.s", "S");
    GcwCertificateInSession c(made.get(), &context);
    // Each row goes from the number given to the wrapper, through the stored VP2 value, to the
    // number read back. The last row is out of range: 7 is stored as kUnknown and so reads as 0,
    // not as 7.
    const struct {
        int32_t set;
        int32_t stored;
        int32_t read;
    } cases[] = {{0, VP2::Certificate::kUnknown, 0}, {1, VP2::Certificate::kErrors, 1},
                 {2, VP2::Certificate::kWarnings, 2}, {3, VP2::Certificate::kSuccess, 3},
                 {4, VP2::Certificate::kInfo, 4},     {7, VP2::Certificate::kUnknown, 0}};
    for (const auto& k : cases) {
        // The certificate is in no session, so the wrapper changes it in place and the result can
        // be read from the same object.
        c.SetState(k.set);
        EXPECT_EQ(made->GetState(), k.stored) << k.set;
        EXPECT_EQ(c.GetState(), k.read) << k.set;
    }
    // Setting the state clears an invalidated mark.
    made->Invalidate({"/All"});
    EXPECT_TRUE(c.IsInvalidated());
    c.SetState(3);
    EXPECT_FALSE(c.IsInvalidated());
    // An unknown number can also come from the stored side. Setting 9 directly on the VP2 object
    // bypasses the mapping on writing, and the mapping on reading has to turn it into 0.
    made->SetState(9);
    EXPECT_EQ(c.GetState(), 0);
}

TEST_F(GcwCertificateInSessionTest, APropertyIsStoredAsTextBase64OrAReferenceByItsBytes) {
    gcwtest::TestContext context(fDoc);
    std::unique_ptr<VP2::Certificate> made = Made("com.example.p", "P");
    GcwCertificateInSession c(made.get(), &context);
    // One hundred continuation bytes without a lead byte are not valid UTF-8, yet they are at the
    // length that still stays inline. The form must therefore be chosen by content here, giving
    // Base64 and not a reference.
    const std::string binary100(100, '\x80');
    const struct {
        std::string bytes;
        int32_t kind;
        VP2::DataItem::Kind stored;
    } cases[] = {
        {"true", 0, VP2::DataItem::kText},
        {"\xC3\xA9t\xC3\xA9", 0, VP2::DataItem::kText},
        {std::string("a\0b", 3), 0, VP2::DataItem::kBase64},
        {"\xC3", 0, VP2::DataItem::kBase64},
        {binary100, 0, VP2::DataItem::kBase64},
        {std::string(100, 'x'), 0, VP2::DataItem::kText},
        {std::string(101, 'x'), 0, VP2::DataItem::kReference},
        {std::string(300, 'x'), 1, VP2::DataItem::kText},
        {"tiny", 2, VP2::DataItem::kBase64},
        {"kept elsewhere", 3, VP2::DataItem::kReference},
        {"kept elsewhere", 9, VP2::DataItem::kReference},
    };
    // Kind 0 lets the bytes decide: valid UTF-8 without a NUL is text, other bytes are Base64, and
    // more than 100 bytes become a reference, so 100 times 'x' is text and 101 times is not. Kinds
    // 1 and 2 force text and Base64 whatever the length or content, as the 300-byte text shows; 3
    // and the unlisted 9 give a reference.
    for (const auto& k : cases) {
        const GName name("Value");
        c.SetProperty(name, Buffer(k.bytes), k.kind);
        // The same name is set in each round, so a count of one also shows that a new value
        // replaces the old one whatever form that had. The assertion stops the test before at()
        // could throw.
        ASSERT_EQ(made->Data().count("Value"), 1u);
        EXPECT_EQ(made->Data().at("Value").GetKind(), k.stored) << k.bytes.size() << " " << k.kind;
        GBuffer back;
        int32_t kind = -1;
        c.GetProperty(name, back, kind);
        EXPECT_EQ(Bytes(back), k.bytes);
        // The kind read back follows from the stored form and not from the kind asked for: the row
        // with 9 reads back as kReference plus one.
        EXPECT_EQ(kind, static_cast<int32_t>(k.stored) + 1);
    }
    // A reference lives in the document's private data.
    std::set<std::string> ids;
    // The last row left "Value" as a reference, so its stored value is an id in the store and not
    // the bytes themselves. The store may list ids of earlier rows too, which is why membership is
    // checked and not the size.
    context.Root().GetDataReaderWriter()->Enumerate(ids);
    EXPECT_FALSE(ids.empty());
    EXPECT_EQ(ids.count(made->Data().at("Value").GetValue()), 1u);
    // A missing name empties the bytes and keeps the kind.
    GBuffer none("left");
    // A kind no stored form yields shows that the call did not write to it.
    int32_t kind = 7;
    c.GetProperty(GName("Missing"), none, kind);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(kind, 7);
    c.RemoveProperty(GName("Value"));
    EXPECT_FALSE(c.HasProperty(GName("Value")));
}

TEST_F(GcwCertificateInSessionTest, AChangeToAnEarlierSessionsCertificateGoesToACopyAtItsPosition) {
    // The type of "com.example.b" is registered by an application; that of
    // "com.example.a" by none, so the workflow's own application signs.
    GcwApplicationInfo app;
    app.name = GString("Sign Tool");
    app.identifier = GString("com.example.signtool");
    app.version = GString("4.2");
    const int32_t appId = GcwApplicationRegistry::Register(app);
    // Registering the type under appId ties "com.example.b" to the application; the copy's
    // implementer is looked up through this link.
    ASSERT_GE(GcwCertificateTypeRegistry::RegisterCertificateType(
                  new gcwtest::ProbeClient("com.example.b", 1), true, appId),
              0);
    // Checked before the table below, which reads the identifier and the display text through this
    // pointer.
    const GcwApplicationInfo* own = GcwApplicationRegistry::Find(fWorkflow->GetDefaultApplicationId());
    ASSERT_NE(own, nullptr);

    // The facts are what the workflow answers for the certificate's identifier. Their last number
    // is a state in the wrapper's numbering, 3 for success and 1 for errors, and it reaches the
    // copy in the rows that begin with 1 and false. With true, or with 2 in front, the copy starts
    // as kUnknown although the number is 3.
    const struct {
        int32_t listIndex;
        gcwtest::StatusWorkflow::Facts facts;
        int32_t copyState;  // VP2 numbering
        std::string implId, implDesc;
    } cases[] = {
        {1, {1, false, 3}, VP2::Certificate::kSuccess, "com.example.signtool", "Sign Tool 4.2"},
        {1, {1, true, 3}, VP2::Certificate::kUnknown, "com.example.signtool", "Sign Tool 4.2"},
        {0, {2, false, 3}, VP2::Certificate::kUnknown, U8(own->identifier), U8(own->GetDisplayText())},
        {0, {1, false, 1}, VP2::Certificate::kErrors, U8(own->identifier), U8(own->GetDisplayText())},
    };
    for (const auto& k : cases) {
        // A context per case starts a new history, so the list holds two certificates again and
        // the indexes of the table stay valid.
        gcwtest::TestContext context(fDoc);
        TwoSessions(context);
        VP2::Root& root = context.Root();
        // Held here because the old certificate is still examined after the list has put the copy
        // in its place.
        const VP2::CertificatePtr old = root.Certificates()[static_cast<size_t>(k.listIndex)];
        // Fetched before the change, since afterwards this session no longer counts the
        // certificate among its own.
        VP2::Session* earlier = old->GetSession();
        const std::string oldStatement = old->StatementDescription().GetDefaultText();
        GcwCertificateInSession c(old.get(), &context);
        // The answer must be in place before the first change, as a certificate of an earlier
        // session is looked up by its identifier before it is copied.
        fWorkflow->known[Bytes(c.GetID())] = k.facts;
        // Building the history may have marked the document; clearing the mark ties the later
        // check to the change alone.
        fDoc.SetModified(false);
        // One setter runs the whole path: the workflow is asked, a copy is made in the session in
        // progress with its state and implementer replaced, the copy takes the old one's place in
        // the list, the wrapper moves to it, and the new text is written there.
        c.SetStatementDescription(GString("Changed"));
        const std::vector<VP2::CertificatePtr> list = root.Certificates();
        // The copy replaces an entry and adds none; a third entry would mean that both versions
        // count as current.
        ASSERT_EQ(list.size(), 2u);
        const VP2::CertificatePtr& copy = list[static_cast<size_t>(k.listIndex)];
        EXPECT_NE(copy.get(), old.get());
        EXPECT_EQ(c.GetCertificate(), copy.get());
        EXPECT_EQ(copy->GetSession(), root.ActiveSession());
        EXPECT_EQ(copy->StatementDescription().GetDefaultText(), "Changed");
        EXPECT_EQ(copy->GetState(), k.copyState) << k.listIndex;
        EXPECT_EQ(copy->GetImplId(), k.implId);
        // The description is composed of the application's name and version, "Sign Tool" and "4.2"
        // in the first row.
        EXPECT_EQ(copy->ImplDescription().GetDefaultText(), k.implDesc);
        EXPECT_EQ(copy->GetTypeId(), old->GetTypeId());
        // The earlier session's certificate is as it was written.
        EXPECT_EQ(old->StatementDescription().GetDefaultText(), oldStatement);
        EXPECT_EQ(old->GetImplId(), "com.example.old");
        EXPECT_EQ(earlier->GetCertificates().count(old), 0u);
        EXPECT_TRUE(fDoc.IsModified());
        // Further changes stay on the copy.
        fWorkflow->asked.clear();
        // The wrapper now holds a certificate of the session in progress, so a second change needs
        // neither a question to the workflow nor another copy.
        c.SetState(2);
        EXPECT_TRUE(fWorkflow->asked.empty());
        EXPECT_EQ(root.Certificates()[static_cast<size_t>(k.listIndex)].get(), copy.get());
    }
}

TEST_F(GcwCertificateInSessionTest, AnUnknownIdentifierRefusesTheChangeAndChangesNothing) {
    gcwtest::TestContext context(fDoc);
    TwoSessions(context);
    VP2::Root& root = context.Root();
    const VP2::CertificatePtr old = root.Certificates()[0];
    GcwCertificateInSession c(old.get(), &context);
    fDoc.SetModified(false);
    // Nothing was entered in the workflow's known answers, so the lookup fails. It has to fail
    // before the copy is made, or the list, the state and the document's mark checked below would
    // already have changed.
    EXPECT_THROW(c.SetState(1), GcwCertificateIDException);
    EXPECT_EQ(root.Certificates()[0].get(), old.get());
    EXPECT_EQ(old->GetState(), VP2::Certificate::kSuccess);
    EXPECT_FALSE(fDoc.IsModified());
    EXPECT_EQ(c.GetCertificate(), old.get());
}

TEST_F(GcwCertificateInSessionTest, EqualZonesAndEqualTextsChangeNothing) {
    gcwtest::TestContext context(fDoc);
    TwoSessions(context);
    GcwCertificateInSession c(context.Root().Certificates()[0].get(), &context);
    uint32_t zones = 0;
    c.GetZones(zones);
    // A certificate made without zones reads as covering all categories.
    EXPECT_EQ(zones, GcwChangeCategories::kAll);
    fDoc.SetModified(false);
    // The certificate belongs to the ended session and its identifier is not known yet, so a
    // setter that went on to copy it would throw. The three calls pass because each compares with
    // the present value first.
    c.SetZones(GcwChangeCategories::kAll);
    c.SetStatementDescription(GString("A says"));
    c.SetTypeVersion(GBuffer("1.0"));
    EXPECT_FALSE(fDoc.IsModified());
    EXPECT_TRUE(fWorkflow->asked.empty());
    // Another mask is a change (of a copy in the session in progress).
    fWorkflow->known[Bytes(c.GetID())] = {};
    GcwCategoryPaths paths;
    paths.insert(GString("/All/PDF/PageProperties"));
    const uint32_t pages = GcwChangeCategories::PathsToMask(paths);
    c.SetZones(pages);
    c.GetZones(zones);
    EXPECT_EQ(zones, pages);
    EXPECT_TRUE(fDoc.IsModified());
    EXPECT_EQ(c.GetCertificate()->GetSession(), context.Root().ActiveSession());
}

TEST_F(GcwCertificateInSessionTest, ANewCertificateOfATypeIsOwnedUntilReleased) {
    gcwtest::TestContext context(fDoc);
    const GcwCertificateType preflight(GBuffer("com.example.pre"), GBuffer("2.1"),
                                       GString(std::string("Pre \xC3\xA9"), GUTF8Encoding::Instance()), 2);
    GcwCertificateInSession c(preflight, &context);
    // Class kind 2 in the type selects the specialised class; kind 1 further down gives a
    // certificate that is not of that class.
    ASSERT_NE(dynamic_cast<VP2::VudurudizCertificate*>(c.GetCertificate()), nullptr);
    EXPECT_EQ(c.GetCertificate()->GetTypeId(), "com.example.pre");
    EXPECT_EQ(c.GetCertificate()->GetTypeVersion(), "2.1");
    EXPECT_EQ(c.GetCertificate()->GetImplId(),
              U8(GcwApplicationRegistry::Find(fWorkflow->GetDefaultApplicationId())->identifier));
    EXPECT_EQ(c.GetType().GetClassKind(), 2);
    // A new certificate has its identifier at once, before it is in a session, and two of them
    // differ.
    EXPECT_EQ(c.GetID().Length(), 32);
    GcwCertificateInSession other(GcwCertificateType(GBuffer("com.example.gen"), GBuffer("1"), GString("G"), 1),
                                  &context);
    EXPECT_EQ(dynamic_cast<VP2::VudurudizCertificate*>(other.GetCertificate()), nullptr);
    EXPECT_FALSE(c.GetID() == other.GetID());
    // Wrapped again, a history certificate reads its type and class kind.
    context.Root().StartSession(false)->SetStartByte(0);
    // Releasing hands the object to the history, which then owns it. The session is started first
    // so that the certificate has one to belong to.
    context.Root().AppendCertificate(c.ReleaseCertificate());
    GcwCertificateInSession again(context.Root().Certificates()[0].get(), &context);
    EXPECT_EQ(U8(again.GetType().GetTypeDescription()), "Pre \xC3\xA9");
    EXPECT_EQ(again.GetType().GetClassKind(), 2);
    // The class kind is found from the certificate object itself: a generic one gives 0, while the
    // wrapped one above gives 2 again.
    EXPECT_EQ(GcwCertificateInSession::ClassKindOf(VP2::GenericCertificate("com.other")), 0);
}

TEST_F(GcwCertificateInSessionTest, ACertificateBelongsToTheSessionWhoseVersion2PartHoldsIt) {
    gcwtest::TestContext context(fDoc);
    TwoSessions(context);
    VP2::Root& root = context.Root();
    const std::vector<VP2::Session*> v2 = root.Sessions();
    GcwHistorySessionCertify2 storedPart(fDoc, v2[0]);
    GcwHistorySessionCertify2 activePart(fDoc, v2[1]);
    // This session shares its version-2 part with the stored one and comes first in the list, so a
    // search that ignored the session kind would return it for the first certificate.
    gcwtest::KindSession unknown(GcwSession::UnknownSessionKind(), nullptr, &storedPart);
    gcwtest::KindSession stored(GcwSession::HistorySessionKind(), nullptr, &storedPart);
    gcwtest::KindSession active(GcwSession::ActiveSessionKind(), nullptr, &activePart);
    context.sessions = {&unknown, &stored, &active};
    GcwCertificateInSession c(root.Certificates()[0].get(), &context);
    EXPECT_EQ(c.GetSession(), &stored);
    // Appended while session 2 is in progress, it lands at index 2 and belongs to the active part.
    root.AppendCertificate(Made("com.example.c", "C"));
    GcwCertificateInSession d(root.Certificates()[2].get(), &context);
    EXPECT_EQ(d.GetSession(), &active);
    // A certificate never appended has no session, which is answered with null and not with an
    // error.
    std::unique_ptr<VP2::Certificate> loose = Made("com.example.l", "L");
    EXPECT_EQ(GcwCertificateInSession(loose.get(), &context).GetSession(), nullptr);
}

TEST_F(GcwCertificateInSessionTest, TheCompositeAnswersTheLegacyTextsWhereItsTwinHasNone) {
    gcwtest::TestContext context(fDoc);
    context.Root().StartSession(false)->SetStartByte(0);
    GcwActiveSessionCertify1 part(&context, nullptr);
    // No profile is set, so the certificate has to be forced with true. The part keeps it and must
    // outlive the composite.
    GcwCertificateLegacyVudurudiz* legacy = part.GetLegacyVudurudizCertificate(true);
    ASSERT_NE(legacy, nullptr);
    GcwCertificateInSession twin(GcwCertificateLegacyVudurudiz::LegacyType(), &context);
    GcwCertificateComposite both(legacy, &twin);
    GString text;
    // The twin has no state description yet, so the legacy text shows through; once the twin has
    // one, the same call returns that instead.
    both.GetStateDescription(text);
    EXPECT_EQ(U8(text), "Not preflighted");
    both.GetStatementDescription(text);
    EXPECT_EQ(U8(text), "Conforms to Vudurudiz Profile (no Vudurudiz Profile set)");
    twin.SetStateDescription(GString("Checked by the twin"));
    both.GetStateDescription(text);
    EXPECT_EQ(U8(text), "Checked by the twin");
    // The legacy half has an empty identifier, so the twin's is the one that can identify the
    // pair.
    EXPECT_TRUE(both.GetID() == twin.GetID());
    // The state goes to both halves and is read from the legacy one.
    both.SetState(1);
    // The halves number the state differently: 1, errors, is document state 2 in the legacy record
    // and stays 1 in the twin.
    EXPECT_EQ(part.GetDocState(), 2);
    EXPECT_EQ(twin.GetState(), 1);
    EXPECT_EQ(both.GetState(), 1);
    // The legacy names go to the legacy half, the others to the twin.
    both.SetProperty(GName("ReportDatabase2"), GBuffer("report"), 0);
    EXPECT_FALSE(twin.HasProperty(GName("ReportDatabase2")));
    EXPECT_TRUE(legacy->HasProperty(GName("ReportDatabase2")));
    both.SetProperty(GName("Legacy"), GBuffer("true"), 0);
    EXPECT_TRUE(twin.HasProperty(GName("Legacy")));
    EXPECT_FALSE(both.IsInvalidated());
    // Copying: the source's state (unknown when invalidated), texts,
    // properties and zones.
    std::unique_ptr<VP2::Certificate> made = Made("com.example.t", "T");
    GcwCertificateInSession target(made.get(), &context);
    // Copying reads through the composite, so the target receives a property of each half,
    // "ReportDatabase2" from the legacy one and "Legacy" from the twin.
    GcwCertificate::CopyTo(both, target, true);
    EXPECT_EQ(target.GetState(), 1);
    target.GetStatementDescription(text);
    EXPECT_EQ(U8(text), "Conforms to Vudurudiz Profile (no Vudurudiz Profile set)");
    GBuffer bytes;
    int32_t kind = 0;
    target.GetProperty(GName("ReportDatabase2"), bytes, kind);
    EXPECT_EQ(Bytes(bytes), "report");
    EXPECT_TRUE(target.HasProperty(GName("Legacy")));
    made->Invalidate({"/All"});
    GcwCertificateInSession copyOfTwin(GcwCertificateType(GBuffer("x.y"), GBuffer("1"), GString("X"), 1), &context);
    // Set to success beforehand, so that the 0 found at the end must have been written by the
    // copying from the invalidated source.
    copyOfTwin.SetState(3);
    GcwCertificate::CopyTo(target, copyOfTwin, false);
    EXPECT_EQ(copyOfTwin.GetState(), 0);
}

}  // namespace gcwcertificateinsessiontest
