// The checksum stamp: its text, where the placeholder is found, and the
// stamp written into files made by hand and saved by our writer, checked
// against an independent digest and byte comparison.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOLexerTestSupport.h"
#include "GPathName.h"
#include "GrStampChecksum.h"
#include "MD5.h"
#include "OvTestSupport.h"

namespace {

// The key joins both halves of the tests: the files built by hand name object 12 under it in their
// catalog, and Stamp() looks the object up again under the same name.
const char* const kGrSCTStampKey = "OvStamp";

// Takes the length from the buffer and not from a terminator, so zero bytes survive. The digest
// test relies on this when it keeps raw digests as strings.
std::string GrSCTStr(const GBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()));
}

std::string GrSCTPlaceholder() {
    GBuffer text;
    StampPlaceholderText(text);
    return GrSCTStr(text);
}

// Binary mode matters: a line end translated on writing would shift the offsets recorded in the
// cross-reference table and change the bytes to be digested.
void GrSCTWrite(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file of a catalog, an empty page tree and object 12 as given, its
// catalog naming object 12 under the stamp key.
std::string GrSCTFile(const std::string& stamp) {
    // Each offset is taken from the length of the string just before its object is appended, so
    // text may be inserted anywhere above without recounting. `stamp` has to begin with "12 0
    // obj", because the offset noted for object 12 is where that text starts.
    std::string pdf = "%PDF-1.4\n";
    std::vector<long long> offsets(13, 0);
    offsets[1] = static_cast<long long>(pdf.size());
    pdf += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R /" + std::string(kGrSCTStampKey) + " 12 0 R >>\nendobj\n";
    offsets[2] = static_cast<long long>(pdf.size());
    pdf += "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
    offsets[12] = static_cast<long long>(pdf.size());
    pdf += stamp + "\nendobj\n";
    const long long xref = static_cast<long long>(pdf.size());
    pdf += "xref\n0 13\n0000000000 65535 f \n";
    // Objects 3 to 11 do not exist. Their offset stays 0, which turns their entries into free ones
    // of generation 1, while 1, 2 and 12 are written as in use with generation 0.
    for (int i = 1; i < 13; ++i) {
        char entry[32];
        // An entry of a classic cross-reference table is exactly 20 bytes: 10 digits, a blank, 5
        // digits, a blank, the letter, then a blank and a newline. The blank before the newline is
        // part of that width.
        std::snprintf(entry, sizeof entry, "%010lld %05d %c \n", offsets[i], offsets[i] ? 0 : 1,
                      offsets[i] ? 'n' : 'f');
        pdf += entry;
    }
    pdf += "trailer\n<< /Size 13 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// The checksum text of the file's bytes without the 95 at `offset`.
std::string GrSCTExpected(const std::string& file, size_t offset) {
    // The stamp's own characters are left out, so the result is the same whether the file still
    // holds the placeholder or already the finished stamp.
    const std::string rest = file.substr(0, offset) + file.substr(offset + kStampTextLength);
    GBuffer digest;
    MD5Digest(GBuffer(rest.data(), static_cast<int32_t>(rest.size())), digest);
    // The length is that of the whole file, the 95 characters included, although the digest skips
    // them. Its 8 bytes follow the 16 of the MD5, low byte first: 700 bytes give 188, 2 and six
    // zeros. Together they are the 24 numbers of a stamp.
    uint64_t length = file.size();
    for (int i = 0; i < 8; ++i, length >>= 8) digest.AppendByte(static_cast<uint8_t>(length & 0xFF));
    GBuffer text;
    FormatStampChecksum(digest, text);
    return GrSCTStr(text);
}

// The tests follow one path: write a file to the scratch directory, open it, fetch the stamp
// through the catalog, call the stamp functions on it, close the document and read the file's
// bytes back.
class GrStampChecksumTest : public golexertest::LexerTest {
protected:
    // The stamp is reached through the catalog as a reader would reach it, so a broken
    // cross-reference table in a file made by hand shows up here and not as a wrong offset later.
    static GAObject Stamp(const GADoc& doc) {
        GADict catalog;
        doc.GetCatalog(catalog);
        GAObject stamp;
        catalog.Get(stamp, GName(kGrSCTStampKey));
        return stamp;
    }

    ovtest::ScratchDir fScratch;
};

}  // namespace

TEST_F(GrStampChecksumTest, EachByteTakesThreeCharactersAndOneBlankSeparatesThem) {
    GBuffer bytes;
    for (uint8_t b : {7, 200, 15}) bytes.AppendByte(b);
    // The three values of interest are filled up with zeros to the full 24, the count for which
    // the text length is defined.
    for (int i = 3; i < kStampNumberCount; ++i) bytes.AppendByte(0);
    GBuffer text;
    FormatStampChecksum(bytes, text);
    // Numbers are padded on the left: 7 becomes two blanks and a digit, 200 fills its three
    // places, and a single blank stands between neighbours, giving 3 + 1 + 3 + 1 + 3 = 11
    // characters.
    EXPECT_EQ(GrSCTStr(text).substr(0, 11), "  7 200  15");
    // 24 numbers of three characters and 23 blanks between them make 72 + 23 = 95. The fixed width
    // is what lets a stamp replace the placeholder without moving a byte behind it.
    EXPECT_EQ(text.Length(), kStampTextLength);

    // The starting values sit at the borders between one, two and three digits. `text` is used
    // again in each round, so the length check also shows that formatting replaces the old content
    // instead of appending to it.
    for (uint8_t fill : {0, 9, 10, 99, 100, 255}) {
        GBuffer same;
        // The cast wraps the sum at 256, so one buffer mixes numbers of different widths: from 255
        // the next value is 292 - 256 = 36.
        for (int i = 0; i < kStampNumberCount; ++i) same.AppendByte(static_cast<uint8_t>(fill + i * 37));
        FormatStampChecksum(same, text);
        EXPECT_EQ(text.Length(), kStampTextLength) << int(fill);
        EXPECT_EQ(text.Length(), static_cast<int32_t>(GrSCTPlaceholder().size()));
    }
    // 999 cannot be the value of a byte, so no finished stamp can be mistaken for a placeholder.
    EXPECT_EQ(GrSCTPlaceholder().substr(0, 8), "999 999 ");
}

TEST_F(GrStampChecksumTest, ThePlaceholderIsFoundAfterTheBracketAndOverwrittenOnlyWhenItIsOne) {
    const std::string placeholder = GrSCTPlaceholder();
    std::string other = placeholder;
    // One changed digit at the very end keeps the length right, so the writer has to compare the
    // text up to its last character before it overwrites anything.
    other[other.size() - 1] = '8';
    // `found` and `written` are separate because finding yields the place of the first array
    // element whatever it holds, while writing also demands the placeholder text there. [1 2 3] is
    // therefore found but left alone, and a dictionary that merely contains such an array is not
    // found at all.
    const struct {
        std::string stamp;
        bool found;
        bool written;
    } rows[] = {
        {"12 0 obj [" + placeholder + "]", true, true},
        {"12 0 obj\r\n \t[" + placeholder + "]", true, true},
        {"12 0 obj[" + placeholder + "]", true, true},
        {"12 0 obj [ \r\n" + placeholder + " ]", true, true},
        {"12 0 obj [" + other + "]", true, false},
        {"12 0 obj [1 2 3]", true, false},
        {"12 0 obj << /A [" + placeholder + "] >>", false, false},
    };
    int index = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stamp.substr(0, 20));
        const std::string path = fScratch.File("made" + std::to_string(index++) + ".pdf");
        // The bytes are kept in memory because the file itself is changed in place, and the
        // comparisons below need the state before that.
        const std::string original = GrSCTFile(row.stamp);
        GrSCTWrite(path, original);
        // The placeholder begins with the first element.
        const size_t start =
            original.find_first_not_of(" \t\r\n", original.find('[', original.find("12 0 obj")) + 1);
        {
            GADoc doc{GPathName(path.c_str())};
            // The search for the bracket starts at "12 0 obj" since the page tree's empty /Kids
            // array comes earlier in the file. The document is then opened on the file as written,
            // and stands for both members of the pair.
            const GAObject stamp = Stamp(doc);
            const StampDocumentPair pair(doc, doc);
            const int64_t offset = FindStampPlaceholder(pair, stamp);
            EXPECT_EQ(offset, row.found ? static_cast<int64_t>(start) : -1);
            EXPECT_EQ(WriteStampChecksum(pair, stamp), row.written);
            // A stamp once written is no placeholder any more.
            EXPECT_FALSE(WriteStampChecksum(pair, stamp));
            // The document is closed before the file is read back, so the comparison sees the
            // bytes as they lie on disk.
            doc.Close();
        }
        const std::string after = ovtest::ReadFileBytes(path);
        // A fatal check, as the substr calls below take positions that are valid for the original
        // length.
        ASSERT_EQ(after.size(), original.size());
        if (!row.written) {
            EXPECT_EQ(after, original);
            continue;
        }
        // Three pieces cover the file: what precedes the stamp, what follows it, and the 95
        // characters between, which must match the checksum computed by the test's own helper.
        EXPECT_EQ(after.substr(0, start), original.substr(0, start));
        EXPECT_EQ(after.substr(start + kStampTextLength), original.substr(start + kStampTextLength));
        EXPECT_EQ(after.substr(start, kStampTextLength), GrSCTExpected(original, start));
    }
}

