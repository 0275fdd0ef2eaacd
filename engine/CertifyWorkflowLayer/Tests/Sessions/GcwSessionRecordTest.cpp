// Session records written in the dictionary form and read back: the
// record of the session in progress, records written afterwards, removed
// signatures, the stamp written after the save (beside openssl's MD4 and
// qpdf), and the stored session's reading, stamp and states.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocDigSignatureMessage.h"
#include "GADocSaveParams.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GMD4Digest.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GOLexerTestSupport.h"
#include "GONativeDigitalSignatureSupportImp.h"
#include "GcwActiveSessionCertify1.h"
#include "GcwEditLog.h"
#include "GcwHistoryCheckSumVerifier.h"
#include "GcwHistoryFormat1.h"
#include "GcwHistoryKeys.h"
#include "GcwHistorySession.h"
#include "GcwHistoryValues.h"
#include "GcwSessionDocument.h"
#include "GcwSessionTestSupport.h"
#include "GcwTemporaryFile.h"
#include "GOInteractiveFormManager.h"
#include "GcwTestSupport.h"
#include "GmProfile.h"
#include "GmProfileFile.h"
#include "OvTestSupport.h"

namespace gcwsessionrecordtest {

namespace K = GcwHistoryKeys;
namespace V = GcwHistoryValues;
using gcwtest::U8;

// The length is passed along because stamps are raw bytes and may contain zeros, at which a plain
// C string would end.
std::string Str(const GBuffer& b) { return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length())); }

// The stream is a temporary, so it is flushed and closed at the end of the statement and the next
// reader finds the whole file. An existing file is replaced.
void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Md4(const std::string& bytes) {
    GMD4Digest digest;
    digest.Update(bytes.data(), bytes.size());
    uint8_t out[16];
    digest.Final(out);
    return std::string(reinterpret_cast<const char*>(out), 16);
}

bool HasKey(const GADict& dict, const char* key) {
    // A null value counts as an absent key, as PDF treats the two alike.
    const GAObject value = V::Get(dict, key);
    return value.IsValid() && value.GetType() != kGANull;
}

// The record dictionary a record stream's data holds.
GADict RecordOf(const GAStream& stream, const std::string& scratchFile) {
    // The data of a record stream is itself a PDF document. It goes to a scratch file so that it
    // can be opened as one and searched for its session record.
    GBuffer data;
    stream.GetData(data);
    WriteFile(scratchFile, Str(data));
    GADoc doc{GPathName(scratchFile.c_str())};
    GADict record;
    GcwHistoryFormat1::FindSessionRecord(doc, record);
    return record;
}

GAArray SessionsOf(const GADoc& doc) {
    const GADict history = GcwHistoryFormat1::GetOrCreateHistory(doc);
    GAArray sessions;
    if (!V::GetArray(history, K::kSessions, sessions)) {
        // A missing array is created and put into the history at once, so what callers append to
        // the result becomes part of the document. An existing array is returned as it stands.
        sessions = GAArray(doc, kGAIndirect);
        history.Put(GName(K::kSessions), sessions);
    }
    return sessions;
}

GAObject FlateName(const GADoc& doc) { return GAName(doc, GBuffer("FlateDecode"), kGADirect); }

// Files "HistSes_..." or "CertProf_..." in the engine's temporary folder.
std::vector<std::string> TemporaryFiles(const char* prefix) {
    GPathName folder;
    GFileSystem::GetTemporaryFolder(folder);
    std::vector<std::string> out;
    const std::string dir = U8(folder.GetString());
    // A folder that cannot be opened gives an empty list. The prefix has to match at the very
    // start of the name, since the search is limited to position 0.
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name).rfind(prefix, 0) == 0) out.push_back(e->d_name);
        closedir(d);
    }
    // Callers look names up with a binary search, which needs the list sorted.
    std::sort(out.begin(), out.end());
    return out;
}

class GcwSessionRecordTest : public golexertest::LexerTest {
protected:
    std::string File(const std::string& name) const { return fScratch.File(name); }
    std::string Copy(const std::string& corpusName) {
        // The tests save and stamp in place, so they work on a scratch copy and leave the corpus
        // file unchanged.
        const std::string bytes = ovtest::ReadFileBytes(ovtest::CorpusDir() + "/" + corpusName);
        const std::string path = File(corpusName);
        WriteFile(path, bytes);
        return path;
    }
    ovtest::ScratchDir fScratch;
};

