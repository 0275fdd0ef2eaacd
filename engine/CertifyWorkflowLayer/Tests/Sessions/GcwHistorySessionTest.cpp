// Stored format-1 sessions: the states a record gives, the stamp as stored
// or as written into the file after the save (also in earlier copies of
// the stream), job information inherited past a broken record, and records
// that cannot be read at all, which end in the corrupt state and leave no
// temporary file behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GFileSystem.h"
#include "GName.h"
#include "GOLexerTestSupport.h"
#include "GcwHistoryFormat1.h"
#include "GcwStrings.h"
#include "GcwHistoryKeys.h"
#include "GcwHistorySession.h"
#include "GcwHistoryValues.h"
#include "GcwSessionDocument.h"
#include "GcwSessionTestSupport.h"
#include "GcwTestSupport.h"
#include "OvTestSupport.h"
#include "VP2Root.h"
#include "VP2Session.h"

namespace gcwhistorysessiontest {

namespace K = GcwHistoryKeys;
namespace V = GcwHistoryValues;
using gcwtest::U8;

// The length is passed explicitly, so zero bytes inside a stamp or a PDF survive the copy into the
// string.
std::string Str(const GBuffer& b) { return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length())); }

// A hand-made file: revision 0 with the catalog, its history and session
// stream 4, then optional incremental updates, each a new copy of stream 4
// right after the revision before it. `copyOffsetInFirst`, when set, makes
// revision 0's cross-reference point at the first update's copy.
std::string StampFile(const std::vector<std::string>& stamps, bool copyOffsetInFirst = false) {
    // The stamp is given as hexadecimal digits and lands between angle brackets, so 32 digits make
    // a 16-byte string. The /Length of 4 must match the word "data".
    auto streamBody = [](const std::string& stamp) {
        return "<< /Length 4 /Version 1.0 /Stamp <" + stamp + "> >>\nstream\ndata\nendstream";
    };
    // Position i becomes object i + 1, so the stream in the last place is object 4, the one that
    // /Sessions names, and its offset is offsets[3].
    const std::vector<std::string> bodies = {
        "<< /Type /Catalog /Pages 2 0 R /ZQRN:Palvenne << /VarnetWF << /Sessions [4 0 R] >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>",
        streamBody(stamps[0])};
    // Builds revision 0 and returns it with the position of its cross-reference table, which the
    // first update needs for its /Prev. A negative `forced` keeps the true offsets.
    auto first = [&](long long forced) {
        std::string file = "%PDF-1.7\n";
        std::vector<long long> offsets;
        for (size_t i = 0; i < bodies.size(); ++i) {
            // Taken before the object is appended, so the offset points at the "1 0 obj" header
            // and not behind the object.
            offsets.push_back(static_cast<long long>(file.size()));
            file += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
        }
        // Only the table entry changes. Revision 0's own copy of object 4 stays in the file, but
        // its table no longer leads there.
        if (forced >= 0) offsets[3] = forced;
        const size_t xref = file.size();
        file += "xref\n0 5\n0000000000 65535 f \n";
        char line[32];
        for (long long o : offsets) {
            // A cross-reference entry has a fixed width of 20 bytes: ten digits, a space, five
            // digits, a space, the letter, a space and the line feed. The buffer of 32 leaves room
            // for the terminating zero.
            std::snprintf(line, sizeof line, "%010lld 00000 n \n", o);
            file += line;
        }
        file += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return std::make_pair(file, xref);
    };
    auto base = first(-1);
    // The first pass only measures. The first update is appended right behind revision 0 and
    // starts with its copy of object 4, so the size of revision 0 is that copy's offset. The
    // second pass can use it because offsets are always ten digits wide and the size stays the
    // same.
    if (copyOffsetInFirst) base = first(static_cast<long long>(base.first.size()));
    std::string file = base.first;
    size_t previous = base.second;
    // Revision 0 already holds stamps[0]. With a single stamp the loop does not run and the file
    // has no update.
    for (size_t i = 1; i < stamps.size(); ++i) {
        const size_t object = file.size();
        file += "4 0 obj\n" + streamBody(stamps[i]) + "\nendobj\n";
        const size_t xref = file.size();
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", object);
        // The table lists object 4 alone ("4 1"). Objects 1 to 3 are still found through /Prev,
        // which leads to the table of the revision before.
        file += "xref\n0 1\n0000000000 65535 f \n4 1\n" + std::string(line) + "trailer\n<< /Size 5 /Root 1 0 R /Prev " +
                std::to_string(previous) + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        // The next update has to link to this table. If it kept the old value, the chain would
        // skip this revision and its copy of the stamp.
        previous = xref;
    }
    return file;
}

