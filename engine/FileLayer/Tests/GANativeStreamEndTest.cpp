// Streams whose Length is missing or wrong: where their data really end,
// and what a document read from such a file loads and saves of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GANativeStreamEnd.h"
#include "GAStream.h"
#include "GAStreamNativeImp.h"
#include "GBuffer.h"
#include "GFlateEncode.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "NativeDocTestSupport.h"
#include "ObjectSyntaxChecker.h"
#include "OvTestSupport.h"
#include "SaveWriterTestSupport.h"

namespace {

using doctest::PdfBuilder;

GBuffer Buffer(const std::string& text) {
    GBuffer b;
    b.Assign(text.data(), static_cast<int32_t>(text.size()));
    return b;
}

std::string Text(const GBuffer& b) { return std::string(reinterpret_cast<const char*>(b.Data()), b.Length()); }

GANativeStreamEnd EndOf(const std::string& bytes, int64_t declared) {
    GMemoryInStream in(new GBuffer(Buffer(bytes)));
    return FindStreamDataEnd(in, declared);
}

// 248 bytes of page content: squares over the page, so that any byte lost
// shows in the rendering.
std::string PageContent() {
    std::string content = "0 0 1 rg\n";
    for (int i = 0; content.size() < 230; ++i) {
        content += std::to_string(10 + (i * 37) % 170) + " " + std::to_string(10 + (i * 53) % 170) + " 12 12 re f\n";
    }
    content.resize(247, ' ');
    return content + "\n";
}

std::string Flated(const std::string& data) {
    GBuffer source = Buffer(data);
    GFlateEncode encoder(new GMemoryInStream(source), 9);
    std::string out;
    GBuffer piece;
    while (encoder.Read(piece, 4096) > 0) out += Text(piece);
    return out;
}

class GANativeStreamEndTest : public doctest::FileLayerTest {};

// The decoded content of the first page of a file.
std::string FirstPageContent(const std::string& path, int32_t* problem = nullptr) {
    GADoc doc(doctest::Path(path));
    GADict catalog;
    doc.GetCatalog(catalog);
    GAObject pages;
    catalog.Get(pages, GName("Pages"));
    GAObject kids;
    GADict(pages).Get(kids, GName("Kids"));
    GAObject page;
    GAArray(kids).Get(page, 0);
    GAObject contents;
    GADict(page).Get(contents, GName("Contents"));
    GAStream stream(contents);
    GBuffer data;
    stream.GetData(data);
    if (problem) {
        *problem = static_cast<GAStreamNativeImp*>(stream.GetObjectImp()->AsStream())->GetLengthProblem();
    }
    doc.Close();
    return Text(data);
}

}  // namespace

TEST_F(GANativeStreamEndTest, DataEndAtEndstreamWhateverTheLength) {
    const std::string data = "0123456789";
    const std::string stored = data + "\r\nendstream\nendobj\n7 0 obj\n<< >>\nendobj\n";
    struct Case {
        const char* what;
        std::string bytes;
        int64_t declared;
        int64_t length;
        int32_t problem;
    };
    const std::vector<Case> cases = {
        {"right", stored, 10, 10, 0},
        {"right, line end", stored, 12, 12, 0},
        {"right, blanks before endstream", data + "  \n\n endstream", 10, 10, 0},
        {"right, empty", "endstream", 0, 0, 0},
        {"none", stored, -1, 10, ObjectSyntaxChecker::kLengthMismatch},
        {"zero", stored, 0, 10, ObjectSyntaxChecker::kLengthMismatch},
        {"short", stored, 4, 10, ObjectSyntaxChecker::kLengthMismatch},
        {"long, into the next object", stored, 30, 10, ObjectSyntaxChecker::kLengthMismatch},
        {"past the end", stored, 9999, 10, ObjectSyntaxChecker::kLengthMismatch},
        {"CR before endstream", data + "\rendstream", 3, 10, ObjectSyntaxChecker::kLengthMismatch},
        {"no line end before endstream", data + "endstream", -1, 10, ObjectSyntaxChecker::kLengthMismatch},
        // Without "endstream" the data end before the object's end, the next
        // object's header or the file's end.
        {"endobj", data + "\nendobj\nxref\n0 1\ntrailer\n<< >>\n", 536870911, 10, ObjectSyntaxChecker::kNoEndstream},
        {"next header", data + "\n12 0 obj\n<< >>\nendobj\n", -1, 10, ObjectSyntaxChecker::kNoEndstream},
        {"header at the start", "3 0 obj\n<< >>", -1, 0, ObjectSyntaxChecker::kNoEndstream},
        {"end of file", data, -1, 10, ObjectSyntaxChecker::kNoEndstream},
        // Words that only look like a bound are data.
        {"words", "objects 1 2 objx (end) 1 object 0 objective", -1, 43, ObjectSyntaxChecker::kNoEndstream},
    };
    for (const Case& c : cases) {
        const GANativeStreamEnd end = EndOf(c.bytes, c.declared);
        EXPECT_EQ(end.length, c.length) << c.what;
        EXPECT_EQ(end.problem, c.problem) << c.what;
    }
}