TEST_F(GcwSessionRecordTest, ASessionAfterAPreflightedOneInheritsItsStateAndKeepsTheVersion1Database) {
    gcwtest::TestHost host(fDoc);
    // States 2 and 3 pass on to the next session, while 4 and 1 both lead to 1. With 3 before, the
    // new part starts at 3; with 4 before, it starts at 1.
    for (const int32_t before : {3, 2, 4, 1}) {
        GcwActiveSessionCertify1 previous(&host, nullptr);
        previous.SetDocState(before);
        GcwActiveSessionCertify1 part(&host, &previous);
        const int32_t expected = before == 2 || before == 3 ? before : 1;
        EXPECT_EQ(part.GetDocState(), expected) << before;
        // An empty stream stands for a dropped version-1 database. The record mentions it when the
        // part is in state 2 or 3; in state 1 the key is left out.
        part.SetProfileDB(GcwSessionCertify1::EmptyStream());
        const GAStream stream = part.WriteRecord(GAObject());
        const GADict record = RecordOf(stream, File("record.pdf"));
        EXPECT_EQ(HasKey(record, K::kProfileDB), expected != 1) << before;
        EXPECT_TRUE(HasKey(record, K::kStartTime)) << before;
        EXPECT_TRUE(HasKey(record, K::kEndTime)) << before;
        EXPECT_TRUE(HasKey(record, K::kUserID)) << before;
        EXPECT_TRUE(HasKey(record, K::kSessionEnv)) << before;
        int32_t state = 0;
        EXPECT_TRUE(V::GetInteger(record, K::kDocState, state));
        EXPECT_EQ(state, expected);
    }
}

TEST_F(GcwSessionRecordTest, ARecordWrittenAfterwardsCarriesOnlyItsCommentStateAndTheChecksumUpToItsSpan) {
    const std::string path = Copy("asciihexdecode.pdf");
    GADoc doc{GPathName(path.c_str())};
    gcwtest::TestHost host(doc);
    const std::string bytes = ovtest::ReadFileBytes(path);
    // The span ends 100 bytes before the end of the file, so a checksum taken over the whole file
    // by mistake would not match the expected one.
    const int64_t span = static_cast<int64_t>(bytes.size()) - 100;
    GcwSessionUnknown outside(&host, GString("Non-Certified session"), span, 2);
    // The record's dictionary held a version-1 database: it goes.
    const GAStream stream =
        GcwActiveSessionCertify1::WriteRecordAfterwards(&host, outside, GString("outside"), span, GAObject());
    ASSERT_TRUE(stream.IsValid());
    const GADict record = RecordOf(stream, File("afterwards.pdf"));
    for (const char* key : {K::kSessionEnv, K::kApplications, K::kEditLog, K::kUserID, K::kJobInfo, K::kProfileDB,
                            K::kStartTime, K::kEndTime})
        EXPECT_FALSE(HasKey(record, key)) << key;
    int32_t state = 0;
    EXPECT_TRUE(V::GetInteger(record, K::kDocState, state));
    EXPECT_EQ(state, 4);
    GString comment;
    EXPECT_TRUE(V::GetText(record, K::kComment, comment));
    EXPECT_EQ(U8(comment), "outside");
    GADict dict;
    stream.GetDict(dict);
    GBuffer stamp;
    ASSERT_TRUE(V::GetBytes(dict, K::kStamp, stamp));
    // The stamp is 16 bytes: the first 12 of the MD4 over the bytes before the span's end, then
    // the span in four bytes, highest first. A span of 1024 would end the stamp with 00 00 04 00.
    std::string expected = Md4(bytes.substr(0, static_cast<size_t>(span))).substr(0, 12);
    for (int i = 0; i < 4; ++i) expected.push_back(static_cast<char>((span >> (24 - 8 * i)) & 0xff));
    EXPECT_EQ(ovtest::HexText(Str(stamp)), ovtest::HexText(expected));
    double version = 0;
    EXPECT_TRUE(V::GetNumber(dict, K::kVersion, version));
    EXPECT_EQ(version, 1.0);
    // A dropped database of a record written afterwards is dropped.
    GcwActiveSessionCertify1 part(&host, nullptr, GString("x"), doc, span);
    part.SetProfileDB(GcwSessionCertify1::EmptyStream());
    EXPECT_FALSE(HasKey(RecordOf(part.WriteRecord(GAObject()), File("afterwards2.pdf")), K::kProfileDB));
    doc.Close();
}

