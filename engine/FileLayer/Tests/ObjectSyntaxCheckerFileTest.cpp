// The strict object syntax check run as its users run it: over every object
// of a document's current cross-reference model, streams with their
// "Length", on hand-made files and on real ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "GADoc.h"
#include "GAObjectFactory.h"
#include "GAObjectId.h"
#include "GAXRef.h"
#include "GException.h"
#include "GUTF8Encoding.h"
#include "NativeDocTestSupport.h"
#include "ObjectSyntaxChecker.h"

using doctest::PdfBuilder;

namespace {

// `codes` and `paths` run in parallel: index i of both describes the same error. An object without
// errors has both empty, while `result` keeps what CheckAsRead returned.
struct Finding {
    uint32_t number;
    int32_t result;
    std::vector<int32_t> codes;
    std::vector<std::string> paths;
};

// Every in-use object stored by itself in the current revision, in order
// of number.
std::vector<Finding> CheckEveryObject(const GADoc& doc) {
    // The last table of the list is taken as the current revision, and a document without tables
    // gives no findings.
    GTable<GAXRef*> revisions;
    doc.GetObjectFactory()->GetRevisionXRefs(revisions);
    std::vector<Finding> findings;
    if (revisions.IsEmpty()) return findings;
    GAXRef* xref = revisions[revisions.Count() - 1];
    // Object 0 is the head of the free list, so the walk starts at 1; the highest number is
    // included.
    for (int32_t number = 1; number <= xref->GetMaxObjectNumber(); ++number) {
        // The generation comes from the table itself, so the id matches the entry whatever
        // generation the object has.
        const GAObjectId id(static_cast<uint32_t>(number), xref->GetGeneration(static_cast<uint32_t>(number)));
        // An object inside an object stream has no byte offset of its own at which a checker could
        // start.
        if (!xref->IsInUse(id) || xref->IsInObjectStream(id)) continue;
        const int64_t offset = xref->GetByteOffset(id);
        if (offset <= 0) continue;
        // Each object gets a new checker, so its error list holds nothing of the object before.
        // The errors are copied out because the checker ends with this round.
        ObjectSyntaxChecker checker(*doc.GetPDFFile(), offset);
        Finding finding{static_cast<uint32_t>(number), 0, {}, {}};
        finding.result = checker.CheckAsRead(doc, static_cast<uint32_t>(number));
        for (int32_t i = 0; i < checker.Errors().Count(); ++i) {
            finding.codes.push_back(checker.Errors()[i].Code());
            finding.paths.push_back(checker.Errors()[i].PathText().ToStdString(GUTF8Encoding::Instance()));
        }
        findings.push_back(finding);
    }
    return findings;
}

}  // namespace

// Each test closes the documents it opened at the end of its body, before TearDown stops the
// object layer.
class ObjectSyntaxCheckerFileTest : public doctest::FileLayerTest {
protected:
    GADoc Open(const std::string& path) { return GADoc(doctest::Path(path), GBuffer(), 0); }
};