// Both stamps are written as the 32 digits that StampFile puts into the file. Append, in contrast,
// takes its stamp as 16 raw bytes.
const std::string kZero(32, '0');
const std::string kFirst = "0102030405060708090a0b0c0d0e0f10";

class GcwHistorySessionTest : public golexertest::LexerTest {
protected:
    std::string File(const std::string& name) const { return fScratch.File(name); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string path = File(name);
        // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
        // closed before the path is returned and a document opens it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Appends a stream to fDoc's "Sessions": its dictionary holds the
    // version (unless `version` is null; a name when `versionAsName`) and
    // the stamp, its data the bytes.
    void Append(const std::string& data, const char* version = "1.0", bool versionAsName = false,
                const std::string& stamp = std::string(16, '\0')) {
        const GADict history = GcwHistoryFormat1::GetOrCreateHistory(fDoc);
        GAArray sessions;
        // The first call creates the array and later calls add to it. The order of the Append
        // calls in a test is therefore the index by which its sessions are addressed.
        if (!V::GetArray(history, K::kSessions, sessions)) {
            sessions = GAArray(fDoc, kGAIndirect);
            history.Put(GName(K::kSessions), sessions);
        }
        GADict dict(fDoc, kGADirect);
        if (version && versionAsName) dict.Put(GName(K::kVersion), GAName(fDoc, GBuffer(version), kGADirect));
        // As a number the version is 1.0 whatever text was passed. The text itself is used only
        // for the name.
        if (version && !versionAsName) dict.Put(GName(K::kVersion), GANumber(fDoc, 1.0, kGADirect));
        // Sixteen bytes are read whatever the string's length, so a caller's stamp must have at
        // least that many.
        dict.Put(GName(K::kStamp), GAString(fDoc, GBuffer(stamp.data(), 16), kGADirect));
        const GTable<GAFilter> none;
        // The length comes from the string, so empty data and data with zero bytes can be stored
        // too. The empty filter table leaves them unencoded.
        sessions.Append(GAStream(fDoc, dict, GBuffer(data.data(), static_cast<int32_t>(data.size())), none, kGAIndirect));
    }
    // The bytes of a session document whose record the function fills.
    std::string SessionData(const std::function<void(const GADoc&, const GADict&)>& fill) {
        // The file exists only while this object lives, so one fixed name serves every call. The
        // data must be copied out before the function returns.
        GcwSessionDocument session(GPathName(File("ActSes_test.pdf").c_str()));
        const GADoc& doc = session.GetDocument();
        GADict catalog;
        doc.GetCatalog(catalog);
        const GADict record(doc, kGAIndirect);
        record.Put(GName(K::kVersion), GANumber(doc, 1.0, kGADirect));
        fill(doc, record);
        catalog.Put(GName(K::kHistory), record);
        GBuffer data;
        // Saving also adds a stream to fDoc, but not to its "Sessions". The session enters that
        // array only when a test passes the returned bytes to Append.
        session.SaveAsStream(fDoc, GAObject()).GetData(data);
        return Str(data);
    }
    std::string Record(int32_t docState) {
        return SessionData([&](const GADoc& doc, const GADict& record) {
            record.Put(GName(K::kDocState), GANumber(doc, docState, kGADirect));
            record.Put(GName(K::kComment), GAString(doc, GString("stored"), kGADirect));
            // The space after \xE9 ends the hexadecimal escape. The single byte E9 is not valid
            // UTF-8 in this place; the first test expects it back as the letter é, which is C3 A9
            // in UTF-8.
            record.Put(GName(K::kSessionEnv), GAName(doc, GBuffer("Writer \xE9 2.0"), kGADirect));
        });
    }
    ovtest::ScratchDir fScratch;
};

TEST_F(GcwHistorySessionTest, TheStateFollowsTheRecordAndTheVerification) {
    gcwtest::TestHost host(fDoc);
    // The order fixes the indices used below: 0 has state 4, 1 a version stored as a name, 2 no
    // version, 3 no state, 4 a state stored as text, and 5 state 2.
    Append(Record(4));
    Append(Record(3), "1.0", true);
    Append(Record(3), nullptr);
    Append(SessionData([](const GADoc& doc, const GADict& record) {
        record.Put(GName(K::kComment), GAString(doc, GString("no state"), kGADirect));
    }));
    Append(SessionData([](const GADoc& doc, const GADict& record) {
        record.Put(GName(K::kDocState), GAString(doc, GString("3"), kGADirect));
    }));
    Append(Record(2));
    GcwHistorySessionCertify1 four(&host, new GcwCachedHistorySessionCertify1(&host, 0), nullptr);
    EXPECT_EQ(four.GetRecordedState(), 4);
    GString env;
    four.GetSessionEnv(env);
    EXPECT_EQ(U8(env), "Writer \xC3\xA9 2.0");
    GString comment;
    four.GetComment(comment);
    EXPECT_EQ(U8(comment), "stored");
    EXPECT_EQ(four.GetDocState(), 4);
    // One verification has run after all the calls so far. SetVerified(false) then replaces its
    // outcome, and the recorded state 4 is reported as 5.
    EXPECT_EQ(host.Verifications(), 1);
    four.SetVerified(false);
    EXPECT_EQ(four.GetDocState(), 5);
    {
        // A readable record keeps its file for the part's life.
        GPathName made;
        {
            GcwHistorySessionCertify1 part(&host, new GcwCachedHistorySessionCertify1(&host, 0), nullptr);
            // The path is copied, because it is needed after the part has gone.
            made = part.GetTemporaryPath();
            EXPECT_TRUE(GFileSystem::FileExistsNoThrow(made));
            EXPECT_NE(U8(made.GetString()).find("HistSes_"), std::string::npos);
        }
        EXPECT_FALSE(GFileSystem::FileExistsNoThrow(made));
    }
    // The version of the stream as a name, or none: corrupt even with a
    // complete record; a record without a state, or of another type.
    for (int32_t index = 1; index <= 4; ++index) {
        GcwHistorySessionCertify1 part(&host, new GcwCachedHistorySessionCertify1(&host, index), nullptr);
        EXPECT_EQ(part.GetRecordedState(), 5) << index;
    }
    // The composite's state from its parts.
    struct Case {
        int32_t index;
        bool intact;
        int32_t state;
    };
    // Recorded state 4 gives the composite 2 and recorded state 2 gives 1, as long as the part is
    // intact. The same record with a failed verification gives 3. Index 1 could not be read, so it
    // gives 3 even though it is set as verified.
    for (const Case c : {Case{0, true, 2}, Case{5, true, 1}, Case{5, false, 3}, Case{1, true, 3}}) {
        GcwHistorySessionCertify1* part =
            new GcwHistorySessionCertify1(&host, new GcwCachedHistorySessionCertify1(&host, c.index), nullptr);
        part->SetVerified(c.intact);
        // The part comes from new and is passed with true. The test on stretches edited outside
        // the workflow passes a part on the stack with false, and such a part must not be deleted
        // by the session.
        GcwHistorySession session(part, true, nullptr, false, 0);
        EXPECT_EQ(session.GetState(), c.state) << c.index;
        EXPECT_TRUE(session.IsKindOf(GcwSession::HistorySessionKind()));
    }
    // With neither part there is still a state, 2, but no stamp and a stamp length of -1. The 7
    // passed last comes back as the revision's end.
    GcwHistorySession empty(nullptr, false, nullptr, false, 7);
    EXPECT_EQ(empty.GetState(), 2);
    GBuffer stamp;
    EXPECT_FALSE(empty.GetStamp(stamp));
    EXPECT_EQ(empty.GetStampLength(), -1);
    EXPECT_EQ(empty.GetRevisionEnd(), 7);
}

TEST_F(GcwHistorySessionTest, NothingEscapesTheConstructionAndNoTemporaryFileStays) {
    gcwtest::TestHost host(fDoc);
    // The order again gives the indices: 0 is text, 1 is empty, 2 has values of the wrong types, 3
    // is a stream that does not decode, 4 is a number, and 5 lies past the end.
    Append("this is no PDF");
    Append(std::string());
    Append(SessionData([](const GADoc& doc, const GADict& record) {
        record.Put(GName(K::kDocState), GANumber(doc, 1, kGADirect));
        record.Put(GName(K::kComment), GANumber(doc, 7, kGADirect));
        record.Put(GName(K::kStartTime), GANumber(doc, 7, kGADirect));
        record.Put(GName(K::kUserID), GANumber(doc, 7, kGADirect));
        record.Put(GName(K::kJobInfo), GANumber(doc, 7, kGADirect));
        record.Put(GName(K::kEditLog), GANumber(doc, 7, kGADirect));
    }));
    {
        // A stream whose Flate data does not decode.
        const GADict history = GcwHistoryFormat1::GetOrCreateHistory(fDoc);
        GAArray sessions;
        // The array is sure to exist, because the Append calls above have created it. This block
        // has to come after them.
        V::GetArray(history, K::kSessions, sessions);
        GAStream broken = Encoded("not flate at all");
        GADict dict;
        broken.GetDict(dict);
        // The version is correct, so the undecodable data are all that is wrong with this stream.
        // Without it the session would count as corrupt for lack of a version, and the data would
        // not matter.
        dict.Put(GName(K::kVersion), GANumber(fDoc, 1.0, kGADirect));
        sessions.Append(broken);
        // Not a stream at all, and an index past the end.
        sessions.Append(GANumber(fDoc, 3, kGADirect));
    }
    for (int32_t index = 0; index <= 5; ++index) {
        GcwHistorySessionCertify1 part(&host, new GcwCachedHistorySessionCertify1(&host, index), nullptr);
        if (index == 2) {
            // Values of the wrong types count as absent.
            EXPECT_EQ(part.GetRecordedState(), 1);
            // The text is filled beforehand to show that GetComment empties its argument when the
            // record has no usable comment.
            GString comment("x");
            part.GetComment(comment);
            EXPECT_TRUE(comment.IsEmpty());
            GDate start;
            EXPECT_FALSE(part.GetStartTime(start));
            EXPECT_EQ(part.GetJobInfo(), nullptr);
            // Unlike the job information, which is null when absent, the edit log is an object
            // even then, with no records in it.
            ASSERT_TRUE(part.GetEditLog());
            EXPECT_EQ(part.GetEditLog()->GetRecordCount(), 0);
            GcwUserInfo user;
            part.GetUserInfo(user);
            EXPECT_TRUE(GcwSession::IsEmptyUser(user));
            continue;
        }
        EXPECT_EQ(part.GetRecordedState(), 5) << index;
        // A stream that was there had its data written to a file, which
        // is gone already.
        const GPathName& made = part.GetTemporaryPath();
        // Indices 4 and 5 have no stream, so no file was made and the path is empty. Indices 0, 1
        // and 3 keep the name of a file that has been deleted.
        EXPECT_EQ(made.GetString().IsEmpty(), index >= 4) << index;
        if (!made.GetString().IsEmpty()) {
            EXPECT_FALSE(GFileSystem::FileExistsNoThrow(made)) << index;
        }
    }
}

TEST_F(GcwHistorySessionTest, JobInformationWithoutAFaxIsThePreviousSessions) {
    gcwtest::TestHost host(fDoc);
    // With a fax each key gets the text "first". Without one each key but "Fax" gets "second", so
    // the record is complete except for the entry that decides.
    auto withJob = [&](bool fax) {
        return SessionData([&](const GADoc& doc, const GADict& record) {
            record.Put(GName(K::kDocState), GANumber(doc, 1, kGADirect));
            GADict job(doc, kGADirect);
            for (int i = 0; i < K::kJobInfoKeyCount; ++i)
                if (fax || std::string(K::kJobInfoKeys[i]) != "Fax")
                    job.Put(GName(K::kJobInfoKeys[i]), GAString(doc, GString(fax ? "first" : "second"), kGADirect));
            record.Put(GName(K::kJobInfo), job);
        });
    };
    Append(withJob(true));
    Append(withJob(false));
    GcwHistorySessionCertify1 first(&host, new GcwCachedHistorySessionCertify1(&host, 0), nullptr);
    // The second session is given the first as its predecessor. The job information it returns is
    // the first one's own object, as the pointer comparison shows, so the first must outlive its
    // use.
    GcwHistorySessionCertify1 second(&host, new GcwCachedHistorySessionCertify1(&host, 1), &first);
    const GcwContactInfo* job = second.GetJobInfo();
    ASSERT_TRUE(job);
    EXPECT_EQ(job, first.GetJobInfo());
    EXPECT_EQ(U8(job->name), "first");
    GcwHistorySessionCertify1 alone(&host, new GcwCachedHistorySessionCertify1(&host, 1), nullptr);
    // Without a predecessor the result is null. The "second" values that the record does have are
    // not returned on their own.
    EXPECT_EQ(alone.GetJobInfo(), nullptr);
}

TEST_F(GcwHistorySessionTest, AStoredStampThatIsNotZeroIsUsedAsStored) {
    // The document has no file: reading it would fail.
    gcwtest::TestHost host(fDoc);
    const std::string stamp = "0123456789abcdef";
    Append(Record(1), "1.0", false, stamp);
    GcwHistorySessionCertify1 part(&host, new GcwCachedHistorySessionCertify1(&host, 0), nullptr);
    GBuffer out;
    ASSERT_TRUE(part.GetStamp(out));
    EXPECT_EQ(Str(out), stamp);
    // The number is made of the stamp's last four bytes, highest first: "cdef" is 63 64 65 66,
    // which gives 0x63646566.
    EXPECT_EQ(part.GetStampLength(), 0x63646566u);
}

TEST_F(GcwHistorySessionTest, AZeroStampIsTakenFromTheFileAndThenFromEarlierCopies) {
    struct Case {
        const char* name;
        std::vector<std::string> stamps;
        bool loop;
        bool found;
    };
    // The stamps are listed from the oldest copy to the newest. For {kFirst, kZero} the newest
    // copy is zero, and /Prev leads to revision 0, which has the stamp. In the last case revision
    // 0's table points at the update's copy again, so the search meets the same zero stamp twice
    // and has to end without a result.
    const Case cases[] = {
        {"in the newest copy", {kZero, kFirst}, false, true},
        {"in the copy before", {kFirst, kZero}, false, true},
        {"two copies back", {kFirst, kZero, kZero}, false, true},
        {"nowhere", {kZero, kZero}, false, false},
        {"a single zero copy", {kZero}, false, false},
        {"revisions that lead round", {kZero, kZero}, true, false},
    };
    for (const Case& c : cases) {
        // Each round writes to the same name, which is why the document is closed at the end of
        // the round.
        const std::string path = Write("stamps.pdf", StampFile(c.stamps, c.loop));
        GADoc doc{GPathName(path.c_str())};
        gcwtest::TestHost host(doc);
        GcwHistorySessionCertify1 part(&host, new GcwCachedHistorySessionCertify1(&host, 0), nullptr);
        GBuffer out;
        EXPECT_EQ(part.GetStamp(out), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(ovtest::HexText(Str(out)), kFirst) << c.name;
        }
        doc.Close();
    }
}

}  // namespace gcwhistorysessiontest