TEST_F(GcwSessionRecordTest, RemovedSignaturesAreWrittenLatestFirstAndTakenBackInTheirOrder) {
    gcwtest::TestHost host(fDoc);
    // The part collects signature messages from here on, so it has to exist before the first one
    // is sent below.
    GcwActiveSessionCertify1 part(&host, nullptr);
    typedef GONativeDigitalSignatureSupportImp Sig;
    GADict first(fDoc, kGAIndirect), second(fDoc, kGAIndirect), third(fDoc, kGAIndirect);
    GADict fieldA(fDoc, kGAIndirect), fieldB(fDoc, kGAIndirect);
    fieldA.Put(GName("V"), first);
    fieldB.Put(GName("V"), second);
    // This message carries just the field, and the removed signature is taken from its "V" entry.
    // The next message names the value itself.
    Sig::Send(Sig::kFieldRemovedSignal, fDoc, fieldA);
    Sig::Send(Sig::kWillRemoveValueSignal, fDoc, fieldB, second);
    // Another document's signature, and a message without a value dictionary.
    GADoc other;
    other.Open();
    // The field is one that would count in the part's own document; the document sent with the
    // message is what rules it out.
    Sig::Send(Sig::kFieldRemovedSignal, other, fieldA);
    Sig::Send(Sig::kFieldRemovedSignal, fDoc, GADict(), GADict());
    Sig::Send(Sig::kWillPrepareSignal, fDoc, fieldA);
    // Five messages were sent and two count: those about another document, without a value
    // dictionary or of another kind leave the list as it is.
    ASSERT_EQ(part.GetRemovedSignatures().Count(), 2);
    const GAStream stream = part.WriteRecord(GAObject());
    // Writing the record moves the signatures into the stream's dictionary and empties the list,
    // so a further record would not repeat them.
    EXPECT_EQ(part.GetRemovedSignatures().Count(), 0);
    GADict dict;
    stream.GetDict(dict);
    GAArray changes;
    ASSERT_TRUE(V::GetArray(dict, K::kStampChanges, changes));
    ASSERT_EQ(changes.GetCount(), 2);
    GADict change, ref;
    // The list holds first, then second; the written array turns that round, so index 0 refers to
    // second and index 1 to first.
    ASSERT_TRUE(V::GetDict(changes, 0, change));
    EXPECT_TRUE(V::GetDict(change, K::kSigRef, ref) && ref.IsSameObject(second));
    GBuffer type;
    EXPECT_TRUE(V::GetName(change, K::kType, type));
    EXPECT_EQ(Str(type), "RemovedDigSig");
    ASSERT_TRUE(V::GetDict(changes, 1, change));
    EXPECT_TRUE(V::GetDict(change, K::kSigRef, ref) && ref.IsSameObject(first));
    // Entries of other types are skipped when taken back.
    changes.Append(GANumber(fDoc, 3, kGADirect));
    part.TakeBackRemovedSignatures(stream);
    ASSERT_EQ(part.GetRemovedSignatures().Count(), 2);
    // Taking back reverses the written order. Without that, each round of writing and taking back
    // would flip the sequence; here the record written again starts with second, as before.
    EXPECT_TRUE(part.GetRemovedSignatures()[0].IsSameObject(first));
    EXPECT_TRUE(part.GetRemovedSignatures()[1].IsSameObject(second));
    const GAStream again = part.WriteRecord(GAObject());
    again.GetDict(dict);
    ASSERT_TRUE(V::GetArray(dict, K::kStampChanges, changes));
    ASSERT_TRUE(V::GetDict(changes, 0, change));
    EXPECT_TRUE(V::GetDict(change, K::kSigRef, ref) && ref.IsSameObject(second));
    other.Close();
}

