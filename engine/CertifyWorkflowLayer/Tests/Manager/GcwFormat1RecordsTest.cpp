// The session manager's own format-1 records: the document stamp beside
// openssl's MD4, the stamp read back only in its exact form, the header
// version patched in place only at the header's own width, and the version
// record whose dictionary lists "Stamp" first without a trace of the keys
// that made it so.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GAString.h"
#include "GException.h"
#include "GMD4Digest.h"
#include "GOInitialize.h"
#include "GcwFormat1Records.h"
#include "GcwHistoryValues.h"
#include "GcwTestSupport.h"
#include "OvTestSupport.h"

namespace gcwformat1recordstest {

namespace R = GcwFormat1Records;
namespace V = GcwHistoryValues;

void WriteFile(const std::string& path, const std::string& bytes) {
    // Binary mode keeps the bytes exactly as given; the tests compare sizes and digests that a
    // translated line end would change.
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

// openssl's MD4 of a file, as bytes.
std::string OpensslMd4(const std::string& path) {
    std::string out;
    // OpenSSL 3 keeps MD4 in its legacy provider. Naming a provider stops the default one from
    // being loaded by itself, so both are named. A failed run gives an empty string, which the
    // stamp test uses to detect that MD4 is unavailable.
    if (ovtest::RunToolCapture({"openssl", "dgst", "-md4", "-provider", "legacy", "-provider", "default", "-binary",
                                path},
                               out) != 0)
        return std::string();
    return out;
}

class GcwFormat1RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override {
        GOTerminate();
        // Default hooks are put back after the library has stopped, so that hooks set during one
        // test do not carry over to the next.
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    // Writes a minimal document with a catalog and an empty page tree under the given header line.
    // Each call reuses the same path within a test, so a document opened from it should be closed
    // before the next call.
    std::string File(const std::string& header) {
        const std::string path = fScratch.File("header.pdf");
        WriteFile(path, ovtest::PdfOfBodies({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"},
                                            header));
        return path;
    }
    // The test framework builds a new fixture for each test, so each has its own scratch
    // directory.
    ovtest::ScratchDir fScratch;
};

TEST_F(GcwFormat1RecordsTest, TheDocumentStampIsTheFilesMD4LengthAndCheckValue) {
    // Even an empty file has a 16-byte MD4, so an empty answer for /dev/null means that the digest
    // cannot be computed here, and the test is skipped.
    if (!ovtest::HaveTool("openssl") || OpensslMd4("/dev/null").empty()) GTEST_SKIP() << "needs openssl's MD4";
    const std::string path = File("%PDF-1.4");
    const std::string bytes = ovtest::ReadFileBytes(path);
    GADoc doc{GPathName(path.c_str())};
    GBuffer stamp;
    R::ComputeDocumentStamp(doc, stamp);
    doc.Close();
    ASSERT_EQ(stamp.Length(), 20);
    const std::string s(reinterpret_cast<const char*>(stamp.Data()), 20);
    // The stamp keeps the first 12 of the digest's 16 bytes; the length takes the place of the
    // other four.
    EXPECT_EQ(s.substr(0, 12), OpensslMd4(path).substr(0, 12));
    const uint32_t n = static_cast<uint32_t>(bytes.size());
    // The length is stored with its highest byte first: a file of 600 bytes would give 00 00 02
    // 58.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(static_cast<uint8_t>(s[12 + i]), static_cast<uint8_t>(n >> (24 - 8 * i)));
    // The check value is derived from the MD4 of the stamp's own first 16 bytes, so those are
    // written to a file for openssl to digest.
    WriteFile(fScratch.File("sixteen"), s.substr(0, 16));
    const std::string e = OpensslMd4(fScratch.File("sixteen"));
    ASSERT_EQ(e.size(), 16u);
    for (int j = 0; j < 4; ++j) {
        // Folds 16 digest bytes into four: for j = 1, bytes 1, 5, 9 and 13 are combined by
        // exclusive or, together with mask byte 1.
        const uint8_t want = static_cast<uint8_t>(e[j] ^ e[4 + j] ^ e[8 + j] ^ e[12 + j] ^ R::kDocumentStampMask[j]);
        EXPECT_EQ(static_cast<uint8_t>(s[16 + j]), want) << j;
    }
}

TEST_F(GcwFormat1RecordsTest, OnlyTwentyBytesAreADocumentStamp) {
    GADoc doc;
    doc.Open();
    const struct {
        // Doubles, so that a case can hold a fraction or a number outside 0 to 255. Each such case
        // spoils one element of an array of the right length, so the count cannot be what rejects
        // it.
        std::vector<double> numbers;
        bool stamp;
    } cases[] = {
        {std::vector<double>(20, 7), true},    {std::vector<double>(19, 7), false},
        {std::vector<double>(21, 7), false},   {[] { std::vector<double> v(20, 0); v[3] = 256; return v; }(), false},
        {[] { std::vector<double> v(20, 0); v[0] = -1; return v; }(), false},
        {[] { std::vector<double> v(20, 255); v[9] = 1.5; return v; }(), false},
    };
    for (const auto& c : cases) {
        const GADict history(doc, kGADirect);
        const GAArray array(doc, kGADirect);
        for (double v : c.numbers) array.Append(GANumber(doc, v, kGADirect));
        history.Put(GName("Stamp"), array);
        GBuffer out;
        EXPECT_EQ(R::ReadDocumentStamp(history, out), c.stamp) << c.numbers.size();
        // A rejected array must give no bytes at all, not the elements that were good before the
        // bad one.
        EXPECT_EQ(out.Length(), c.stamp ? 20 : 0);
    }
    const GADict none(doc, kGADirect);
    GBuffer out;
    EXPECT_FALSE(R::ReadDocumentStamp(none, out));
    // Written and read back.
    GBuffer stamp;
    // The multiples of 13 run from 0 to 247, so they fit a byte without wrapping and all differ; a
    // swapped or dropped element would show.
    for (int i = 0; i < 20; ++i) stamp.AppendByte(static_cast<uint8_t>(i * 13));
    const GADict history(doc, kGADirect);
    history.Put(GName("Stamp"), R::DocumentStampArray(doc, stamp));
    EXPECT_TRUE(R::ReadDocumentStamp(history, out));
    EXPECT_TRUE(out == stamp);
    doc.Close();
}

TEST_F(GcwFormat1RecordsTest, TheHeaderIsPatchedInPlaceOnlyAtItsOwnWidth) {
    const struct {
        const char* header;
        int32_t major, minor;
        // The result tells whether the version was accepted, not whether a byte changed: writing
        // 2.0 over "2.0" counts as patched.
        bool patched;
        // Refused cases include the line end, so a version that spilled over it would be noticed:
        // "1.12" is one character wider than "1.4" and would overwrite the "\n".
        const char* after;  // the file's first bytes afterwards
    } cases[] = {
        {"%PDF-1.4", 1, 6, true, "%PDF-1.6"},
        {"%PDF-1.4", 0, 0, true, "%PDF-1.3"},
        {"%PDF-2.0", 2, 0, true, "%PDF-2.0"},
        // A catalog "/Version /1.12" does not fit the header: nothing.
        {"%PDF-1.4", 1, 12, false, "%PDF-1.4\n"},
        {"%PDF-1.4", 10, 0, false, "%PDF-1.4\n"},
        {"%PDF-14", 1, 6, false, "%PDF-14\n"},
        // A PostScript header line announcing PDF: its own "PDF-1.4" is
        // read and patched at its width, never the "-" after "PDF".
        {"%!PS-Adobe-3.0 PDF-1.4", 1, 6, true, "%!PS-Adobe-3.0 PDF-1.6"},
        {"%!PS-Adobe-3.0 PDF-1.4", 1, 12, false, "%!PS-Adobe-3.0 PDF-1.4\n"},
    };
    for (const auto& c : cases) {
        const std::string path = File(c.header);
        const std::string before = ovtest::ReadFileBytes(path);
        // Exceptions are caught for each case, so a failure names its header and the remaining
        // cases still run.
        try {
            GADoc doc{GPathName(path.c_str())};
            EXPECT_EQ(R::PatchHeaderVersion(doc, c.major, c.minor), c.patched) << c.header << " " << c.minor;
            doc.Close();
        } catch (const GException& e) {
            ADD_FAILURE() << c.header << ": " << gcwtest::U8(e.GetMessageText());
        } catch (...) {
            ADD_FAILURE() << c.header << ": other";
        }
        const std::string after = ovtest::ReadFileBytes(path);
        // The patch may not lengthen or shorten the file, since a PDF's cross-reference table
        // locates objects by byte offset.
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(after.substr(0, std::string(c.after).size()), c.after) << c.header;
        // Nothing but the digits changed.
        const size_t at = std::string(c.header).size();
        EXPECT_EQ(after.substr(at), before.substr(at)) << c.header;
    }
}

TEST_F(GcwFormat1RecordsTest, TheVersionRecordFollowsTheStampAndNoDummyKeyIsSaved) {
    int32_t flipped = 0;
    // The order in which a dictionary lists its keys depends on which keys it holds, so the number
    // of fillers is varied to get dictionaries of both orders: "Stamp" before "StampChanges" and
    // after it.
    for (int32_t fillers = 0; fillers < 24; ++fillers) {
        GADoc doc;
        doc.Open();
        const GADict dict(doc, kGADirect);
        dict.Put(GName("Version"), GANumber(doc, 1, kGADirect));
        for (int32_t i = 0; i < fillers; ++i)
            dict.Put(GName(("Filler" + std::to_string(i)).c_str()), GANumber(doc, i, kGADirect));
        dict.Put(GName("Stamp"), GAString(doc, GBuffer("0123456789abcdef"), kGADirect));
        const GAStream record(doc, dict, GBuffer("record"), GTable<GAFilter>(), 0);
        GADict recordDict;
        // This handle refers to the stream's own dictionary: the change list is put through it,
        // and what RecordVersionChange does to the record is read back through it.
        record.GetDict(recordDict);
        // Whether the change list would come first without the dummy keys.
        recordDict.Put(GName("StampChanges"), GAArray(doc, kGAIndirect));
        {
            GADictIterator keys(recordDict);
            GName key("");
            // Stops at whichever of the two keys comes first, and counts the dictionary only when
            // that is the change list.
            while (keys.NextKey(key)) {
                if (key == GName("Stamp")) break;
                if (key == GName("StampChanges")) {
                    ++flipped;
                    break;
                }
            }
        }
        ASSERT_TRUE(R::RecordVersionChange(record, 4, 6));
        GAArray changes;
        ASSERT_TRUE(V::GetArray(recordDict, "StampChanges", changes));
        // The list was put in empty, so one element means that the call added exactly one change.
        ASSERT_EQ(changes.GetCount(), 1);
        GADict change;
        ASSERT_TRUE(V::GetDict(changes, 0, change));
        GBuffer type;
        double oldMinor = 0, newMinor = 0;
        EXPECT_TRUE(V::GetName(change, "Type", type));
        EXPECT_TRUE(type == GBuffer("Version"));
        EXPECT_TRUE(V::GetNumber(change, "OldMinor", oldMinor));
        EXPECT_TRUE(V::GetNumber(change, "NewMinor", newMinor));
        EXPECT_EQ(oldMinor, 4);
        EXPECT_EQ(newMinor, 6);
        GADictIterator keys(recordDict);
        GName key("");
        bool stampSeen = false;
        while (keys.NextKey(key)) {
            const std::string text(reinterpret_cast<const char*>(key.GetText().Data()), key.GetText().Length());
            EXPECT_EQ(text.find("DummyKey"), std::string::npos) << fillers;
            if (key == GName("Stamp")) stampSeen = true;
            if (key == GName("StampChanges")) {
                // When the change list turns up, "Stamp" must already have been passed. The check
                // covers all filler counts, including those where the order was right from the
                // start.
                EXPECT_TRUE(stampSeen) << fillers;
            }
        }
        doc.Close();
    }
    // Some of the dictionaries needed the reordering.
    EXPECT_GT(flipped, 0);
}

TEST_F(GcwFormat1RecordsTest, FileMappingKeysTakeTheFirstFreeNumberAndModesEmbedOrDrop) {
    const std::string earlier = fScratch.File("earlier.pdf");
    WriteFile(earlier, "%PDF-1.4 the earlier file's bytes");
    const GPathName file(earlier.c_str());
    const GPathName base(fScratch.File("now.pdf").c_str());
    GADoc doc;
    doc.Open();
    const GADict history(doc, kGAIndirect);
    // FID0 and FID2 are taken, so the first call fills the gap with FID1 and the second goes past
    // FID2 to FID3.
    std::set<std::string> used = {"FID0", "FID2"};
    const GAName flate(doc, GBuffer("FlateDecode"), kGADirect);
    EXPECT_EQ(R::AddFileMapping(history, file, base, used, 1, flate), "FID1");
    // An empty object stands in for the filter. The embedded bytes must read back the same as with
    // FlateDecode, which the loop over both keys compares with the file.
    EXPECT_EQ(R::AddFileMapping(history, file, base, used, 1, GAObject()), "FID3");
    GADict mapping, entry;
    ASSERT_TRUE(V::GetDict(history, "FileMapping", mapping));
    ASSERT_TRUE(V::GetDict(mapping, "FID1", entry));
    GString relative, full;
    EXPECT_TRUE(V::GetText(entry, "RelativeDIPath", relative));
    EXPECT_TRUE(V::GetText(entry, "DIPath", full));
    // The file and the base lie in the same directory, so the relative path is just the file name.
    EXPECT_EQ(gcwtest::U8(relative), "earlier.pdf");
    EXPECT_EQ(gcwtest::U8(full), earlier);
    for (const char* key : {"FID1", "FID3"}) {
        ASSERT_TRUE(V::GetDict(mapping, key, entry));
        GAObject stream = V::Get(entry, "FileStream");
        // The type is asserted before the object is used as a stream, so a missing entry fails
        // here and not in the read below.
        ASSERT_EQ(stream.GetType(), kGAStream) << key;
        GBuffer data;
        GAStream(stream).GetData(data);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.Data()), static_cast<size_t>(data.Length())),
                  ovtest::ReadFileBytes(earlier));
    }
    // Mode 0: no entry keeps its bytes; the new one has paths only.
    EXPECT_EQ(R::AddFileMapping(history, file, base, used, 0, flate), "FID4");
    for (const char* key : {"FID1", "FID3", "FID4"}) {
        ASSERT_TRUE(V::GetDict(mapping, key, entry));
        EXPECT_FALSE(entry.Has(GName("FileStream"))) << key;
        EXPECT_TRUE(entry.Has(GName("DIPath"))) << key;
    }
    // Another mode writes paths only and leaves the bytes of others alone.
    EXPECT_EQ(R::AddFileMapping(history, file, base, used, 1, flate), "FID5");
    EXPECT_EQ(R::AddFileMapping(history, file, base, used, 2, flate), "FID6");
    ASSERT_TRUE(V::GetDict(mapping, "FID5", entry));
    EXPECT_TRUE(entry.Has(GName("FileStream")));
    ASSERT_TRUE(V::GetDict(mapping, "FID6", entry));
    EXPECT_FALSE(entry.Has(GName("FileStream")));
    doc.Close();
}

}  // namespace gcwformat1recordstest
