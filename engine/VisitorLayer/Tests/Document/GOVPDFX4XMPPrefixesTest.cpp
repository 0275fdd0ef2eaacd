// The check and selection of the prefixes the catalog's metadata packet
// declares for the namespaces PDF/X-4 relies on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GODocument.h"
#include "GOVCheckPDFX4XMPPrefixes.h"
#include "GOVCheckPdfxidXMPNamespace.h"
#include "GOVDeclaredVisitor.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"

using govdoctest::Logged;
using govdoctest::RunVisitor;
using govfixture::Stream;

namespace {

// Declarations go into the rdf:RDF start tag and descriptions between its tags, so a case can
// declare a namespace at either level. The difference matters, because the check treats the two
// places differently.
std::string PrefixPacket(const std::string& rdfDeclarations, const std::string& descriptions) {
    return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
           "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#' " +
           rdfDeclarations + ">" + descriptions + "</rdf:RDF></x:xmpmeta><?xpacket end='w'?>";
}

// The description closes itself and holds no properties: a prefix has to be judged by its
// declaration alone, whether or not anything uses it.
std::string PrefixDescription(const std::string& declarations) {
    return "<rdf:Description rdf:about='' " + declarations + "/>";
}

// Copies by length, so the bytes need no terminating zero.
std::string PrefixBytesText(const GBuffer& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
}

}  // namespace

class GOVPDFX4XMPPrefixesTest : public govfixture::FixtureTest {
protected:
    // The catalog, the pages node and the page take object numbers 1 to 3, so the first extra
    // object is number 4. That is why the cases write "/Metadata 4 0 R".
    std::unique_ptr<GODocument> OpenWith(const std::string& entries, const std::vector<std::string>& objects) {
        std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R " + entries + " >>", govfixture::kPagesObject,
                                           govfixture::kPageObject};
        bodies.insert(bodies.end(), objects.begin(), objects.end());
        // The counter gives each document of a test a file name of its own, starting with
        // prefix1.pdf.
        return Open("prefix" + std::to_string(++fFiles) + ".pdf", bodies);
    }
    int fFiles = 0;
};

TEST_F(GOVPDFX4XMPPrefixesTest, WrongDeclarationsInPacketOrder) {
    const std::string dc = "xmlns:DC='http://purl.org/dc/elements/1.1/'";
    // The same DC declaration is reported on a description but not on rdf:RDF. Missing or
    // undecodable metadata yields nothing, while a packet that breaks off still yields what was
    // declared before the break.
    const struct {
        const char* what;
        std::string entries;
        std::vector<std::string> objects;
        // Each entry reads namespace, prefix used, prefix required. In the first case DC is
        // reported even though a later description declares dc correctly, and x4 follows because
        // it comes later in the packet.
        std::vector<std::string> found;
    } cases[] = {
        {"DC then dc",
         "/Metadata 4 0 R",
         {Stream("/Type /Metadata /Subtype /XML",
                 PrefixPacket("", PrefixDescription(dc) +
                                      PrefixDescription("xmlns:dc='http://purl.org/dc/elements/1.1/' "
                                                        "xmlns:x4='http://ns.adobe.com/xap/1.0/mm/'")))},
         {"http://purl.org/dc/elements/1.1/ DC dc", "http://ns.adobe.com/xap/1.0/mm/ x4 xmpMM"}},
        {"declared on rdf:RDF", "/Metadata 4 0 R", {Stream("/Type /Metadata /Subtype /XML", PrefixPacket(dc, ""))}, {}},
        {"all standard",
         "/Metadata 4 0 R",
         {Stream("/Type /Metadata /Subtype /XML",
                 PrefixPacket("", PrefixDescription("xmlns:pdf='http://ns.adobe.com/pdf/1.3/' "
                                                    "xmlns:pdfxid='http://www.npes.org/pdfx/ns/id/'")))},
         {}},
        {"no metadata", "", {}, {}},
        {"metadata that cannot be decoded",
         "/Metadata 4 0 R",
         {Stream("/Type /Metadata /Subtype /XML /Filter /FlateDecode", "\x78\x9c no deflate data")},
         {}},
        {"a packet broken after the first description",
         "/Metadata 4 0 R",
         {Stream("/Type /Metadata /Subtype /XML", "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>" +
                                                       PrefixDescription("xmlns:PDF='http://ns.adobe.com/pdf/1.3/'") +
                                                       "<unclosed>")},
         {"http://ns.adobe.com/pdf/1.3/ PDF pdf"}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<GODocument> document = OpenWith(c.entries, c.objects);
        std::vector<std::string> found;
        // The finder, the selection and the check visitor run on the same document and must agree.
        // The vector comparison also fixes the order of the findings.
        GOVCheckPDFX4XMPPrefixes::FindWrongPrefixes(
            document.get(), [&found](const GBuffer& uri, const GBuffer& used, const GBuffer& required) {
                found.push_back(PrefixBytesText(uri) + " " + PrefixBytesText(used) + " " + PrefixBytesText(required));
                // Returns true after each finding and still receives the next one, as the two
                // findings of the first case show.
                return true;
            });
        EXPECT_EQ(found, c.found) << c.what;
        // The selection only answers whether there is a wrong prefix, so one finding and two count
        // the same.
        EXPECT_EQ(GOVSelectPDFX4XMPPrefixes().SelectDocument(document.get()), !c.found.empty()) << c.what;
        GOVCheckPDFX4XMPPrefixes check;
        // Without a linked flag HasFailed would stay false whatever the check found.
        check.LinkNew();
        RunVisitor(check, *document);
        // The check logs one required prefix per wrong declaration, so the first case gives two
        // values and not one for the whole document.
        EXPECT_EQ(govdoctest::LoggedValues(check, "RequiredNamespacePrefix").size(), c.found.size()) << c.what;
        EXPECT_EQ(check.HasFailed(), !c.found.empty()) << c.what;
    }
    for (int32_t identity : {GOVCheckPDFX4XMPPrefixes::kIdentity, GOVSelectPDFX4XMPPrefixes::kIdentity}) {
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(identity));
        ASSERT_NE(made, nullptr) << identity;
        // The registry must create the classes written for these two identities, not the generic
        // declared visitor.
        EXPECT_EQ(dynamic_cast<GOVDeclaredVisitor*>(made.get()), nullptr) << identity;
    }
    govdoctest::ExpectPrototype(GOVSelectPDFX4XMPPrefixes::kIdentity,
                                "Select if document XMP contains an invalid name space prefix", 0x20000u);
}

