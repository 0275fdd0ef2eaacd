// Metadata packets in UTF-16 and UTF-32, which XMP allows in either byte
// order with or without a byte-order mark, are judged by their content as
// the UTF-8 packet is: well-formed, with the PDF/A identification read and
// the schemas counted alike; code units that are no characters make a
// packet that is not well-formed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GAVCheckPDFAXMPSchemas.h"
#include "GBuffer.h"
#include "GODocument.h"
#include "GOVCheckMetadataWellFormed.h"
#include "GOVCheckPDFAVersionKey.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"

using govdoctest::Logged;
using govdoctest::RunVisitor;
using govfixture::Stream;

namespace {

const char* const kUnicodeXMPDict = "/Type /Metadata /Subtype /XML";

const std::string kUnicodePacket =
    "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
    "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
    "xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/' xmlns:pdf='http://ns.adobe.com/pdf/1.3/'><pdfaid:part>1"
    "</pdfaid:part><pdfaid:conformance>B</pdfaid:conformance><pdf:Producer>P</pdf:Producer></rdf:Description>"
    "</rdf:RDF></x:xmpmeta><?xpacket end='w'?>";

// An ASCII text in code units of `width` bytes, most significant first or
// last, after a byte-order mark when asked.
std::string UnicodeUnits(const std::string& ascii, int width, bool bigEndian, bool mark) {
    std::string out;
    const auto unit = [&](unsigned value) {
        for (int i = 0; i < width; ++i) {
            const int shift = 8 * (bigEndian ? width - 1 - i : i);
            out += static_cast<char>((value >> shift) & 0xFF);
        }
    };
    if (mark) unit(0xFEFF);
    for (const char c : ascii) unit(static_cast<unsigned char>(c));
    return out;
}

}  // namespace

class GOVUnicodeMetadataTest : public govfixture::FixtureTest {
protected:
    std::unique_ptr<GODocument> OpenWithPacket(const std::string& packet) {
        return Open("unicode" + std::to_string(++fFiles) + ".pdf",
                    {"<< /Type /Catalog /Pages 2 0 R /Metadata 4 0 R >>", govfixture::kPagesObject,
                     govfixture::kPageObject, Stream(kUnicodeXMPDict, packet)});
    }
    int fFiles = 0;
};

TEST_F(GOVUnicodeMetadataTest, EveryUnicodeFormIsJudgedByItsContent) {
    const GBuffer utf8(kUnicodePacket.c_str());
    const int32_t schemaProblems = GAVCheckPDFAXMPSchemas::CountPacketProblems(utf8, 1);
    struct FormCase {
        int width;
        bool bigEndian;
        bool mark;
    };
    for (const FormCase& c : std::vector<FormCase>{
             {1, true, false}, {2, true, true}, {2, false, false}, {4, true, true}, {4, true, false},
             {4, false, true}, {4, false, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + (c.bigEndian ? " BE" : " LE") + (c.mark ? " with mark" : ""));
        const std::string packet =
            c.width == 1 ? kUnicodePacket : UnicodeUnits(kUnicodePacket, c.width, c.bigEndian, c.mark);
        std::unique_ptr<GODocument> document = OpenWithPacket(packet);
        GOVCheckMetadataWellFormed wellFormed;
        wellFormed.LinkNew();
        RunVisitor(wellFormed, *document);
        EXPECT_TRUE(Logged(wellFormed).empty());
        EXPECT_FALSE(wellFormed.HasFailed());
        GOVCheckPDFAVersionKey version(1);
        version.LinkNew();
        RunVisitor(version, *document);
        EXPECT_FALSE(version.HasFailed());
        const GBuffer bytes(packet.data(), static_cast<int32_t>(packet.size()));
        EXPECT_EQ(GAVCheckPDFAXMPSchemas::CountPacketProblems(bytes, 1), schemaProblems);
    }

    // A UTF-32 unit beyond U+10FFFF is no character.
    std::string bad = UnicodeUnits(kUnicodePacket, 4, true, true);
    const size_t at = bad.find(std::string("\0\0\0P", 4));
    ASSERT_NE(at, std::string::npos);
    bad.replace(at, 4, std::string("\0\x20\0\0", 4));
    std::unique_ptr<GODocument> document = OpenWithPacket(bad);
    GOVCheckMetadataWellFormed wellFormed;
    wellFormed.LinkNew();
    RunVisitor(wellFormed, *document);
    EXPECT_EQ(Logged(wellFormed), std::vector<std::string>({"Instances=0", "Occurrences=1"}));
    EXPECT_TRUE(wellFormed.HasFailed());
}