TEST_F(GANativeStreamEndTest, KeywordsAcrossThePiecesOfALongScanAreFound) {
    // The scan reads in pieces: the keyword and a header's numbers fall on a
    // piece's edge somewhere among these.
    for (const int64_t size : {65536 - 12, 65536 - 5, 65536 - 1, 65536, 65536 + 3, 3 * 65536 - 4}) {
        SCOPED_TRACE(size);
        const std::string data(static_cast<size_t>(size), 'x');
        EXPECT_EQ(EndOf(data + "\nendstream", 5).length, size);
        EXPECT_EQ(EndOf(data + "\nendobj", -1).length, size);
        const GANativeStreamEnd header = EndOf(data + "\n4 0 obj", -1);
        EXPECT_EQ(header.length, size);
        EXPECT_EQ(header.problem, ObjectSyntaxChecker::kNoEndstream);
    }
}

// Every case is a page whose content stream has a bad Length. The reader
// recovers the data, records the problem, and a plain full save writes the
// data with their right Length: qpdf finds no fault, and the saved page
// draws what the original draws (pdftoppm recovers the original too).
TEST_F(GANativeStreamEndTest, StreamsWithBadLengthsKeepTheirDataThroughAFullSave) {
    const std::string content = PageContent();
    ASSERT_EQ(content.size(), 248u);
    const std::string flated = Flated(content);
    struct Case {
        const char* what;
        std::string dict;  // before the Length
        std::string length;  // the Length entry's value; "" for none
        std::string data;
        std::string tail;  // after the data
        int32_t problem;
        std::string keyword = "\nstream\n";  // between the dictionary and the data
    };
    const std::string endstream = "\nendstream";
    const std::vector<Case> cases = {
        {"right", "", std::to_string(content.size()), content, endstream, 0},
        {"no Length", "", "", content, endstream, ObjectSyntaxChecker::kLengthMismatch},
        {"Length 0", "", "0", content, endstream, ObjectSyntaxChecker::kLengthMismatch},
        {"too short", "", "100", content, endstream, ObjectSyntaxChecker::kLengthMismatch},
        {"too long, into the next object", "", "290", content, endstream, ObjectSyntaxChecker::kLengthMismatch},
        {"indirect to a missing object", "", "99 0 R", content, endstream, ObjectSyntaxChecker::kLengthMismatch},
        {"not a number", "", "/Long", content, endstream, ObjectSyntaxChecker::kLengthMismatch},
        {"9999, past the end of the file", "", "9999", content, endstream, ObjectSyntaxChecker::kLengthMismatch},
        {"536870911, compressed", "/Filter /FlateDecode", "536870911", flated, endstream,
         ObjectSyntaxChecker::kLengthMismatch},
        {"536870911 without endstream", "/Filter /FlateDecode", "536870911", flated, "",
         ObjectSyntaxChecker::kNoEndstream},
        // The keyword is the stream's all the same when a comment follows it.
        {"a comment after stream", "", std::to_string(content.size()), content, endstream, 0,
         "\nstream % a writer's note\n"},
        {"spaces and a comment after stream", "", std::to_string(content.size()), content, endstream, 0,
         "\nstream  %\r\n"},
    };
    const bool haveQpdf = ovtest::HaveTool("qpdf");
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PdfBuilder b;
        b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>");
        const std::string length = c.length.empty() ? "" : " /Length " + c.length;
        b.Object(4, "<< " + c.dict + length + " >>" + c.keyword + c.data + c.tail);
        b.Object(5, "<< /Producer (a writer) >>");
        b.StartXRef(b.XRefTable(b.Entries(), "/Size 6 /Root 1 0 R /Info 5 0 R"));
        const std::string original = Write("original" + std::to_string(index) + ".pdf", b.Bytes());
        const std::string saved = fScratch.File("saved" + std::to_string(index) + ".pdf");
        ++index;

        int32_t problem = -1;
        EXPECT_EQ(FirstPageContent(original, &problem), content);
        EXPECT_EQ(problem, c.problem);
        savetest::SaveTo(original, saved, 0);
        // Read again, the saved stream holds the data and nothing else.
        EXPECT_EQ(FirstPageContent(saved, &problem), content);
        EXPECT_EQ(problem, 0);
        if (haveQpdf) {
            const savetest::CheckResult check = savetest::QpdfCheck(saved);
            EXPECT_EQ(check.status, 0) << check.output;
        }
        EXPECT_EQ(savetest::ComparePixels(original, saved, fScratch.Path()), "");
    }
}