TEST_F(ObjectSyntaxCheckerFileTest, ReportsTheBrokenObjectsOfAFileAndOnlyThose) {
    PdfBuilder pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.Object(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /MediaBox [0 0 612 792] >>");
    pdf.Stream(4, "", "BT /F1 12 Tf (Hello) Tj ET");
    pdf.Object(5, "<< /Length 3 >>\nstream\nHello\nendstream");  // Length too short
    pdf.Object(6, "<< /Big 4294967296 /Odd <ABC> /Deep << /Name /" + std::string(128, 'x') + " >> >>");
    const int64_t seven = pdf.Position();
    // Written raw because Object() would produce a well-formed header. The builder therefore does
    // not know object 7, and its entry has to be added by hand below.
    pdf.Raw("7  0 obj\n[1 R]\nendobj\n");  // two spaces, a reference without generation
    const int64_t xref = pdf.Position();
    std::vector<PdfBuilder::Entry> entries = pdf.Entries();
    entries.push_back(PdfBuilder::Entry{7, 0, seven, true});
    pdf.XRefTable(entries, "/Size 8 /Root 1 0 R");
    pdf.StartXRef(xref);

    GADoc doc = Open(Write("made.pdf", pdf.Bytes()));
    const std::vector<Finding> findings = CheckEveryObject(doc);
    // The findings come in order of number, so findings[i] belongs to object i + 1.
    ASSERT_EQ(findings.size(), 7u);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(findings[i].codes.empty()) << "object " << findings[i].number;
        // Index 3 is object 4, the only stream among the four sound objects.
        EXPECT_EQ(findings[i].result, i == 3 ? ObjectSyntaxChecker::kStreamChecked : ObjectSyntaxChecker::kObjectChecked);
    }
    const std::string off5 = std::to_string(pdf.OffsetOf(5));
    // The data "Hello" has 5 bytes against a Length of 3. Both errors concern the object as a
    // whole, so their paths are the bare offset without a key.
    EXPECT_EQ(findings[4].codes, (std::vector<int32_t>{17, 25}));
    EXPECT_EQ(findings[4].paths, (std::vector<std::string>{off5, off5}));
    EXPECT_EQ(findings[4].result, ObjectSyntaxChecker::kStreamChecked);
    const std::string off6 = std::to_string(pdf.OffsetOf(6));
    // The codes follow the order of the keys: 4294967296 is 2^32, <ABC> has an odd count of
    // digits, and the name is 128 characters long. The path of a nested value lists each key on
    // the way to it.
    EXPECT_EQ(findings[5].codes, (std::vector<int32_t>{27, 13, 29}));
    EXPECT_EQ(findings[5].paths,
              (std::vector<std::string>{off6 + " /Big", off6 + " /Odd", off6 + " /Deep /Name"}));
    EXPECT_EQ(findings[6].codes, (std::vector<int32_t>{5, 12}));
    EXPECT_EQ(findings[6].result, 0);
    doc.Close();
}

// Real files: every object is checked without an exception, and the usual
// objects of a well-made file mostly pass.
TEST_F(ObjectSyntaxCheckerFileTest, RunsOverEveryObjectOfCorpusFiles) {
    const std::vector<std::string> corpus = doctest::CorpusFiles();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    int64_t checked = 0;
    int64_t clean = 0;
    // The step is the corpus size divided by six, rounded up, so at most six files spread over the
    // corpus are read. With 13 files the step is 3 and indices 0, 3, 6, 9 and 12 are taken.
    for (size_t i = 0; i < corpus.size(); i += (corpus.size() + 5) / 6) {
        GADoc doc;
        try {
            doc = Open(corpus[i]);
        } catch (const GException&) {
            continue;  // not a file the engine opens: nothing to check
        }
        std::vector<Finding> findings;
        // If this throws, the failure is recorded, `findings` stays empty and the loop goes on
        // with the next file.
        EXPECT_NO_THROW(findings = CheckEveryObject(doc)) << corpus[i];
        for (const Finding& finding : findings) {
            ++checked;
            if (finding.codes.empty()) ++clean;
            for (const int32_t code : finding.codes) {
                EXPECT_GE(code, 0) << corpus[i];
                EXPECT_LE(code, ObjectSyntaxChecker::kNestedTooDeep) << corpus[i];
            }
        }
        doc.Close();
    }
    // Fails when no sampled file could be opened, which would otherwise pass without testing
    // anything.
    EXPECT_GT(checked, 0);
    EXPECT_GT(clean, checked / 2);
}

// A page count beyond 32 bits, in a file made to carry one.
TEST_F(ObjectSyntaxCheckerFileTest, FindsTheOversizedIntegerOfACorpusFile) {
    const std::string folder = ovtest::CorpusDir();
    const std::string path = folder + "/poppler-67295-0.pdf";
    std::error_code error;
    // The overload with an error code reports a file system failure as "not there" instead of
    // throwing.
    if (folder.empty() || !std::filesystem::exists(path, error)) GTEST_SKIP() << "no corpus";
    GADoc doc = Open(path);
    std::vector<Finding> withErrors;
    for (const Finding& finding : CheckEveryObject(doc))
        if (!finding.codes.empty()) withErrors.push_back(finding);
    ASSERT_EQ(withErrors.size(), 1u);
    EXPECT_EQ(withErrors[0].number, 6u);
    EXPECT_EQ(withErrors[0].codes, (std::vector<int32_t>{ObjectSyntaxChecker::kIntegerTooLarge}));
    // The object starts at byte 361, and the faulty value sits under its Count key.
    EXPECT_EQ(withErrors[0].paths, (std::vector<std::string>{"361 /Count"}));
    doc.Close();
}