TEST_F(GrStampChecksumTest, AStampInsideAnObjectStreamIsNotLookedForWhereItsStreamNumberPoints) {
    // Object 12, the stamp, lies in object stream D, and D is also the
    // offset of object 13, an array of the same 24 numbers: taken for a
    // file offset, the stream's number would point at object 13.
    const std::string placeholder = GrSCTPlaceholder();
    std::string pdf = "%PDF-1.5\n";
    const size_t catalog = pdf.size();
    pdf += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R /" + std::string(kGrSCTStampKey) +
           " 12 0 R /Other 13 0 R >>\nendobj\n";
    const size_t pages = pdf.size();
    pdf += "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
    // The two objects before it have fixed texts, so this offset comes to 140. It serves twice: as
    // the place of object 13 and as the number of the object stream.
    const size_t other = pdf.size();
    pdf += "13 0 obj [" + placeholder + "]\nendobj\n";
    const size_t stream = pdf.size();
    // The stream's head is the pair "12 0 ", object number and relative offset, which takes 5
    // bytes. /First 5 below must agree with it, or the array would be read from the wrong place.
    const std::string packed = "12 0 [" + placeholder + "]";
    pdf += std::to_string(other) + " 0 obj\n<< /Type /ObjStm /N 1 /First 5 /Length " +
           std::to_string(packed.size()) + " >>\nstream\n" + packed + "\nendstream\nendobj\n";
    const size_t xref = pdf.size();
    // The cross-reference stream takes the next number, 141 when the object stream is 140, so the
    // two lie side by side and share one range of /Index.
    const size_t xrefNumber = other + 1;
    std::string entries;
    // One entry is 7 bytes, as /W [1 4 2] says: the type, a value of four bytes and a second field
    // of two, high byte first. An offset of 140 is stored as 0 0 0 140.
    auto entry = [&entries](int type, uint32_t value, uint16_t second) {
        entries += static_cast<char>(type);
        for (int shift = 24; shift >= 0; shift -= 8) entries += static_cast<char>((value >> shift) & 0xFF);
        entries += static_cast<char>(second >> 8);
        entries += static_cast<char>(second & 0xFF);
    };
    // The order of these calls has to match /Index: 0 to 2, then 12 and 13, then the object stream
    // and the cross-reference stream. For type 1 the value is a file offset, for type 2 it is the
    // number of the containing stream.
    entry(0, 0, 65535);
    entry(1, static_cast<uint32_t>(catalog), 0);
    entry(1, static_cast<uint32_t>(pages), 0);
    entry(2, static_cast<uint32_t>(other), 0);  // 12: first object of stream D
    entry(1, static_cast<uint32_t>(other), 0);  // 13
    entry(1, static_cast<uint32_t>(stream), 0);  // D
    entry(1, static_cast<uint32_t>(xref), 0);
    pdf += std::to_string(xrefNumber) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(xrefNumber + 1) +
           " /W [1 4 2] /Index [0 3 12 2 " + std::to_string(other) + " 2] /Root 1 0 R /Length " +
           std::to_string(entries.size()) + " >>\nstream\n" + entries + "\nendstream\nendobj\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    const std::string path = fScratch.File("packed.pdf");
    GrSCTWrite(path, pdf);
    {
        GADoc doc{GPathName(path.c_str())};
        const GAObject stamp = Stamp(doc);
        // These checks come first so that the -1 below means a refusal. A stamp that was not read,
        // or was not taken from the stream, would give the same result for another reason.
        ASSERT_EQ(stamp.GetType(), kGAArray);
        ASSERT_EQ(GAArray(stamp).GetCount(), kStampNumberCount);
        ASSERT_TRUE(stamp.IsCompressed());
        const StampDocumentPair pair(doc, doc);
        EXPECT_EQ(FindStampPlaceholder(pair, stamp), -1);
        EXPECT_FALSE(WriteStampChecksum(pair, stamp));
        doc.Close();
    }
    // The whole file is compared, so a stamp written over object 13 by mistake would be noticed.
    EXPECT_EQ(ovtest::ReadFileBytes(path), pdf);
}