TEST_F(GcwSessionRecordTest, ProfileNoneWritesDeletedAndEndsTheEarlierProfile) {
    gcwtest::TestHost host(fDoc);
    GcwActiveSessionCertify1 part(&host, nullptr);
    EXPECT_FALSE(part.HasCertificationData());
    // Setting no profile succeeds and counts as an entry of this session: the part then has its
    // own profile and certification data, and its record carries the name "Deleted" rather than
    // lacking the key.
    EXPECT_TRUE(part.SetProfile(nullptr));
    EXPECT_TRUE(part.HasOwnProfile());
    EXPECT_TRUE(part.HasCertificationData());
    GADict record;
    part.GetRecordDict(record);
    GBuffer name;
    EXPECT_TRUE(V::GetName(record, K::kNewProfile, name));
    EXPECT_EQ(Str(name), "Deleted");
    // Data that is no profile file gives no profile either.
    std::unique_ptr<GInStream> junk(new GMemoryInStream(new GBuffer("no profile")));
    // Unreadable profile data is not reported as a failure. The call returns true, and the entry
    // in the record is still a name rather than a profile dictionary.
    EXPECT_TRUE(part.SetProfile(std::move(junk)));
    EXPECT_TRUE(V::GetName(record, K::kNewProfile, name));
    // Without a profile in effect the profile stream is empty.
    std::unique_ptr<GInStream> profile = part.GetProfileStream();
    GBuffer data;
    // A caller gets a stream object even without a profile, and learns that there is nothing from
    // the first read, which returns no bytes.
    EXPECT_LE(profile->Read(data, 10), 0);
}


TEST_F(GcwSessionRecordTest, TheProfileStreamReadsAProfileFileThatGoesWithTheStream) {
    // A profile file as the profile tools write it.
    const std::string source = File("source.qvp");
    {
        // The inner scope ends the profile file object before its bytes are read back from the
        // path.
        GmProfileFile file(GPathName(source.c_str()), true);
        ASSERT_TRUE(file.GetProfile());
        file.GetProfile()->SetName(GString("Certified Print"));
        ASSERT_TRUE(file.WriteToFile());
    }
    const std::string bytes = ovtest::ReadFileBytes(source);
    gcwtest::TestHost host(fDoc);
    GcwActiveSessionCertify1 part(&host, nullptr);
    std::unique_ptr<GInStream> data(new GMemoryInStream(new GBuffer(bytes.data(), static_cast<int32_t>(bytes.size()))));
    ASSERT_TRUE(part.SetProfile(std::move(data)));
    GString name;
    EXPECT_TRUE(part.GetProfileName(name));
    EXPECT_EQ(U8(name), "Certified Print");
    // The second part sets no profile. Its name, certification data and stream below all come from
    // the part before it, so the inherited path is tested as well.
    GcwActiveSessionCertify1 next(&host, &part);
    EXPECT_TRUE(next.GetProfileName(name));
    std::vector<std::string> appeared;
    EXPECT_TRUE(next.HasCertificationData());
    {
        // Other processes may use the same folder, so the names are listed before and after the
        // stream is opened, and those that are new are taken as candidates for its file.
        const std::vector<std::string> before = TemporaryFiles("CertProf_");
        std::unique_ptr<GInStream> profile = next.GetProfileStream();
        for (const std::string& name : TemporaryFiles("CertProf_"))
            if (!std::binary_search(before.begin(), before.end(), name)) appeared.push_back(name);
        EXPECT_FALSE(appeared.empty());
        // The data is gathered in pieces of up to 4096 bytes until a read returns nothing, since
        // the profile's size is not known beforehand.
        GBuffer all, piece;
        while (profile->Read(piece, 4096) > 0) all.Append(piece);
        const std::string copy = File("copy.qvp");
        WriteFile(copy, Str(all));
        GmProfileFile file(GPathName(copy.c_str()), false);
        ASSERT_TRUE(file.GetProfile());
        // Reading the name from the copied bytes shows that the stream delivered a complete
        // profile file and not just some data.
        file.GetProfile()->GetName(name);
        EXPECT_EQ(U8(name), "Certified Print");
    }
    // The stream's file went with it (files of other processes aside).
    const std::vector<std::string> after = TemporaryFiles("CertProf_");
    // One vanished candidate is enough. Asking that all be gone would fail whenever another
    // process had created a file of its own in between.
    EXPECT_TRUE(std::any_of(appeared.begin(), appeared.end(), [&](const std::string& name) {
        return !std::binary_search(after.begin(), after.end(), name);
    }));
}