TEST_F(GOVPDFX4XMPPrefixesTest, TheIdentificationNamespaceHoldsOnlyTheVersion) {
    const std::string pdfxid = "xmlns:pdfxid='http://www.npes.org/pdfx/ns/id/'";
    const struct {
        const char* what;
        std::string entries;
        std::vector<std::string> objects;
        // Expected entries in the check's three configurations. Without metadata only the first
        // gets one, and the lack of a version is not reported on top. A packet that merely lacks
        // the namespace counts as having no version.
        size_t missing, invalid, noVersion;
    } cases[] = {
        {"no metadata", "", {}, 1, 0, 0},
        {"the version alone",
         "/Metadata 4 0 R",
         {Stream("/Type /Metadata /Subtype /XML",
                 PrefixPacket("", "<rdf:Description rdf:about='' " + pdfxid +
                                      "><pdfxid:GTS_PDFXVersion>PDF/X-4</pdfxid:GTS_PDFXVersion></rdf:Description>"))},
         0, 0, 0},
        {"two other properties",
         "/Metadata 4 0 R",
         {Stream("/Type /Metadata /Subtype /XML",
                 PrefixPacket("", "<rdf:Description rdf:about='' " + pdfxid +
                                      "><pdfxid:A>a</pdfxid:A><pdfxid:B>b</pdfxid:B></rdf:Description>"))},
         0, 2, 1},
        {"a packet without the namespace",
         "/Metadata 4 0 R",
         {Stream("/Type /Metadata /Subtype /XML", PrefixPacket("", PrefixDescription("")))},
         0, 0, 1},
    };
    for (const auto& c : cases) {
        std::unique_ptr<GODocument> document = OpenWith(c.entries, c.objects);
        GOVCheckPdfxidXMPNamespace check;
        check.LinkNew();
        RunVisitor(check, *document);
        EXPECT_EQ(Logged(check).size(), c.missing) << c.what;
        // One value per foreign property: pdfxid:A and pdfxid:B give 2, and since neither is the
        // version, the third configuration gets its entry as well.
        EXPECT_EQ(govdoctest::LoggedValues(check, "PropertyName", check.GetInvalidConfiguration()).size(), c.invalid)
            << c.what;
        EXPECT_EQ(Logged(check, check.GetVersionMissingConfiguration()).size(), c.noVersion) << c.what;
        // An entry in one of the three configurations is enough to set the flag. The two foreign
        // properties give 0 + 2 + 1 = 3, while the version alone gives 0 and leaves the flag
        // unset.
        EXPECT_EQ(check.HasFailed(), c.missing + c.invalid + c.noVersion > 0) << c.what;
    }
    govdoctest::ExpectPrototype(GOVCheckPdfxidXMPNamespace::kIdentity, "Check pdfxid prefix in XMP name space",
                                0x20000u);
}