TEST_F(GrStampChecksumTest, TheDigestChangesWithAnyByteOutsideThePlaceholderAndEndsWithTheLength) {
    const std::string original = GrSCTFile("12 0 obj [" + GrSCTPlaceholder() + "]");
    // No blank follows the bracket in this file, so the placeholder starts one byte behind it.
    const size_t offset = original.find('[', original.find("12 0 obj")) + 1;
    std::string changed = original;
    // Replacing a character keeps both files equally long, which separates the two parts of the
    // digest: the MD5 has to change and the length has to stay.
    changed[5] = '5';  // the header's version
    std::vector<std::string> digests;
    int index = 0;
    for (const std::string& bytes : {original, changed}) {
        const std::string path = fScratch.File("digest" + std::to_string(index++) + ".pdf");
        GrSCTWrite(path, bytes);
        GADoc doc{GPathName(path.c_str())};
        GBuffer out;
        ASSERT_TRUE(DigestFileWithoutPlaceholder(StampDocumentPair(doc, doc), static_cast<int64_t>(offset), out));
        ASSERT_EQ(out.Length(), kStampNumberCount);
        // The length, least significant byte first.
        uint64_t length = 0;
        // Reads from the highest byte down, shifting the sum by 8 bits each time, which undoes the
        // low-byte-first order.
        for (int i = 7; i >= 0; --i) length = (length << 8) | out[16 + i];
        EXPECT_EQ(length, bytes.size());
        // The copy is taken here because the failing call below empties `out`.
        digests.push_back(GrSCTStr(out));
        // Past the end of the file there is nothing to digest.
        EXPECT_FALSE(DigestFileWithoutPlaceholder(StampDocumentPair(doc, doc),
                                                  static_cast<int64_t>(bytes.size()) - kStampTextLength + 1, out));
        EXPECT_TRUE(out.IsEmpty());
        doc.Close();
    }
    EXPECT_NE(digests[0].substr(0, 16), digests[1].substr(0, 16));
    EXPECT_EQ(digests[0].substr(16), digests[1].substr(16));
}