TEST_F(GcwSessionRecordTest, AnOwnedStreamDeletesItsFileWhenItGoes) {
    const GPathName path = GcwTemporaryFile::MakePath("CertProf_XXXXX.qvp");
    ASSERT_FALSE(path.GetString().IsEmpty());
    EXPECT_NE(U8(path.GetString()).find("CertProf_"), std::string::npos);
    WriteFile(U8(path.GetString()), "profile bytes");
    {
        std::unique_ptr<GInStream> in = GcwTemporaryFile::OpenOwnedStream(path);
        // The clone is made before the first read and before the owner goes, so it has the whole
        // data still ahead of it when it is read later.
        std::unique_ptr<GInStream> clone(in->Clone());
        GBuffer data;
        in->Read(data, 100);
        EXPECT_EQ(Str(data), "profile bytes");
        // The owner deletes the file at this point, while the clone is still alive; the path is
        // gone but the data stays readable through the clone.
        in.reset();
        EXPECT_FALSE(GFileSystem::FileExistsNoThrow(path));
        // A clone still reads the data of the open file.
        ASSERT_TRUE(clone);
        clone->Read(data, 100);
        EXPECT_EQ(Str(data), "profile bytes");
    }
    EXPECT_FALSE(GFileSystem::FileExistsNoThrow(path));
}

// Where the newest "/Stamp" value's text begins and how long it is.
void StampText(const std::string& file, size_t& at, size_t& length) {
    // Incremental saves append to the file, so the last occurrence of the key is the newest. The
    // file has to contain one for the positions below to mean anything.
    const size_t key = file.rfind("/Stamp");
    at = file.find('<', key);
    // The length includes both angle brackets: a stamp of 16 bytes is 32 hexadecimal digits and
    // takes 34 characters.
    length = file.find('>', at) - at + 1;
}

// A record saved into a copy of `corpusName` by an incremental update and
// stamped, then read back as a stored session.
struct RoundTrip {
    std::string path;
    GBuffer stamp;
};

class GcwStoredSessionTest : public GcwSessionRecordTest {
protected:
    // Writes the session in progress of `doc` (saved at `path`) as a record
    // with a comment, an edit-log record and job information, appends it,
    // saves in place and stamps it.
    // With `signed` the stamp leaves out the byte range of the form's first
    // field.
    void WriteAndStamp(GADoc& doc, const std::string& path, bool withSignature = false) {
        gcwtest::TestHost host(doc);
        GcwActiveSessionCertify1 part(&host, nullptr);
        part.SetComment(GString("round trip"));
        // A fixed end time, 2 March 2024 at 4:05:06, lets the read-back compare exact values. The
        // day comes first in the arguments.
        part.SetEndTime(GDate(2, 3, 2024, 4, 5, 6, true));
        GcwEditLogRecord change(1201110);
        part.GetEditLog()->AddRecord(1, change);
        GADict record;
        part.GetRecordDict(record);
        // The record lives in a document of its own, so the job information has to be built in
        // that document and not in `doc`.
        const GADoc& sessionDoc = record.GetDoc();
        GADict job(sessionDoc, kGADirect);
        // Each entry's text is its own key, so a value read into the wrong field shows: the fax
        // number must come back as "Fax".
        for (int i = 0; i < K::kJobInfoKeyCount; ++i)
            job.Put(GName(K::kJobInfoKeys[i]), GAString(sessionDoc, GString(K::kJobInfoKeys[i]), kGADirect));
        record.Put(GName(K::kJobInfo), job);
        // The order matters from here on: the record is written, hung into the session list,
        // saved, and stamped last, because the stamp is computed over the bytes of the saved file.
        // StampSavedRecord needs the very stream that was appended.
        GAStream stream = part.WriteRecord(FlateName(doc));
        SessionsOf(doc).Append(stream);
        doc.Save(GADocSaveParams(GADocSaveParams::kIncremental, GPathName(path.c_str()), 0, 0));
        part.StampSavedRecord(stream, withSignature ? FirstField(doc) : GADict());
    }
    static GADict FirstField(const GADoc& doc) {
        // A document without a form, or with an empty list of fields, gives an invalid dictionary,
        // which StampSavedRecord takes as no byte range to leave out.
        GAArray fields;
        GADict field;
        if (GOInteractiveFormManager::GetFieldsArray(doc, fields)) V::GetDict(fields, 0, field);
        return field;
    }

