// The session model: a composite answers from its format-1 part first and
// from its format-2 part when the first has nothing; a format-1 chain
// passes on the profile in effect and the report databases; an unknown
// session asks for the verification of the history once per session list.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOLexerTestSupport.h"
#include "GcwHistoryKeys.h"
#include "GcwHistoryValues.h"
#include "GcwSession.h"
#include "GcwSessionCertify1.h"
#include "GcwSessionCertify2.h"
#include "GcwSessionTestSupport.h"
#include "GcwTestSupport.h"
#include "VP2Session.h"

namespace gcwsessionmodeltest {

namespace K = GcwHistoryKeys;
using gcwtest::U8;

// A format-1 part over a record dictionary of the test's document.
class Part : public GcwSessionCertify1 {
public:
    // The base gets null as its first argument, so these parts stand alone except for the link to
    // `previous`. Lookups that find nothing in one part go on along that link.
    Part(const GADict& record, Part* previous = nullptr) : GcwSessionCertify1(nullptr, previous), fRecord(record) {}
    int32_t GetDocState() override { return 1; }
    void GetComment(GString& out) override { out = comment; }
    // Returning false is what lets a composite go on to its format-2 part; the date is still set
    // to the no-date value, so the caller is not left with an old one.
    bool GetStartTime(GDate& out) override {
        out = GcwHistoryValues::NoDate();
        return false;
    }
    bool GetEndTime(GDate& out) override { return GetStartTime(out); }
    void GetUserInfo(GcwUserInfo& out) override { out = user; }
    void GetSessionEnv(GString& out) override { out = env; }
    const GcwContactInfo* GetJobInfo() override { return nullptr; }
    GcwEditLog* GetEditLog() override { return nullptr; }
    void GetRecordDict(GADict& out) override { out = fRecord; }
    // Opens the base's setter to the tests. Passing an invalid object differs from not calling it
    // at all: the first ends an inherited profile, the second leaves the inheritance in place.
    void Own(const GAObject& profile) { SetOwnProfile(profile); }

