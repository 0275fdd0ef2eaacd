// The session document: a one-page file that holds a session's record,
// embedded as a stream, opened again for the next save, and deleted with
// its object, also when its construction fails.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GADocSignals.h"
#include "GAName.h"
#include "GAFilter.h"
#include "GAStream.h"
#include "GAString.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GName.h"
#include "GODocument.h"
#include "GOLexerTestSupport.h"
#include "GPathName.h"
#include "GReceiver.h"
#include "GStreamUtilities.h"
#include "GcwHistoryFormat1.h"
#include "GcwHistoryKeys.h"
#include "GcwHistoryValues.h"
#include "GcwSessionDocument.h"
#include "GcwTestSupport.h"
#include "OvTestSupport.h"

namespace gcwsessiondoctest {

using gcwtest::U8;
namespace HK = GcwHistoryKeys;

GPathName Path(const std::string& path) { return GPathName(path.c_str()); }

void WriteFile(const std::string& path, const std::string& bytes) {
    // Opening truncates a file that is already there, and the stream is closed when the function
    // returns, so the bytes can be read at once.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list, just as an empty folder does.
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            // The name is copied because the entry belongs to the directory stream and may be
            // overwritten by the next readdir.
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

// Puts a record with a comment into the session document's catalog.
void PutRecord(const GcwSessionDocument& session, const char* comment) {
    const GADoc& doc = session.GetDocument();
    GADict catalog;
    doc.GetCatalog(catalog);
    // Each call makes a new record and puts it under the same key, so it replaces the earlier one
    // with all its entries and does not merge with it.
    const GADict record(doc, kGAIndirect);
    record.Put(GName(HK::kComment), GAString(doc, GString(comment), kGADirect));
    catalog.Put(GName(HK::kHistory), record);
}

// The two failures come back as different texts, so a failed comparison in a test shows whether
// the record or only its comment was missing.
std::string CommentOf(const GADoc& doc) {
    GADict record;
    GString comment;
    if (!GcwHistoryFormat1::FindSessionRecord(doc, record)) return "<no record>";
    if (!GcwHistoryValues::GetText(record, HK::kComment, comment)) return "<no comment>";
    return U8(comment);
}

// Counts the documents whose file was released.
class ReleaseCounter : public GReceiver<GADoc> {
public:
    // It counts from its construction on, so it has to exist before the document whose release is
    // to be seen.
    ReleaseCounter() { Connect(kGADocDidReleaseFile); }
    void Receive(int32_t, const GADoc&) override { ++count; }
    int count = 0;
};

// Makes page insertions fail while armed.
class FailingInsertion : public GReceiver<GODocument::PageMessage> {
public:
    FailingInsertion() { Connect(GODocument::kWillInsertPage); }
    void Receive(int32_t, const GODocument::PageMessage&) override {
        // The message is sent before a page is inserted, so the exception passes through the
        // insertion into whatever asked for it, here the constructor of the session document.
        if (armed) throw GException(2450);
    }
    bool armed = true;
};

class GcwSessionDocumentTest : public golexertest::LexerTest {
protected:
    std::string File(const std::string& name) const { return fDir.File(name); }
    ovtest::ScratchDir fDir;
};

TEST_F(GcwSessionDocumentTest, AnOldFileIsReplacedAndTheStreamIsAOnePagePDF) {
    const std::string path = File("ActSes_00001.pdf");
    WriteFile(path, "an old session");
    GcwSessionDocument session(Path(path));
    // The old file is already gone after the construction. A new one appears only with the save.
    EXPECT_FALSE(GFileSystem::FileExistsNoThrow(Path(path)));
    PutRecord(session, "first save");
    const GAStream stream = session.SaveAsStream(fDoc, GAObject());
    EXPECT_TRUE(stream.IsIndirect());
    const std::string file = ovtest::ReadFileBytes(path);
    EXPECT_EQ(file.compare(0, 5, "%PDF-"), 0);

    // A null filter object: the file's bytes as they are.
    GADict dict;
    stream.GetDict(dict);
    EXPECT_FALSE(dict.Has(GName(HK::kFilter)));
    GBuffer data;
    stream.GetData(data);
    EXPECT_EQ(golexertest::Str(data), file);

    // The data are written out as a file of their own, so that the outside tools judge the
    // embedded stream and not the session's file. A tool that is not installed is passed over.
    const std::string embedded = File("embedded.pdf");
    WriteFile(embedded, golexertest::Str(data));
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", embedded}), 0);
    }
    if (ovtest::HaveTool("pdfinfo")) {
        std::string info;
        ASSERT_EQ(ovtest::RunToolCapture({"pdfinfo", "-box", embedded}, info), 0);
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        EXPECT_TRUE(std::regex_search(info, std::regex("MediaBox:\\s+0.00\\s+0.00\\s+500.00\\s+500.00\n"))) << info;
    }
}

TEST_F(GcwSessionDocumentTest, AfterTheSaveTheRecordIsOpenAgainForTheNext) {
    const std::string path = File("ActSes_00002.pdf");
    GcwSessionDocument session(Path(path));
    PutRecord(session, "first save");
    // The filter is given as a single name here and as an array of one name for the second save.
    // Both forms have to be accepted.
    const GAStream first = session.SaveAsStream(fDoc, GAName(fDoc, GBuffer("FlateDecode"), kGADirect));
    ASSERT_TRUE(session.GetDocument().IsValid());
    EXPECT_EQ(CommentOf(session.GetDocument()), "first save");

    // The writer edits on, streams included, and the next save carries the
    // change.
    PutRecord(session, "second save");
    {
        const GADoc& doc = session.GetDocument();
        GADict record;
        ASSERT_TRUE(GcwHistoryFormat1::FindSessionRecord(doc, record));
        // Adding a stream shows that the document opened again after the save can be written to,
        // and not only read.
        record.Put(GName(HK::kReportDatabase),
                   GAStream(doc, GADict(doc, kGADirect), GBuffer("report data"), GTable<GAFilter>(), 0));
    }
    GAArray chain(fDoc, kGADirect);
    chain.Append(GAName(fDoc, GBuffer("FlateDecode"), kGADirect));
    const GAStream second = session.SaveAsStream(fDoc, chain);
    EXPECT_EQ(CommentOf(session.GetDocument()), "second save");

    // A FlateDecode filter object: a Flate stream whose data decode to the file.
    for (const GAStream& stream : {first, second}) {
        GADict dict;
        stream.GetDict(dict);
        GAObject filter;
        dict.Get(filter, GName(HK::kFilter));
        GBuffer name;
        // The entry may be a name or an array. For an array its first element takes the place of
        // `filter`, so both forms reach the checks below as a name.
        if (filter.GetType() == kGAArray) GAArray(filter).Get(filter, 0);
        ASSERT_EQ(filter.GetType(), kGAName);
        GAName(filter).GetString(name);
        EXPECT_EQ(golexertest::Str(name), "FlateDecode");
    }
    GBuffer data;
    second.GetData(data);
    // Only the second stream is compared with the file, because the second save has written over
    // the bytes that the first one embedded.
    EXPECT_EQ(golexertest::Str(data), ovtest::ReadFileBytes(path));
    const std::string embedded = File("second.pdf");
    WriteFile(embedded, golexertest::Str(data));
    GADoc reread(Path(embedded), GBuffer(), 0);
    EXPECT_EQ(CommentOf(reread), "second save");
    {
        GADict record;
        GAStream database;
        ASSERT_TRUE(GcwHistoryFormat1::FindSessionRecord(reread, record));
        ASSERT_TRUE(GcwHistoryValues::GetStream(record, HK::kReportDatabase, database));
        GBuffer bytes;
        database.GetData(bytes);
        EXPECT_EQ(golexertest::Str(bytes), "report data");
    }
    reread.Close();
    std::unique_ptr<GInStream> stored(second.GetInStream(false));
    GBuffer raw;
    GStreamReadAll(*stored, raw);
    // The stored bytes are fewer than the decoded ones, so the data are really compressed and do
    // not merely carry the filter's name.
    EXPECT_LT(raw.Length(), data.Length());
}

// A chain of two filters names them in decoding order, and the stored bytes
// decode back to the file through them (the raw data are hexadecimal text).
TEST_F(GcwSessionDocumentTest, AChainOfFiltersEncodesInTheOrderItNames) {
    const std::string path = File("ActSes_00004.pdf");
    GcwSessionDocument session(Path(path));
    PutRecord(session, "two filters");
    GAArray chain(fDoc, kGADirect);
    // Decoding runs from first to last, hexadecimal text and then Flate, so the encoder has to
    // work backwards: it compresses first and turns the result into digits afterwards.
    chain.Append(GAName(fDoc, GBuffer("ASCIIHexDecode"), kGADirect));
    chain.Append(GAName(fDoc, GBuffer("FlateDecode"), kGADirect));
    const GAStream stream = session.SaveAsStream(fDoc, chain);
    GADict dict;
    stream.GetDict(dict);
    GAObject filter;
    dict.Get(filter, GName(HK::kFilter));
    ASSERT_EQ(filter.GetType(), kGAArray);
    ASSERT_EQ(GAArray(filter).GetCount(), 2);
    GBuffer name;
    GAObject first;
    GAArray(filter).Get(first, 0);
    ASSERT_EQ(first.GetType(), kGAName);
    GAName(first).GetString(name);
    EXPECT_EQ(golexertest::Str(name), "ASCIIHexDecode");
    std::unique_ptr<GInStream> stored(stream.GetInStream(false));
    GBuffer raw;
    GStreamReadAll(*stored, raw);
    const std::string text = golexertest::Str(raw);
    // Besides the digits, white space and the end mark ">" are allowed. With the filters applied
    // the other way round the stored bytes would be compressed data, and other characters would
    // turn up.
    EXPECT_EQ(text.find_first_not_of("0123456789abcdefABCDEF \r\n>"), std::string::npos) << text.substr(0, 40);
    GBuffer data;
    stream.GetData(data);
    EXPECT_EQ(golexertest::Str(data), ovtest::ReadFileBytes(path));
}

TEST_F(GcwSessionDocumentTest, TheFileGoesWithTheObject) {
    GPathName unique;
    GFileSystem::MakeUniqueFileName(Path(File("ActSes_XXXXX.pdf")), unique, nullptr, false);
    {
        GcwSessionDocument session(unique);
        PutRecord(session, "saved");
        session.SaveAsStream(fDoc, GAObject());
        EXPECT_TRUE(GFileSystem::FileExistsNoThrow(unique));
    }
    // The folder is searched by the name's beginning, so a leftover under a different number would
    // be noticed too.
    for (const std::string& name : FilesIn(fDir.Path())) EXPECT_NE(name.compare(0, 7, "ActSes_"), 0) << name;
    // One never saved leaves nothing either.
    { GcwSessionDocument session(unique); }
    EXPECT_TRUE(FilesIn(fDir.Path()).empty());
}

TEST_F(GcwSessionDocumentTest, AFailedConstructionClosesTheHalfMadeDocument) {
    const std::string path = File("ActSes_00003.pdf");
    WriteFile(path, "an old session");
    ReleaseCounter released;
    {
        // The receiver lives only in this block, so the construction after it can insert its page.
        FailingInsertion failing;
        EXPECT_THROW(GcwSessionDocument session(Path(path)), GException);
    }
    // The count of one shows that the document was closed although no object came into being whose
    // destructor could do it. The old file is gone as well, and no half-made one has taken its
    // place.
    EXPECT_EQ(released.count, 1);
    EXPECT_TRUE(FilesIn(fDir.Path()).empty());
    // Without the failure the same path serves.
    GcwSessionDocument session(Path(path));
    // The count is unchanged because the new session is still alive and keeps its document.
    EXPECT_EQ(released.count, 1);
}

TEST_F(GcwSessionDocumentTest, PathsAreComparedAsTheFileSystemDoes) {
    // Names that differ in letter case only are two files here: the other
    // one is left alone.
    const std::string other = File("actses_00004.pdf");
    WriteFile(other, "another file");
    const std::string path = File("ActSes_00004.pdf");
    WriteFile(path, "an old session");
    EXPECT_FALSE(GFileSystem::IsSameFile(Path(path), Path(other)));
    GcwSessionDocument session(Path(path));
    PutRecord(session, "saved");
    session.SaveAsStream(fDoc, GAObject());
    // The second save finds the file of the first one in place, which the first save did not. The
    // file whose name differs in case must survive both.
    session.SaveAsStream(fDoc, GAObject());
    EXPECT_EQ(ovtest::ReadFileBytes(other), "another file");

    // The document's own file reached by another path is the same file: it
    // is saved over, not deleted first.
    ASSERT_EQ(symlink(fDir.Path().c_str(), File("link").c_str()), 0);
    GcwSessionDocument linked(Path(File("link/ActSes_00005.pdf")));
    PutRecord(linked, "through the link");
    linked.SaveAsStream(fDoc, GAObject());
    PutRecord(linked, "again");
    // The second save is the one that matters, since only now does the file already exist when the
    // save begins.
    const GAStream stream = linked.SaveAsStream(fDoc, GAObject());
    EXPECT_EQ(CommentOf(linked.GetDocument()), "again");
    GBuffer data;
    stream.GetData(data);
    EXPECT_EQ(golexertest::Str(data), ovtest::ReadFileBytes(File("ActSes_00005.pdf")));
}

TEST_F(GcwSessionDocumentTest, AFailedEmbeddingLeavesTheRecordOpen) {
    // A target opened read only takes no new stream.
    const std::string targetPath = File("target.pdf");
    {
        GcwSessionDocument made(Path(File("ActSes_made.pdf")));
        made.SaveAsStream(fDoc, GAObject());
        // Renaming takes the file away from the path its object knows. Otherwise it would be
        // deleted with the object at the end of the block, and there would be no target to open.
        ASSERT_EQ(rename(File("ActSes_made.pdf").c_str(), targetPath.c_str()), 0);
    }
    GADoc readOnly(Path(targetPath), GBuffer(), 0);
    GcwSessionDocument session(Path(File("ActSes_00006.pdf")));
    PutRecord(session, "kept");
    // The exception comes from the target, not from the session. The checks after it show that the
    // document is open and the record is still in it.
    EXPECT_THROW(session.SaveAsStream(readOnly, GAObject()), GException);
    ASSERT_TRUE(session.GetDocument().IsValid());
    EXPECT_EQ(CommentOf(session.GetDocument()), "kept");
    // The same object can then be saved into a target that accepts streams, with no need to build
    // the record again.
    const GAStream stream = session.SaveAsStream(fDoc, GAObject());
    GBuffer data;
    stream.GetData(data);
    EXPECT_EQ(golexertest::Str(data), ovtest::ReadFileBytes(File("ActSes_00006.pdf")));
    readOnly.Close();
}

}  // namespace gcwsessiondoctest