    // Reads session 0 back and checks what was written.
    void CheckReadBack(const std::string& path, const std::string& password = std::string()) {
        GADoc doc(GPathName(path.c_str()), GBuffer(password.c_str()), 0);
        gcwtest::TestHost host(doc);
        GcwHistorySessionCertify1* part =
            new GcwHistorySessionCertify1(&host, new GcwCachedHistorySessionCertify1(&host, 0), nullptr);
        GcwHistorySession session(part, true, nullptr, false, static_cast<int64_t>(ovtest::ReadFileBytes(path).size()));
        // The verification runs on demand when the state is asked for, so the callback has to be
        // in place before GetState. It puts the verifier's result for session 0 into the part.
        host.OnVerify([&] {
            GcwHistoryCheckSumVerifier verifier(doc);
            part->SetVerified(verifier.VerifySession(*part, 0));
        });
        EXPECT_EQ(session.GetState(), 1) << path;
        EXPECT_EQ(part->GetDocState(), 1) << path;
        GString text;
        session.GetComment(text);
        EXPECT_EQ(U8(text), "round trip");
        GDate date;
        EXPECT_TRUE(session.GetStartTime(date));
        EXPECT_TRUE(session.GetEndTime(date));
        EXPECT_EQ(date.Year(), 2024);
        EXPECT_EQ(date.Month(), 3);
        EXPECT_EQ(date.Second(), 6);
        ASSERT_TRUE(session.GetEditLog());
        EXPECT_EQ(session.GetEditLog()->GetRecordCount(), 1);
        const GcwContactInfo* job = part->GetJobInfo();
        ASSERT_TRUE(job);
        EXPECT_EQ(U8(job->fax), "Fax");
        EXPECT_EQ(U8(job->postalCode), "PostalCode");
        GcwUserInfo user;
        session.GetUserInfo(user);
        // The stamp beside openssl's MD4 of the file without its text.
        const std::string file = ovtest::ReadFileBytes(path);
        // A stamp cannot cover its own text, so that text is located here and cut out of the bytes
        // that are hashed for the comparison.
        size_t at = 0, length = 0;
        StampText(file, at, length);
        GBuffer stamp;
        ASSERT_TRUE(session.GetStamp(stamp));
        // The stamp's length is that of the whole file, its own text included, even though the
        // digest leaves that text out.
        EXPECT_EQ(session.GetStampLength(), static_cast<int64_t>(file.size()));
        if (ovtest::HaveTool("openssl")) {
            const std::string input = File("stamp-input.bin");
            WriteFile(input, file.substr(0, at) + file.substr(at + length));
            std::string digest;
            // MD4 is in OpenSSL's legacy provider, which has to be named. Naming a provider stops
            // the default one from loading by itself, so that is named too.
            ovtest::RunToolCapture({"openssl", "dgst", "-md4", "-provider", "legacy", "-provider", "default", input},
                                   digest);
            // The first 24 hexadecimal digits are the 12 digest bytes in the stamp. The last four
            // bytes hold a length and are checked separately.
            EXPECT_NE(digest.find(ovtest::HexText(Str(stamp)).substr(0, 24)), std::string::npos) << digest;
        }
        std::string tail;
        // The file size follows in four bytes, highest first: a file of 74565 bytes, hexadecimal
        // 12345, would give 00 01 23 45.
        for (int i = 0; i < 4; ++i) tail.push_back(static_cast<char>((file.size() >> (24 - 8 * i)) & 0xff));
        EXPECT_EQ(Str(stamp).substr(12), tail);
        // The session stream's data is a PDF of its own.
        if (ovtest::HaveTool("qpdf")) {
            GBuffer data;
            GAStream(part->GetSessionStream()).GetData(data);
            WriteFile(File("session.pdf"), Str(data));
            EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", File("session.pdf")}), 0);
        }
        doc.Close();
    }
};