    GString comment, env;
    GcwUserInfo user;

private:
    GADict fRecord;
};

class Part2 : public GcwSessionCertify2 {
public:
    // The session is handed over by address, so the tests declare it before the part and it
    // outlives every read through the part.
    explicit Part2(VP2::Session* session) : GcwSessionCertify2(GADoc(), session) {}
    int32_t GetVerification() override { return 0; }
};

class Composite : public GcwSessionComposite {
public:
    // Both parts may be null. The tests pass addresses of local objects declared before the
    // composite, which therefore outlive it.
    Composite(GcwSessionCertify1* a, GcwSessionCertify2* b) : GcwSessionComposite(a, b) {}
    int32_t GetState() override { return 1; }
    bool HasPrivateDict() override { return false; }
    bool GetPrivateFileID(int32_t, GString&) override { return false; }
    bool IsKindOf(const GName& kind) override { return kind == HistorySessionKind(); }
};

class GcwSessionModelTest : public golexertest::LexerTest {
protected:
    // Each call makes a fresh direct dictionary in the fixture's document, so entries put into one
    // part's record do not show up in another's.
    GADict Record() const { return GADict(fDoc, kGADirect); }
};

TEST_F(GcwSessionModelTest, TheFormat2PartAnswersWhereTheFormat1PartHasNothing) {
    VP2::Session stored;
    stored.Comment().SetDefaultText("from the metadata");
    stored.ApplDescription().SetDefaultText("Writer 2.0");
    VP2::UserPtr user(new VP2::User());
    user->name = "Ada";
    stored.SetUser(user);
    VP2::Time start{};
    // The time counts years from 1900 and months from 0, as the C library does: 124 becomes 2024
    // and 2 becomes March, so the date read back below is 2024, 3, 5.
    start.tm_year = 124;
    start.tm_mon = 2;
    start.tm_mday = 5;
    start.tm_hour = 10;
    stored.SetStartTime(start);
    Part one(Record());
    Part2 two(&stored);
    Composite session(&one, &two);
    GString text;
    session.GetComment(text);
    EXPECT_EQ(U8(text), "from the metadata");
    EXPECT_TRUE(session.GetTitle(text));
    EXPECT_EQ(U8(text), "Writer 2.0");
    EXPECT_TRUE(session.GetUserName(text));
    EXPECT_EQ(U8(text), "Ada");
    GDate date;
    EXPECT_TRUE(session.GetStartTime(date));
    EXPECT_EQ(date.Year(), 2024);
    EXPECT_EQ(date.Month(), 3);
    EXPECT_EQ(date.Day(), 5);
    // The format-1 part's answers stand when it has them.
    one.comment = GString("from the record");
    one.env = GString("Recorder 1.0");
    one.user.userName = GString("Bea");
    session.GetComment(text);
    EXPECT_EQ(U8(text), "from the record");
    session.GetTitle(text);
    EXPECT_EQ(U8(text), "Recorder 1.0");
    session.GetUserName(text);
    EXPECT_EQ(U8(text), "Bea");
    // Only the workstation set: the record counts as empty.
    one.user = GcwUserInfo();
    one.user.logonName = GString("bea");
    // A logon name without a user name does not stop the fall-through, so the answer comes from
    // the format-2 part again, although the format-1 record is not entirely blank.
    session.GetUserName(text);
    EXPECT_EQ(U8(text), "Ada");
}

TEST_F(GcwSessionModelTest, WithoutPartsNothingIsKnown) {
    Composite session(nullptr, nullptr);
    GDate date(true);
    EXPECT_FALSE(session.GetStartTime(date));
    EXPECT_TRUE(GcwHistoryValues::IsNoDate(date));
    EXPECT_EQ(date.Year(), 1900);
    EXPECT_EQ(date.Month(), 1);
    EXPECT_EQ(date.Day(), 1);
    // The date is set anew before the second call; otherwise the check for the no-date value could
    // pass on what GetStartTime left behind.
    date = GDate(true);
    EXPECT_FALSE(session.GetEndTime(date));
    EXPECT_TRUE(GcwHistoryValues::IsNoDate(date));
    // Starting from a non-empty text shows that GetComment clears its output when no part answers,
    // rather than leaving it alone.
    GString text("x");
    session.GetComment(text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(session.GetTitle(text));
    EXPECT_FALSE(session.GetUserName(text));
    EXPECT_EQ(session.GetEditLog(), nullptr);
}

TEST_F(GcwSessionModelTest, ASessionRecordedWithoutApplicationTextHasNoTitle) {
    Part one(Record());
    Composite session(&one, nullptr);
    GString title("x");
    EXPECT_FALSE(session.GetTitle(title));
    EXPECT_TRUE(title.IsEmpty());
}

TEST_F(GcwSessionModelTest, DeletedEndsAnEarlierProfileAndNoEntryInheritsTheNearest) {
    const GADict profileA(fDoc, kGAIndirect), profileB(fDoc, kGAIndirect);
    Part first(Record());
    first.Own(profileA);
    // The chain runs third, second, first. Neither of the later parts has an entry of its own yet,
    // so the lookup from third passes through second and ends at profileA.
    Part second(Record(), &first);
    Part third(Record(), &second);
    EXPECT_TRUE(third.GetProfile().IsSameObject(profileA));
    second.Own(profileB);
    EXPECT_TRUE(third.GetProfile().IsSameObject(profileB));
    second.Own(GAObject());
    // Either an invalid object or one that is not a dictionary is accepted as "no profile". What
    // matters is that the search stops at second and does not reach profileA.
    EXPECT_FALSE(third.GetProfile().IsValid() && third.GetProfile().GetType() == kGADict);
    GString name;
    EXPECT_FALSE(third.GetProfileName(name));
    // Ending the profile in a later session does not change what the earlier session answers for
    // itself.
    EXPECT_TRUE(first.GetProfile().IsSameObject(profileA));
}

TEST_F(GcwSessionModelTest, TheDatabaseKindIsTheRecordsOwnWhenItNamesOne) {
    const GTable<GAFilter> none;
    const GAStream stream(fDoc, GADict(fDoc, kGADirect), GBuffer("db"), none, kGAIndirect);
    const GAName deleted(fDoc, GBuffer(K::kDeleted), kGADirect);
    struct Case {
        const char* name;
        GAObject profileDB, report;
        int32_t kind;
    };
    // The earlier part holds a version-2 stream, so 2 is the inherited answer. The deleted cases
    // give 0 instead, which shows that a deletion stops the inheritance, while a stream under
    // either key decides the kind even beside a deletion.
    const Case cases[] = {
        {"version 2", GAObject(), stream, 2},
        {"version 1", stream, GAObject(), 1},
        {"deleted version 1", deleted, GAObject(), 0},
        {"deleted version 2", GAObject(), deleted, 0},
        {"both, version 2 a stream", deleted, stream, 2},
        {"neither: inherited", GAObject(), GAObject(), 2},
    };
    GADict earlier = Record();
    earlier.Put(GName(K::kReportDatabase), stream);
    Part first(earlier);
    for (const Case& c : cases) {
        GADict record = Record();
        // An invalid object in the table means that the key is left out of the record, which is
        // not the same as the name that marks a deletion.
        if (c.profileDB.IsValid()) record.Put(GName(K::kProfileDB), c.profileDB);
        if (c.report.IsValid()) record.Put(GName(K::kReportDatabase), c.report);
        Part second(record, &first);
        EXPECT_EQ(second.GetDatabaseKind(), c.kind) << c.name;
    }
    Part alone(Record());
    EXPECT_EQ(alone.GetDatabaseKind(), 0);
}

TEST_F(GcwSessionModelTest, DataStreamsComeFromTheNearestRecordWithTheKey) {
    const GTable<GAFilter> none;
    GADict earlier = Record();
    earlier.Put(GName(K::kSignOffDatabase), GAStream(fDoc, GADict(fDoc, kGADirect), GBuffer("signed off"), none, kGAIndirect));
    Part first(earlier);
    Part second(Record(), &first);
    GBuffer data;
    std::unique_ptr<GInStream> in = second.GetSignOffDatabaseStream();
    ASSERT_TRUE(in);
    // Asking for 100 bytes is more than the stream holds; the buffer's length afterwards is the 10
    // bytes of "signed off", found in first because second's record lacks the key.
    in->Read(data, 100);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.Data()), static_cast<size_t>(data.Length())), "signed off");
    EXPECT_EQ(second.FindDataSession(), &first);
    // A record with the deletion name has the key, so it counts as the nearest data session. Its
    // stream exists but gives no bytes, and the 10 bytes in first are not reached.
    GADict dropped = Record();
    dropped.Put(GName(K::kSignOffDatabase), GAName(fDoc, GBuffer(K::kDeleted), kGADirect));
    Part third(dropped, &second);
    in = third.GetSignOffDatabaseStream();
    ASSERT_TRUE(in);
    EXPECT_LE(in->Read(data, 100), 0);
    EXPECT_EQ(third.FindDataSession(), &third);
}