TEST_F(GrStampChecksumTest, AFileSavedByOurWriterGetsTheDigestOfAnIndependentReader) {
    const std::string corpus = ovtest::CorpusDir();
    // The test is skipped, not failed, where the sample file or one of the outside tools is
    // absent.
    if (corpus.empty() || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("python3") || !ovtest::HaveTool("cmp")) {
        GTEST_SKIP() << "corpus, qpdf, python3 or cmp missing";
    }
    const std::string source = fScratch.File("source.pdf");
    GrSCTWrite(source, ovtest::ReadFileBytes(corpus + "/attachment.pdf"));
    // Saved once with the stamp object on its own, once with it inside an
    // object stream, where it has no bytes of its own.
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "in an object stream" : "on its own");
        const std::string target = fScratch.File(compressed ? "packed.pdf" : "stamped.pdf");
        const std::string before = fScratch.File(compressed ? "packed-before.pdf" : "before.pdf");
        // The source is opened afresh in each round and saved under another name, so the second
        // round does not start from a document that already has a stamp.
        GADoc doc{GPathName(source.c_str())};
        {
            const GAArray stamp(doc, kGAIndirect);
            EXPECT_TRUE(FillStampPlaceholder(doc, stamp));
            if (compressed) stamp.SetCompressed(true);
            GADict catalog;
            doc.GetCatalog(catalog);
            catalog.Put(GName(kGrSCTStampKey), stamp);
            // From here on the open document works on the saved file: the stamp is later looked up
            // through `doc`, and the bytes that change are those of `target`.
            doc.Save(GADocSaveParams(0, GPathName(target.c_str()), 0, 0));
        }
        std::string output;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", target}, output), 0) << output;
        const std::string saved = ovtest::ReadFileBytes(target);
        // This copy has to be made before the checksum is written. It is what the Python script
        // digests and what cmp compares with the stamped file.
        GrSCTWrite(before, saved);
        const GAObject stamp = Stamp(doc);
        const StampDocumentPair pair(doc, doc);
        const int64_t offset = FindStampPlaceholder(pair, stamp);
        const bool written = WriteStampChecksum(pair, stamp);
        doc.Close();
        const std::string after = ovtest::ReadFileBytes(target);
        if (compressed) {
            EXPECT_EQ(offset, -1);
            EXPECT_FALSE(written);
            EXPECT_EQ(after, saved);
            continue;
        }
        ASSERT_TRUE(written);
        ASSERT_GT(offset, 0);
        const size_t at = static_cast<size_t>(offset);
        EXPECT_EQ(saved.substr(at, kStampTextLength), GrSCTPlaceholder());
        // Nothing but blanks may lie between the opening bracket and the offset found, however our
        // writer spaces its arrays.
        EXPECT_EQ(saved.substr(0, at).find_last_not_of(' '), saved.rfind('[', at));

        // The script repeats the calculation with Python's own MD5 and a literal 95, sharing
        // neither code nor constants with the engine. It writes no newline, so its output can be
        // compared with the stamp as it is.
        const char* const script =
            "import hashlib, sys\n"
            "data = open(sys.argv[1], 'rb').read()\n"
            "at = int(sys.argv[2])\n"
            "check = hashlib.md5(data[:at] + data[at + 95:]).digest() + len(data).to_bytes(8, 'little')\n"
            "sys.stdout.write(' '.join('%3d' % b for b in check))\n";
        std::string digest;
        ASSERT_EQ(ovtest::RunToolCapture({"python3", "-c", script, before, std::to_string(offset)}, digest), 0);
        EXPECT_EQ(after.substr(at, kStampTextLength), digest);

        // The length and every byte outside the stamp stay.
        std::string differences;
        // cmp returns 1 when the files differ, and with -l it prints one line for each differing
        // byte, beginning with its position in decimal.
        EXPECT_EQ(ovtest::RunToolCapture({"cmp", "-l", before, target}, differences), 1);
        EXPECT_EQ(after.size(), saved.size());
        size_t lines = 0;
        for (size_t start = 0; start < differences.size();) {
            const size_t end = differences.find('\n', start);
            const long long position = std::stoll(differences.substr(start, end - start));
            // cmp counts from 1 and the offset from 0. With an offset of 1000 the stamp covers the
            // positions 1001 to 1095.
            EXPECT_GT(position, offset);
            EXPECT_LE(position, offset + kStampTextLength);
            ++lines;
            // The last line may lack a newline. Then `end` is npos, and moving to the end of the
            // text stops the loop.
            start = end == std::string::npos ? differences.size() : end + 1;
        }
        EXPECT_GT(lines, 0u);
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", target}, output), 0) << output;
    }
}
