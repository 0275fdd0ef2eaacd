// The check of the PDF/A identification in the document's XMP metadata
// against a PDF/A level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GODocument.h"
#include "GOVCheckPDFAVersionKey.h"
#include "GOVDeclaredVisitor.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVisitorTestSupport.h"

using govdoctest::Logged;
using govdoctest::RunVisitor;
using govfixture::Stream;

namespace {

// Builds small PDFs whose XMP packet claims a PDF/A part and conformance, runs the check over
// them, and compares the logged PDFATargetVersion hits and the failed state with what a table
// expects. The packet text becomes a metadata stream, the fixture places that stream behind three
// fixed objects, and the catalog entry passed with it points there. A second test makes the
// visitor through the registry and carries its level through stored parameters.
std::string VersionKeyPacket(const std::string& part, const std::string& conformance) {
    return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
           "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
           "xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/'><pdfaid:part>" +
           part + "</pdfaid:part><pdfaid:conformance>" + conformance +
           "</pdfaid:conformance></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>";
}

}  // namespace

class GOVCheckPDFAVersionKeyTest : public govfixture::FixtureTest {
protected:
    // Objects are numbered by position: catalog 1, pages 2, page 3. The first of the extra objects
    // is therefore number 4, which is what the caller's entries have to refer to.
    std::unique_ptr<GODocument> OpenWith(const std::string& entries, const std::vector<std::string>& objects) {
        std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R " + entries + " >>", govfixture::kPagesObject,
                                           govfixture::kPageObject};
        bodies.insert(bodies.end(), objects.begin(), objects.end());
        // The counter is raised before use, so the documents of one test get names of their own:
        // version1.pdf, version2.pdf and so on.
        return Open("version" + std::to_string(++fFiles) + ".pdf", bodies);
    }
    int fFiles = 0;
};

TEST_F(GOVCheckPDFAVersionKeyTest, TheIdentificationMustMeetTheLevel) {
    // The recorded name is # followed by 4310785 plus the level, so level 3 gives #4310788. The
    // part has to match exactly: 2A misses level 1 although A is the stronger letter. Letter case
    // counts too, as 1b misses the level that 1B meets.
    const struct {
        const char* part;
        const char* conformance;
        int32_t level;
        const char* target;  // the level's name text as recorded; null: no hit
    } cases[] = {
        {"1", "B", 1, nullptr}, {"1", "b", 1, "#4310786"}, {"1", "A", 0, nullptr}, {"1", "B", 0, "#4310785"},
        {"2", "U", 4, nullptr}, {"2", "B", 3, nullptr},    {"1", "B", 3, "#4310788"}, {"1", "B", 9, ""},
        // A stronger conformance of the same part meets the weaker level.
        {"1", "A", 1, nullptr}, {"2", "A", 3, nullptr},    {"2", "U", 3, nullptr},    {"2", "A", 4, nullptr},
        {"2", "B", 4, "#4310789"}, {"2", "U", 2, "#4310787"}, {"2", "A", 1, "#4310786"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<GODocument> document =
            OpenWith("/Metadata 4 0 R", {Stream("/Type /Metadata /Subtype /XML", VersionKeyPacket(c.part, c.conformance))});
        GOVCheckPDFAVersionKey check(c.level);
        check.LinkNew();
        RunVisitor(check, *document);
        const std::vector<std::string> expected =
            c.target ? std::vector<std::string>({std::string("PDFATargetVersion=") + c.target}) : std::vector<std::string>();
        EXPECT_EQ(govdoctest::LoggedValues(check, "PDFATargetVersion").size(), expected.size())
            << c.part << c.conformance << " " << c.level;
        // An empty target, as for level 9, still stands for one hit and a failed check; only its
        // text is not compared.
        if (c.target && !std::string(c.target).empty()) {
            EXPECT_EQ(govdoctest::LoggedValues(check, "PDFATargetVersion"), std::vector<std::string>({c.target}));
        }
        EXPECT_EQ(check.HasFailed(), c.target != nullptr) << c.part << c.conformance << " " << c.level;
    }
    // Without metadata the level is not met.
    std::unique_ptr<GODocument> bare = OpenWith("", {});
    GOVCheckPDFAVersionKey check(2);
    RunVisitor(check, *bare);
    EXPECT_EQ(govdoctest::LoggedValues(check, "PDFATargetVersion"), std::vector<std::string>({"#4310787"}));
}

TEST_F(GOVCheckPDFAVersionKeyTest, PrototypeAndStoredLevel) {
    govdoctest::ExpectPrototype(GOVCheckPDFAVersionKey::kIdentity, "Check PDF/A version key", 0x20000u);
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVCheckPDFAVersionKey::kIdentity));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(dynamic_cast<GOVDeclaredVisitor*>(made.get()), nullptr);
    auto* check = dynamic_cast<GOVCheckPDFAVersionKey*>(made.get());
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->GetPDFALevel(), 1);
    govtest::GOVTStoredAction stored;
    // Level 4 differs from the default of 1 checked above, so a load that changed nothing would
    // show.
    GOVCheckPDFAVersionKey(4).SaveParameters(stored.values);
    check->LoadParameters(stored.values);
    EXPECT_EQ(check->GetPDFALevel(), 4);
}