namespace gcwhistorysessiontest {

TEST_F(GcwHistorySessionTest, AStretchEditedOutsideTheWorkflowGetsAVersion2SessionOfItsOwn) {
    GcwRegisterStrings();
    gcwtest::TestHost host(fDoc);
    Append(SessionData([](const GADoc& doc, const GADict& record) {
        record.Put(GName(K::kDocState), GANumber(doc, 4, kGADirect));
        record.Put(GName(K::kComment), GAString(doc, GString("written afterwards"), kGADirect));
        // The start is the only time put into the record, so the end time can serve below as one
        // the record does not know.
        V::PutDate(doc, record, K::kStartTime, GDate(1, 2, 2023, 3, 4, 5, true));
        GcwUserInfo user;
        user.userName = GString("Cleo");
        record.Put(GName(K::kUserID), user.WriteUserInfo(doc, true));
    }));
    GcwHistorySessionCertify1 part(&host, new GcwCachedHistorySessionCertify1(&host, 0), nullptr);
    VP2::Root root;
    // Each constructor adds its session to the root: two are there afterwards and none is active.
    // The first takes its texts from the part, while the second has none and must use defaults.
    GcwHistorySessionCertify2 described(fDoc, root, 1234, &part);
    GcwHistorySessionCertify2 bare(fDoc, root, 5678, nullptr);
    EXPECT_EQ(described.GetVerification(), 1);
    ASSERT_EQ(root.Sessions().size(), 2u);
    EXPECT_FALSE(root.ActiveSession());
    GString text;
    described.GetComment(text);
    EXPECT_EQ(U8(text), "written afterwards");
    bare.GetComment(text);
    EXPECT_EQ(U8(text), "Edited outside the Varnet workflow");
    EXPECT_EQ(described.GetSession()->GetStartByte(), 1234);
    EXPECT_EQ(bare.GetSession()->GetStartByte(), 5678);
    GDate date;
    EXPECT_TRUE(described.GetStartTime(date));
    EXPECT_EQ(date.Year(), 2023);
    EXPECT_EQ(date.Second(), 5);
    // Times the record does not know stay unset.
    EXPECT_FALSE(described.GetEndTime(date));
    EXPECT_FALSE(bare.GetStartTime(date));
    EXPECT_FALSE(bare.GetEndTime(date));
    GcwUserInfo user;
    described.GetUserInfo(user);
    EXPECT_EQ(U8(user.userName), "Cleo");
    // The same user again changes nothing; another one becomes the root's.
    const VP2::UserPtr cleo = root.GetUser();
    ASSERT_TRUE(cleo);
    // These are the details just read from the session, so the root keeps the very same user
    // object. One differing field, here the fax, is enough for a new object, which takes over the
    // name as well.
    described.SetUserFromPreferences(user, root);
    EXPECT_EQ(root.GetUser(), cleo);
    user.fax = GString("12345");
    described.SetUserFromPreferences(user, root);
    ASSERT_TRUE(root.GetUser());
    EXPECT_NE(root.GetUser(), cleo);
    EXPECT_EQ(root.GetUser()->fax, "12345");
    EXPECT_EQ(root.GetUser()->name, "Cleo");
    // The argument still holds Cleo's details from above, so this also shows that GetUserInfo
    // clears what the session does not have.
    bare.GetUserInfo(user);
    EXPECT_TRUE(GcwSession::IsEmptyUser(user));
    // Zones and change description are the same for both sessions, whether or not a part described
    // them.
    for (VP2::Session* session : root.Sessions()) {
        EXPECT_EQ(session->GetZones(), VP2::Zones{"/All"});
        ASSERT_EQ(session->ChangeDescriptions().size(), 1u);
        EXPECT_EQ(session->ChangeDescriptions()[0].GetDefaultText(), "Unknown edits done outside the Varnet workflow");
    }
    described.MarkCorrupt();
    EXPECT_EQ(described.GetVerification(), 2);
    // The composite of a record written afterwards and such a part.
    part.SetVerified(true);
    // The part is intact with recorded state 4, so the 3 comes from the version 2 part marked
    // corrupt just before. With `bare`, which was not marked, the same part gives 2.
    GcwHistorySession session(&part, false, &described, false, 0);
    EXPECT_EQ(session.GetState(), 3);
    GcwHistorySession outside(&part, false, &bare, false, 0);
    EXPECT_EQ(outside.GetState(), 2);
}

TEST_F(GcwHistorySessionTest, ThePreflightStatusOfASessionInTheWorkflow) {
    gcwtest::TestHost host(fDoc);
    for (int32_t state : {1, 2, 3, 4}) Append(Record(state));
    // Recorded states 1, 2 and 3 give the results 0, 2 and 1. State 4 gives no status at all, so
    // there is no fourth entry.
    const int32_t results[] = {0, 2, 1};
    for (int32_t index = 0; index < 4; ++index) {
        GcwHistorySessionCertify1* part =
            new GcwHistorySessionCertify1(&host, new GcwCachedHistorySessionCertify1(&host, index), nullptr);
        part->SetVerified(true);
        GcwHistorySession session(part, true, nullptr, false, 0);
        // The three outputs start with values that are not expected back, so the checks below fail
        // if the call leaves one untouched.
        GString profile("x");
        bool own = true;
        int32_t result = -1;
        const bool known = GetSessionVudurudizStatus(session, profile, own, result);
        EXPECT_EQ(known, index < 3) << index;
        if (!known) continue;
        EXPECT_EQ(result, results[index]) << index;
        EXPECT_FALSE(own);
        EXPECT_TRUE(profile.IsEmpty());
    }
    GcwSessionUnknown unknown(&host, GString("Original document"), 0, 0);
    GString profile;
    bool own = false;
    int32_t result = 0;
    EXPECT_FALSE(GetSessionVudurudizStatus(unknown, profile, own, result));
}

TEST_F(GcwHistorySessionTest, AStreamsDigestIsMD4OfItsDecodedData) {
    GBuffer digest;
    // An object that is no stream makes the call return false, and the digest stays empty.
    EXPECT_FALSE(GcwSessionCertify2::DigestStream(GAObject(), digest));
    EXPECT_TRUE(digest.IsEmpty());
    // The stream stores "abc" compressed. The digest matches that of the plain text, so it is
    // taken over the decoded data and not over the stored bytes.
    ASSERT_TRUE(GcwSessionCertify2::DigestStream(Flate("abc"), digest));
    // RFC 1320's test value for "abc".
    EXPECT_EQ(ovtest::HexText(Str(digest)), "a448017aaf21d8525fc10ae87aa6729d");
}

}  // namespace gcwhistorysessiontest