TEST_F(GcwStoredSessionTest, ARecordSavedIntoCorpusFilesReadsBackWithItsStamp) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    for (const char* name : {"asciihexdecode.pdf", "file_url_link.pdf", "issue11555.pdf", "knockout_inner_backdrop.pdf",
                             "90ms_rksj_h_sample.pdf"}) {
        SCOPED_TRACE(name);
        const std::string path = Copy(name);
        {
            GADoc doc(GPathName(path.c_str()), GBuffer(), 1);
            // An exception is turned into a failure that names the error, so the document is still
            // closed and the checks go on to the remaining files.
            try {
                WriteAndStamp(doc, path);
            } catch (const GException& e) {
                ADD_FAILURE() << e.GetID() << " " << U8(e.GetFullMessageText());
            }
            doc.Close();
        }
        const std::string file = ovtest::ReadFileBytes(path);
        size_t at = 0, length = 0;
        StampText(file, at, length);
        EXPECT_EQ(length, 34u);
        // The record stream's dictionary: its version a number (our writer
        // prints a whole real without its fraction), its length direct.
        const size_t object = file.rfind(" obj", at);
        // The dictionary is the text between the last " obj" before the stamp and the first
        // "stream" after it, which keeps the older objects of the file out of the checks.
        const std::string dict = file.substr(object, file.find("stream", at) - object);
        EXPECT_NE(dict.find("/Version 1 "), std::string::npos) << dict;
        // No reference may occur anywhere in this dictionary, which is how the test knows that the
        // length is written as a direct number.
        EXPECT_EQ(dict.find(" R"), std::string::npos) << dict;
        EXPECT_NE(dict.find("/Length"), std::string::npos) << dict;
        if (ovtest::HaveTool("qpdf")) {
            EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", path}), 0);
        }
        CheckReadBack(path);
    }
}

TEST_F(GcwStoredSessionTest, TheStampOfAnEncryptedCopyTakesTheEncryptedLength) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    struct Case {
        const char* aes;
        size_t length;
    };
    // RC4 keeps the 16 bytes of the stamp, so its text stays at 34 characters. AES adds 16 bytes
    // in front and a full block of padding: 48 bytes, 96 digits and two brackets make 98.
    for (const Case c : {Case{"n", 34}, Case{"y", 98}}) {
        SCOPED_TRACE(c.aes);
        const std::string source = Copy("asciihexdecode.pdf");
        const std::string path = File(std::string("encrypted-") + c.aes + ".pdf");
        // The user password is empty and the owner password is "owner". qpdf refuses the weaker
        // ciphers unless they are allowed explicitly.
        ASSERT_EQ(ovtest::RunTool({"qpdf", "--allow-weak-crypto", "--encrypt", "", "owner", "128", std::string("--use-aes=") + c.aes, "--",
                                   source, path}),
                  0);
        {
            GADoc doc(GPathName(path.c_str()), GBuffer("owner"), 1);
            ASSERT_TRUE(doc.IsEncrypted());
            WriteAndStamp(doc, path);
            doc.Close();
        }
        const std::string file = ovtest::ReadFileBytes(path);
        size_t at = 0, length = 0;
        StampText(file, at, length);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", "--password=owner", path}), 0);
        // The read-back cuts out the encrypted text at its full length, 34 or 98 characters,
        // before hashing, while the stamp it compares with is the decrypted value.
        CheckReadBack(path, "owner");
    }
}

TEST_F(GcwStoredSessionTest, AStampValueThatIsNotThereOrDoesNotFitIsLeftAsItIs) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    struct Case {
        const char* name;
        std::string replacement;  // of the 40 bytes from the newest "/Stamp"
    };
    // Both replacements are 41 bytes long, like the text they replace: 8 for the key and opening
    // bracket, 32 digits and a closing bracket. The offsets in the cross-reference data therefore
    // stay right.
    const Case cases[] = {
        {"no stamp key", "/Stomp <" + std::string(32, '0') + ">"},
        {"a value too short", "/Stamp ()" + std::string(32, ' ')},
    };
    for (const Case& c : cases) {
        const std::string path = Copy("asciihexdecode.pdf");
        {
            GADoc doc(GPathName(path.c_str()), GBuffer(), 1);
            gcwtest::TestHost host(doc);
            GcwActiveSessionCertify1 part(&host, nullptr);
            // This record is saved but not stamped, so the file still holds the placeholder of 32
            // zeros that the check below expects.
            SessionsOf(doc).Append(part.WriteRecord(GAObject()));
            doc.Save(GADocSaveParams(GADocSaveParams::kIncremental, GPathName(path.c_str()), 0, 0));
            doc.Close();
        }
        std::string file = ovtest::ReadFileBytes(path);
        const size_t key = file.rfind("/Stamp");
        ASSERT_NE(key, std::string::npos);
        ASSERT_EQ(file.substr(key, 41), "/Stamp <" + std::string(32, '0') + ">") << c.name;
        file.replace(key, 41, c.replacement);
        WriteFile(path, file);
        {
            GADoc doc(GPathName(path.c_str()), GBuffer(), 1);
            gcwtest::TestHost host(doc);
            GcwActiveSessionCertify1 part(&host, nullptr);
            // After reopening, the record is found again as the first entry of the session list,
            // because the stream written earlier belonged to a document that is now closed.
            GAStream stream(V::Get(SessionsOf(doc), 0));
            part.StampSavedRecord(stream, GADict());
            doc.Close();
        }
        // The call neither fails nor writes. With the key renamed there is nothing to fill, and
        // "()" leaves two characters where the stamp text needs 34; the file must come out byte
        // for byte the same.
        EXPECT_EQ(ovtest::ReadFileBytes(path), file) << c.name;
    }
}