TEST_F(GcwSessionModelTest, AnUnknownSessionVerifiesTheHistoryOncePerSessionList) {
    gcwtest::TestHost host;
    GcwSessionUnknown session(&host, GString("Non-Certified session"), 1000, 2);
    // The callback stands in for the verification and marks the session corrupt. It has to be set
    // before the first GetState, whose answer of 3 depends on it.
    host.OnVerify([&] { session.SetCorrupt(); });
    EXPECT_EQ(host.Verifications(), 0);
    EXPECT_EQ(session.GetState(), 3);
    // The second question and IsInWorkflow use the result already obtained, so the count stays at
    // 1 after three calls.
    EXPECT_EQ(session.GetState(), 3);
    EXPECT_FALSE(session.IsInWorkflow());
    EXPECT_EQ(host.Verifications(), 1);
    // Rebuilding starts a new session list, which makes the next GetState ask for the verification
    // again and brings the count to 2.
    host.Rebuild();
    session.GetState();
    EXPECT_EQ(host.Verifications(), 2);
    GString title;
    EXPECT_TRUE(session.GetTitle(title));
    EXPECT_EQ(U8(title), "Non-Certified session");
    EXPECT_FALSE(session.GetUserName(title));
    EXPECT_TRUE(session.IsKindOf(GcwSession::UnknownSessionKind()));
    EXPECT_FALSE(session.IsKindOf(GcwSession::HistorySessionKind()));
    EXPECT_EQ(session.GetRevisionEnd(), 1000);
}

}  // namespace gcwsessionmodeltest