TEST_F(GcwStoredSessionTest, OnlyTheNumbersOfAByteRangeBeforeTheStampChanging) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    const std::string path = Copy("asciihexdecode.pdf");
    // The byte range as our writer puts it before signing fills it: 36
    // characters from the bracket.
    const std::string placeholder = "[ 0 2147483647 2147483647 2147483647";
    {
        // A signature whose byte range signing has not filled yet.
        GADoc doc(GPathName(path.c_str()), GBuffer(), 1);
        GADict value(doc, kGAIndirect);
        value.Put(GName("Type"), GAName(doc, GBuffer("Sig"), kGADirect));
        GAArray range(doc, kGADirect);
        range.Append(GANumber(doc, 0, kGADirect));
        // Each placeholder is the largest signed 32-bit number, ten digits wide, which leaves room
        // for the numbers that are put in later without moving a byte.
        for (int i = 0; i < 3; ++i) range.Append(GANumber(doc, 2147483647.0, kGADirect));
        value.Put(GName("ByteRange"), range);
        GADict field(doc, kGAIndirect);
        field.Put(GName("FT"), GAName(doc, GBuffer("Sig"), kGADirect));
        field.Put(GName("T"), GAString(doc, GString("S"), kGADirect));
        field.Put(GName("V"), value);
        GOInteractiveFormManager::AddRootField(doc, field);
        doc.Save(GADocSaveParams(GADocSaveParams::kIncremental, GPathName(path.c_str()), 0, 0));
        doc.Close();
    }
    GBuffer stamps[2];
    // The first round saves and stamps with the placeholders in place, then swaps in other
    // numbers. The second stamps the changed file again without saving, so the byte range is the
    // one difference, apart from the stamp itself, between the two inputs.
    for (int round = 0; round < 2; ++round) {
        GADoc doc(GPathName(path.c_str()), GBuffer(), 1);
        const GADict field = FirstField(doc);
        ASSERT_TRUE(field.IsValid());
        if (round == 0) {
            WriteAndStamp(doc, path, true);
        } else {
            // The stamp computed again over the file whose byte range now
            // holds other numbers of the same width.
            gcwtest::TestHost host(doc);
            GcwActiveSessionCertify1 part(&host, nullptr);
            GAArray sessions = SessionsOf(doc);
            GAStream stream(V::Get(sessions, 0));
            part.StampSavedRecord(stream, field);
        }
        doc.Close();
        std::string file = ovtest::ReadFileBytes(path);
        size_t at = 0, length = 0;
        StampText(file, at, length);
        // The new text has 18 characters and is padded with 18 spaces to the 36 of the
        // placeholder, so the file keeps its size and everything after it stays in place.
        const std::string filled = "[ 0 1234 5678 9012" + std::string(18, ' ');
        const size_t bracket = file.find(round == 0 ? placeholder : filled);
        ASSERT_NE(bracket, std::string::npos) << round;
        // The byte range lies before the stamp in the file, which is the arrangement this test is
        // about.
        ASSERT_LT(bracket, at);
        stamps[round] = GBuffer(file.data() + at, static_cast<int32_t>(length));
        if (round == 0) {
            // Signing fills in the numbers.
            file.replace(bracket, placeholder.size(), filled);
            WriteFile(path, file);
        } else {
            EXPECT_EQ(file.find(placeholder), std::string::npos);
        }
    }
    // Equal stamps show that the bytes of the range are left out of the digest. The four length
    // bytes agree as well, because the file kept its size.
    EXPECT_EQ(Str(stamps[0]), Str(stamps[1]));
}

}  // namespace gcwsessionrecordtest
