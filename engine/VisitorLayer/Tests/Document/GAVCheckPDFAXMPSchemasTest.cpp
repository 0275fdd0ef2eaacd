// The walker that counts what keeps metadata streams from describing their
// schemas for PDF/A, and the document check built on it: malformed and
// incomplete descriptions, description namespaces under other prefixes,
// undescribed properties, the schemas each part predefines, unreadable
// streams, real files whose descriptions are sound; and a valid PDF/A-1b
// packet passed by both this check and the metadata type check.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GADeepProcessingStrategy.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAVCheckPDFAXMPSchemas.h"
#include "GBuffer.h"
#include "GODocument.h"
#include "GOVCheckMetadataType.h"
#include "GOVCheckPDFAXMPSchemas.h"
#include "GOVDeclaredVisitor.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVisitorTestSupport.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

using govdoctest::Logged;
using govdoctest::RunVisitorOverPages;
using govfixture::kPageObject;
using govfixture::kPagesObject;
using govfixture::Stream;

namespace {

// Both entries matter to the walker: the stream test below drops /Subtype from one stream and
// expects that stream to add nothing to the count. Tests that want a packet judged therefore pass
// this string whole and append further keys, such as a filter, after it.
const char* const kSchemasXMPDict = "/Type /Metadata /Subtype /XML";

// A packet whose description element declares the description namespaces
// (under `declarations` when given) and holds `body`.
std::string SchemasPacket(const std::string& body, const std::string& declarations = "") {
    // Given declarations replace these three bindings instead of adding to them, so a caller that
    // passes its own must bind every description prefix its body uses. The type and field
    // namespaces are not among the three, which is why bodies with a described structure come with
    // kSchemasAllDescriptionNamespaces.
    const std::string standard =
        "xmlns:pdfaExtension='http://www.aiim.org/pdfa/ns/extension/' "
        "xmlns:pdfaSchema='http://www.aiim.org/pdfa/ns/schema#' "
        "xmlns:pdfaProperty='http://www.aiim.org/pdfa/ns/property#' ";
    // The body goes in unescaped, so callers pass finished markup. The prefixes bound here are
    // present whatever the declarations say: a case that binds the identification namespace to
    // "id" has it bound to "pdfaid" as well, and that second prefix alone is expected to count as
    // a problem.
    return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
           "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
           "xmlns:dc='http://purl.org/dc/elements/1.1/' xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/' "
           "xmlns:sch='http://example.com/schemas-test/' xmlns:xmp='http://ns.adobe.com/xap/1.0/' "
           "xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xmpMM='http://ns.adobe.com/xap/1.0/mm/' "
           "xmlns:stEvt='http://ns.adobe.com/xap/1.0/sType/ResourceEvent#' "
           "xmlns:crs='http://ns.adobe.com/camera-raw-settings/1.0/' xmlns:aux='http://ns.adobe.com/exif/1.0/aux/' "
           "xmlns:photoshop='http://ns.adobe.com/photoshop/1.0/' xmlns:xmpTPg='http://ns.adobe.com/xap/1.0/t/pg/' "
           "xmlns:stFnt='http://ns.adobe.com/xap/1.0/sType/Font#' "
           "xmlns:xmpDM='http://ns.adobe.com/xmp/1.0/DynamicMedia/' xmlns:pdfx='http://ns.adobe.com/pdfx/1.3/' "
           "xmlns:xmpRights='http://ns.adobe.com/xap/1.0/rights/' " +
           (declarations.empty() ? standard : declarations) + ">" + body +
           "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>";
}

// The description of the test schema with its one property "Thing"; the
// schema name is left out on request (PDF/A-2 wants it).
std::string SchemasDescription(bool withName, const std::string& category = "external") {
    // The pieces are worded so that ReplaceOnce can alter one detail: ">Text<" occurs only as the
    // property's value type and ">Thing<" only as its name. The category goes in as given, and its
    // case matters: "external" is accepted while "External" is expected to count as one problem.
    // The std::string around the conditional is needed because both branches are plain character
    // pointers, which could not be joined to the literal before them.
    return "<pdfaExtension:schemas><rdf:Bag><rdf:li rdf:parseType='Resource'>" +
           std::string(withName ? "<pdfaSchema:schema>Test</pdfaSchema:schema>" : "") +
           "<pdfaSchema:namespaceURI>http://example.com/schemas-test/</pdfaSchema:namespaceURI>"
           "<pdfaSchema:prefix>sch</pdfaSchema:prefix><pdfaSchema:property><rdf:Seq>"
           "<rdf:li rdf:parseType='Resource'><pdfaProperty:name>Thing</pdfaProperty:name>"
           "<pdfaProperty:valueType>Text</pdfaProperty:valueType><pdfaProperty:category>" +
           category +
           "</pdfaProperty:category><pdfaProperty:description>d</pdfaProperty:description></rdf:li>"
           "</rdf:Seq></pdfaSchema:property></rdf:li></rdf:Bag></pdfaExtension:schemas>";
}

// Text that lacks the pattern comes back unchanged and without a sign, so the patterns must keep
// step with the wording of SchemasDescription. Enclosing a pattern in angle brackets, as in
// ">Text<", ties it to a whole element value, so it cannot match part of a longer one.
std::string ReplaceOnce(std::string text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

const char* const kSchemasIdentification = "<pdfaid:part>1</pdfaid:part><pdfaid:conformance>B</pdfaid:conformance>";

// What a PDF/A-1b writer typically puts in the packet.
const char* const kSchemasValidPDFA1b =
    "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>Title</rdf:li></rdf:Alt></dc:title>"
    "<dc:creator><rdf:Seq><rdf:li>Author</rdf:li></rdf:Seq></dc:creator>"
    "<dc:format>application/pdf</dc:format>"
    "<xmp:CreateDate>2024-01-02T03:04:05Z</xmp:CreateDate><xmp:ModifyDate>2024-01-02T03:04:05Z</xmp:ModifyDate>"
    "<xmp:MetadataDate>2024-01-02T03:04:05Z</xmp:MetadataDate><xmp:CreatorTool>Writer</xmp:CreatorTool>"
    "<pdf:Producer>Producer</pdf:Producer><pdf:Keywords>a, b</pdf:Keywords>"
    "<xmpMM:DocumentID>uuid:1</xmpMM:DocumentID><xmpMM:InstanceID>uuid:2</xmpMM:InstanceID>"
    "<xmpMM:History><rdf:Seq><rdf:li rdf:parseType='Resource'><stEvt:action>created</stEvt:action>"
    "<stEvt:when>2024-01-02T03:04:05Z</stEvt:when></rdf:li></rdf:Seq></xmpMM:History>"
    "<pdfaid:part>1</pdfaid:part><pdfaid:conformance>B</pdfaid:conformance><pdfaid:amd>2005</pdfaid:amd>";

// A description of the test schema whose property "Box" has a structure
// type of the schema's own, with one field.
const char* const kSchemasStructureDescription =
    "<pdfaExtension:schemas><rdf:Bag><rdf:li rdf:parseType='Resource'>"
    "<pdfaSchema:schema>Test</pdfaSchema:schema>"
    "<pdfaSchema:namespaceURI>http://example.com/schemas-test/</pdfaSchema:namespaceURI>"
    "<pdfaSchema:prefix>sch</pdfaSchema:prefix><pdfaSchema:property><rdf:Seq>"
    "<rdf:li rdf:parseType='Resource'><pdfaProperty:name>Box</pdfaProperty:name>"
    "<pdfaProperty:valueType>bag Pair</pdfaProperty:valueType><pdfaProperty:category>internal</pdfaProperty:category>"
    "<pdfaProperty:description>d</pdfaProperty:description></rdf:li></rdf:Seq></pdfaSchema:property>"
    "<pdfaSchema:valueType><rdf:Seq><rdf:li rdf:parseType='Resource'><pdfaType:type>Pair</pdfaType:type>"
    "<pdfaType:namespaceURI>http://example.com/schemas-test/</pdfaType:namespaceURI>"
    "<pdfaType:prefix>sch</pdfaType:prefix><pdfaType:description>d</pdfaType:description>"
    "<pdfaType:field><rdf:Seq><rdf:li rdf:parseType='Resource'><pdfaField:name>a</pdfaField:name>"
    "<pdfaField:valueType>Integer</pdfaField:valueType><pdfaField:description>d</pdfaField:description>"
    "</rdf:li></rdf:Seq></pdfaType:field></rdf:li></rdf:Seq></pdfaSchema:valueType>"
    "</rdf:li></rdf:Bag></pdfaExtension:schemas>";

// Used in place of the standard bindings of SchemasPacket, so it repeats those three and adds the
// type and field namespaces that kSchemasStructureDescription needs. No blank is needed at the end
// because the packet closes the start tag right after it.
const char* const kSchemasAllDescriptionNamespaces =
    "xmlns:pdfaExtension='http://www.aiim.org/pdfa/ns/extension/' "
    "xmlns:pdfaSchema='http://www.aiim.org/pdfa/ns/schema#' xmlns:pdfaProperty='http://www.aiim.org/pdfa/ns/property#' "
    "xmlns:pdfaType='http://www.aiim.org/pdfa/ns/type#' xmlns:pdfaField='http://www.aiim.org/pdfa/ns/field#'";

}  // namespace

// Builds small PDF files around hand-written packets and walks them from the catalog. The standard
// codes used throughout are 6 for PDF/A-1 and 7 for PDF/A-2, as the expected columns of the tables
// below show.
class GAVCheckPDFAXMPSchemasTest : public govfixture::FixtureTest {
protected:
    // The catalog, the page tree and the page take object numbers 1 to 3, so the first entry of
    // `objects` is object 4, the next 5, and so on. The references in `entries` must be written to
    // match, as in "/Metadata 4 0 R" for a single stream.
    std::unique_ptr<GODocument> OpenWith(const std::string& entries, const std::vector<std::string>& objects) {
        std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R " + entries + " >>", kPagesObject,
                                           kPageObject};
        bodies.insert(bodies.end(), objects.begin(), objects.end());
        // The counter goes up before use, so a test's files are called schemas1.pdf, schemas2.pdf
        // and so on. Tests open a second document while the first is still alive, and with one
        // shared name the later file would take the place of the earlier.
        return Open("schemas" + std::to_string(++fFiles) + ".pdf", bodies);
    }
    // The walk starts at the catalog and follows what hangs from it, so a stream has to be
    // reachable from there to be judged, under whatever key. A new walker for each call keeps the
    // count of one walk out of the next, which lets a test walk the same document under both
    // codes.
    static int32_t Walk(GODocument& document, int32_t standardCode) {
        GADict catalog;
        document.GetGADoc().GetCatalog(catalog);
        GAVCheckPDFAXMPSchemas walker(standardCode);
        GADeepProcessingStrategy strategy;
        catalog.Accept(walker, strategy);
        return walker.GetCount();
    }
    // The test framework makes a new fixture object for each test, so the numbering starts again
    // with every test.
    int fFiles = 0;
};

// Each row gives a packet and the number of problems expected under PDF/A-1 and PDF/A-2. Problems
// add up by property: sch:Thing and sch:Other without a description make 2, and the two camera raw
// properties make 2 under PDF/A-1 but 0 under PDF/A-2. In the structure rows the description names
// the field "a", so a value with "a" gives 0 and one with "b" gives 1.
TEST_F(GAVCheckPDFAXMPSchemasTest, PacketProblemsAreCounted) {
    // Describes sch:Thing and then uses it. The row for an undescribed property uses the same
    // element without the description, so the two rows together show that the description is what
    // makes the difference.
    const std::string described = SchemasDescription(true) + "<sch:Thing>x</sch:Thing>";
    const struct {
        const char* what;
        std::string packet;
        int32_t pdfa1, pdfa2;
    } cases[] = {
        {"predefined properties only", SchemasPacket("<dc:format>application/pdf</dc:format>"), 0, 0},
        // ISO 19005 defines the identification schema: it needs no
        // description.
        {"identification undescribed", SchemasPacket(kSchemasIdentification), 0, 0},
        {"a PDF/A-1b packet", SchemasPacket(kSchemasValidPDFA1b), 0, 0},
        // The container, its descriptions and the described structure
        // fields are all described.
        {"a described structure",
         SchemasPacket(std::string(kSchemasStructureDescription) +
                           "<sch:Box><rdf:Bag><rdf:li rdf:parseType='Resource'><sch:a>1</sch:a></rdf:li></rdf:Bag>"
                           "</sch:Box>",
                       kSchemasAllDescriptionNamespaces),
         0, 0},
        {"an undescribed structure field",
         SchemasPacket(std::string(kSchemasStructureDescription) +
                           "<sch:Box><rdf:Bag><rdf:li rdf:parseType='Resource'><sch:b>1</sch:b></rdf:li></rdf:Bag>"
                           "</sch:Box>",
                       kSchemasAllDescriptionNamespaces),
         1, 1},
        // Properties the XMP Specification added in its 2005 edition are
        // predefined for PDF/A-2 only.
        {"camera raw properties", SchemasPacket("<crs:Exposure>0.00</crs:Exposure><crs:HasCrop>False</crs:HasCrop>"), 2,
         0},
        {"additional EXIF property", SchemasPacket("<aux:Lens>50mm</aux:Lens>"), 1, 0},
        {"an added Photoshop property", SchemasPacket("<photoshop:ColorMode>3</photoshop:ColorMode>"), 1, 0},
        {"a font structure of the paged-text schema",
         SchemasPacket("<xmpTPg:Fonts><rdf:Bag><rdf:li rdf:parseType='Resource'><stFnt:fontName>F</stFnt:fontName>"
                       "</rdf:li></rdf:Bag></xmpTPg:Fonts>"),
         1, 0},
        {"a dynamic media marker",
         SchemasPacket("<xmpDM:markers><rdf:Seq><rdf:li rdf:parseType='Resource'><xmpDM:name>M</xmpDM:name>"
                       "</rdf:li></rdf:Seq></xmpDM:markers>"),
         1, 0},
        // PDF/X identification is no predefined schema for PDF/A.
        {"a PDF/X property", SchemasPacket("<pdfx:GTS_PDFXVersion>PDF/X-1:2001</pdfx:GTS_PDFXVersion>"), 1, 1},
        {"a described property", SchemasPacket(described), 0, 0},
        {"an undescribed property", SchemasPacket("<sch:Thing>x</sch:Thing><sch:Other>y</sch:Other>"), 2, 2},
        {"a description without schema name", SchemasPacket(SchemasDescription(false) + "<sch:Thing>x</sch:Thing>"),
         0, 1},
        {"a malformed category", SchemasPacket(SchemasDescription(true, "External") + "<sch:Thing>x</sch:Thing>"),
         1, 1},
        // The description namespaces count once together however many
        // are bound elsewhere; the identification namespace on its own.
        {"description namespaces under other prefixes",
         SchemasPacket("<dc:format>a</dc:format>",
                       "xmlns:pdfaExtension='http://www.aiim.org/pdfa/ns/extension/' "
                       "xmlns:s='http://www.aiim.org/pdfa/ns/schema#' xmlns:p='http://www.aiim.org/pdfa/ns/property#' "
                       "xmlns:ty='http://www.aiim.org/pdfa/ns/type#'"),
         1, 1},
        {"the field namespace under another prefix",
         SchemasPacket("<dc:format>a</dc:format>", "xmlns:f='http://www.aiim.org/pdfa/ns/field#'"), 1, 1},
        {"the identification namespace under another prefix",
         SchemasPacket("<dc:format>a</dc:format>", "xmlns:id='http://www.aiim.org/pdfa/ns/id/'"), 1, 1},
        {"a packet that does not parse", "<a><b></a>", 0, 0},
        // PDF/A-2 names the corrigendum a file conforms to.
        {"the identification's corrigendum", SchemasPacket("<pdfaid:part>2</pdfaid:part><pdfaid:corr>1</pdfaid:corr>"),
         1, 0},
        // Descriptions copy value type names from the XMP specification's
        // tables; a choice of another type is no known type.
        {"a choice in the XMP specification's words",
         SchemasPacket(ReplaceOnce(SchemasDescription(true), ">Text<", ">Closed Choice of Integer<") +
                       "<sch:Thing>1</sch:Thing>"),
         0, 0},
        {"an open choice of texts", SchemasPacket(ReplaceOnce(SchemasDescription(true), ">Text<", ">Open Choice of Text<")),
         0, 0},
        {"a choice of an unknown type",
         SchemasPacket(ReplaceOnce(SchemasDescription(true), ">Text<", ">Closed Choice of Thing<")), 1, 1},
        {"a GUID", SchemasPacket(ReplaceOnce(SchemasDescription(true), ">Text<", ">GUID<")), 0, 0},
        // Aliases are judged as written: xmp:Author and pdf:Title are no
        // properties of their schemas, whatever the toolkit folds them into.
        {"aliases", SchemasPacket("<xmp:Author>A</xmp:Author><pdf:Title>T</pdf:Title>"), 2, 2},
    };
    for (const auto& c : cases) {
        // The packet is counted straight from memory, with no PDF around it. The length is passed
        // explicitly, so the bytes are not taken for terminated text, and the cast is there
        // because the buffer's length is a 32-bit integer.
        const GBuffer packet(c.packet.data(), static_cast<int32_t>(c.packet.size()));
        // Both codes judge the same bytes, so a difference between the columns can come only from
        // the rules of the part. A failed expectation does not end the loop, and the row's label
        // in the message tells which packet it was.
        EXPECT_EQ(GAVCheckPDFAXMPSchemas::CountPacketProblems(packet, 6), c.pdfa1) << c.what;
        EXPECT_EQ(GAVCheckPDFAXMPSchemas::CountPacketProblems(packet, 7), c.pdfa2) << c.what;
    }
}

TEST_F(GAVCheckPDFAXMPSchemasTest, StreamsAreJudgedOnceAndOnlyAsMetadata) {
    // One undescribed property makes one problem for each packet that is judged, so the totals
    // below can be read as a number of streams.
    const std::string undescribed = SchemasPacket("<sch:Other>y</sch:Other>");
    // Stream 4 is reached twice, stream 5 lacks "Subtype", stream 6 cannot
    // be decoded, stream 7 comes after it.
    std::unique_ptr<GODocument> document = OpenWith(
        "/Metadata 4 0 R /A << /Metadata 4 0 R >> /B 5 0 R /C 6 0 R /D 7 0 R",
        {Stream(kSchemasXMPDict, undescribed), Stream("/Type /Metadata", undescribed),
         Stream(std::string(kSchemasXMPDict) + " /Filter /FlateDecode", "\x78\x9c no deflate data"),
         Stream(kSchemasXMPDict, undescribed)});
    // Stream 4 counts once though two references lead to it, and stream 5 is passed over. The
    // total of 3 is then one each for streams 4, 6 and 7: a stream that cannot be decoded is
    // itself a problem and does not end the walk. That differs from a packet that decodes but does
    // not parse, which counts 0 in the table above.
    EXPECT_EQ(Walk(*document, 6), 3);
    // A catalog without metadata is no problem to this count; the walk ends with 0 instead of
    // reporting that a packet is absent.
    std::unique_ptr<GODocument> none = OpenWith("", {});
    EXPECT_EQ(Walk(*none, 6), 0);
}

TEST_F(GAVCheckPDFAXMPSchemasTest, TheCheckReportsTheCountAtTheDocumentEnd) {
    // The packet has two separate problems: the description lacks the schema name, and sch:Other
    // is described nowhere. PDF/A-2 minds both and reports 2, while PDF/A-1 minds only the second
    // and reports 1. sch:Thing is described and adds nothing under either.
    std::unique_ptr<GODocument> document = OpenWith(
        "/Metadata 4 0 R", {Stream(kSchemasXMPDict, SchemasPacket(SchemasDescription(false) + "<sch:Thing>x</sch:Thing>"
                                                                 "<sch:Other>y</sch:Other>"))});
    GOVCheckPDFAXMPSchemas pdfa2(7);
    pdfa2.LinkNew();
    RunVisitorOverPages(pdfa2, *document);
    EXPECT_EQ(Logged(pdfa2), std::vector<std::string>({"Instances=0", "Occurrences=2"}));
    EXPECT_TRUE(pdfa2.HasFailed());
    // A second check object runs over the same document, so its log holds only its own result and
    // the code given to the constructor is the only thing that differs.
    GOVCheckPDFAXMPSchemas pdfa1(6);
    pdfa1.LinkNew();
    RunVisitorOverPages(pdfa1, *document);
    EXPECT_EQ(Logged(pdfa1), std::vector<std::string>({"Instances=0", "Occurrences=1"}));

    // The description covers sch:Thing, but the packet never uses it: describing an unused
    // property is no problem.
    std::unique_ptr<GODocument> sound =
        OpenWith("/Metadata 4 0 R", {Stream(kSchemasXMPDict, SchemasPacket(SchemasDescription(true)))});
    GOVCheckPDFAXMPSchemas quiet(7);
    quiet.LinkNew();
    RunVisitorOverPages(quiet, *sound);
    // With no problems the check logs nothing at all, not a line with a count of zero, and it does
    // not fail.
    EXPECT_TRUE(Logged(quiet).empty());
    EXPECT_FALSE(quiet.HasFailed());
}

TEST_F(GAVCheckPDFAXMPSchemasTest, AValidPDFA1bPacketPassesTheSchemaAndTypeChecks) {
    std::unique_ptr<GODocument> document =
        OpenWith("/Metadata 4 0 R", {Stream(kSchemasXMPDict, SchemasPacket(kSchemasValidPDFA1b))});
    // The packet identifies itself as part 1, yet it has to pass under code 7 too. The code handed
    // to the check chooses the rules; the part number written in the packet does not.
    for (int32_t code : {6, 7}) {
        GOVCheckPDFAXMPSchemas check(code);
        check.LinkNew();
        RunVisitorOverPages(check, *document);
        EXPECT_TRUE(Logged(check).empty()) << code;
        EXPECT_FALSE(check.HasFailed()) << code;
    }
    std::vector<std::string> wrong;
    // The callback gets the name of an offending property and the type it should have had. Here
    // the names are gathered so that a failure shows which properties were reported, not just that
    // there were some.
    GOVCheckMetadataType::FindInvalidTypes(document.get(), [&wrong](const GBuffer& property, const GBuffer&) {
        // The text is built from pointer and length, so nothing depends on the buffer ending in a
        // zero byte.
        wrong.push_back(std::string(reinterpret_cast<const char*>(property.Data()), property.Length()));
        return true;
    });
    EXPECT_EQ(wrong, std::vector<std::string>());
}

// A predefined property in the form of another type is reported by the
// type check, whatever its text.
TEST_F(GAVCheckPDFAXMPSchemasTest, TheTypeCheckReportsValuesOfTheWrongForm) {
    // Two bad properties are added to the valid packet: photoshop:City holds a sequence where Text
    // is required, and xmpRights:Owner holds plain text where a bag is required. Since the packet
    // passes without them, whatever is reported comes from these two.
    std::unique_ptr<GODocument> document = OpenWith(
        "/Metadata 4 0 R",
        {Stream(kSchemasXMPDict,
                SchemasPacket(std::string(kSchemasValidPDFA1b) +
                              "<photoshop:City><rdf:Seq><rdf:li>Paris</rdf:li></rdf:Seq></photoshop:City>"
                              "<xmpRights:Owner>Owner</xmpRights:Owner>"))});
    std::vector<std::string> wrong;
    GOVCheckMetadataType::FindInvalidTypes(document.get(), [&wrong](const GBuffer& property, const GBuffer& type) {
        wrong.push_back(std::string(reinterpret_cast<const char*>(property.Data()), property.Length()) + " " +
                        std::string(reinterpret_cast<const char*>(type.Data()), type.Length()));
        // Returning true lets the search go on: both properties are expected to arrive, one call
        // each.
        return true;
    });
    // Sorting frees the comparison from the order in which the properties are reported.
    std::sort(wrong.begin(), wrong.end());
    EXPECT_EQ(wrong, std::vector<std::string>({"photoshop:City Text", "xmpRights:Owner bag ProperName"}));
    // A form the toolkit would change on reading is judged as written: a
    // plain dc:contributor is no bag.
    std::unique_ptr<GODocument> contributor = OpenWith(
        "/Metadata 4 0 R", {Stream(kSchemasXMPDict, SchemasPacket(std::string(kSchemasValidPDFA1b) +
                                                                   "<dc:contributor>Editor</dc:contributor>"))});
    std::vector<std::string> plain;
    GOVCheckMetadataType::FindInvalidTypes(contributor.get(), [&plain](const GBuffer& property, const GBuffer&) {
        plain.push_back(std::string(reinterpret_cast<const char*>(property.Data()), property.Length()));
        return true;
    });
    // The single entry also shows that dc:creator, properly written as a sequence in the same
    // packet, is not reported along with it.
    EXPECT_EQ(plain, std::vector<std::string>({"dc:contributor"}));
    // The same findings through the check itself, run on the first document and not on the one
    // with the contributor. The values are compared unsorted here, so the order counts: City's
    // type comes before Owner's, as in the packet.
    GOVCheckMetadataType check;
    check.LinkNew();
    govdoctest::RunVisitor(check, *document);
    EXPECT_EQ(govdoctest::LoggedValues(check, "RequiredType"), std::vector<std::string>({"Text", "bag ProperName"}));
    EXPECT_TRUE(check.HasFailed());
}

// PDF/A-2 runs judge the value types of the XMP edition they accept, and
// every PDF/A run those of the packet's extension schemas; other runs keep
// to the 2004 edition's predefined properties.
TEST_F(GAVCheckPDFAXMPSchemasTest, TheTypeCheckJudgesByTheSchemasOfTheRun) {
    // The value of the field sch:a goes between the two halves. The description makes that field
    // an Integer, so "1" passes and "one" is wrong. The report then names the outer property with
    // its full type, "sch:Box bag Pair", and not the field inside it.
    const std::string box = "<sch:Box><rdf:Bag><rdf:li rdf:parseType='Resource'><sch:a>";
    const std::string boxEnd = "</sch:a></rdf:li></rdf:Bag></sch:Box>";
    // The report quotes the type as the packet words it, so a wrong value is expected as
    // "sch:Thing Closed Choice of Integer". The value "2" fits and "two" does not, but a run
    // outside PDF/A stays silent about both because it does not consult the packet's own
    // descriptions.
    const std::string choice = ReplaceOnce(SchemasDescription(true), ">Text<", ">Closed Choice of Integer<");
    const struct {
        const char* what;
        std::string body;
        std::string declarations;
        // What each run should report, as "property type": `other` for a run that is not PDF/A,
        // then PDF/A-1 and PDF/A-2. The rating "high" shows up in the last column only, a bad
        // value of a described type in the last two, and a bad xmp:CreateDate in all three, since
        // its predefined type holds whatever the packet says.
        std::vector<std::string> other, pdfa1, pdfa2;
    } cases[] = {
        {"a project link as plain text", "<xmpDM:projectRef>project</xmpDM:projectRef>", "", {}, {},
         {"xmpDM:projectRef ProjectLink"}},
        {"a project link",
         "<xmpDM:projectRef rdf:parseType='Resource'><xmpDM:type>movie</xmpDM:type><xmpDM:path>file:///p</xmpDM:path>"
         "</xmpDM:projectRef>",
         "", {}, {}, {}},
        {"a rating that is no integer", "<xmp:Rating>high</xmp:Rating>", "", {}, {}, {"xmp:Rating Integer"}},
        {"a field of the wrong type in a 2005 structure",
         "<xmpTPg:Fonts><rdf:Bag><rdf:li rdf:parseType='Resource'><stFnt:composite>maybe</stFnt:composite></rdf:li>"
         "</rdf:Bag></xmpTPg:Fonts>",
         "", {}, {}, {"xmpTPg:Fonts bag Font"}},
        {"a described structure", kSchemasStructureDescription + box + "1" + boxEnd, kSchemasAllDescriptionNamespaces,
         {}, {}, {}},
        {"a described structure's field of the wrong type", kSchemasStructureDescription + box + "one" + boxEnd,
         kSchemasAllDescriptionNamespaces, {}, {"sch:Box bag Pair"}, {"sch:Box bag Pair"}},
        {"a described bag as plain text", std::string(kSchemasStructureDescription) + "<sch:Box>1</sch:Box>",
         kSchemasAllDescriptionNamespaces, {}, {"sch:Box bag Pair"}, {"sch:Box bag Pair"}},
        {"a described choice of integers", choice + "<sch:Thing>2</sch:Thing>", "", {}, {}, {}},
        {"a described choice of integers given a text", choice + "<sch:Thing>two</sch:Thing>", "", {},
         {"sch:Thing Closed Choice of Integer"}, {"sch:Thing Closed Choice of Integer"}},
        // A packet cannot retype a predefined property.
        {"a predefined property described again",
         ReplaceOnce(ReplaceOnce(SchemasDescription(true), "http://example.com/schemas-test/",
                                 "http://ns.adobe.com/xap/1.0/"),
                     ">Thing<", ">CreateDate<") +
             "<xmp:CreateDate>yesterday</xmp:CreateDate>",
         "", {"xmp:CreateDate Date"}, {"xmp:CreateDate Date"}, {"xmp:CreateDate Date"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<GODocument> document =
            OpenWith("/Metadata 4 0 R", {Stream(kSchemasXMPDict, SchemasPacket(c.body, c.declarations))});
        // Each run pairs a standard code with the address of its expected column, which avoids
        // copying the lists. The three runs share one document, so the type check must leave it
        // unchanged for the later runs to judge the same packet.
        for (const auto& run : {std::make_pair(0, &c.other), std::make_pair(6, &c.pdfa1), std::make_pair(7, &c.pdfa2)}) {
            // Declared inside the loop so that each run starts with an empty list; findings of the
            // run before would otherwise be compared again.
            std::vector<std::string> wrong;
            GOVCheckMetadataType::FindInvalidTypes(
                document.get(),
                [&wrong](const GBuffer& property, const GBuffer& type) {
                    wrong.push_back(std::string(reinterpret_cast<const char*>(property.Data()), property.Length()) +
                                    " " + std::string(reinterpret_cast<const char*>(type.Data()), type.Length()));
                    return true;
                },
                run.first);
            // No sorting is needed here: each row expects at most one entry per run.
            EXPECT_EQ(wrong, *run.second) << "standard kind " << run.first;
        }
    }
}

// Value types a packet describes may refer to each other in any order and
// in circles; a chain of them, each described after the one that uses
// it, ends in a circle.
TEST_F(GAVCheckPDFAXMPSchemasTest, DescribedValueTypesThatReferToEachOther) {
    // Long enough that following the references from T0 passes through 2000 types before it is
    // back at T0. Expanding the types fully before looking at a value would never end on such a
    // circle.
    const int kTypes = 2000;
    // The loop below counts down, so T1999 is written first and T0 last. T1998 thus refers to a
    // type already described, while T1999 refers to T0, since (1999 + 1) % 2000 is 0, and T0 comes
    // at the very end. Each type also has an Integer field "n", which gives the values below
    // something that can be wrong.
    std::string types;
    // Type i has a field of type i + 1, described before it; the last one
    // refers back to the first.
    for (int i = kTypes - 1; i >= 0; --i)
        types += "<rdf:li rdf:parseType='Resource'><pdfaType:type>T" + std::to_string(i) +
                 "</pdfaType:type><pdfaType:namespaceURI>http://example.com/schemas-test/</pdfaType:namespaceURI>"
                 "<pdfaType:prefix>sch</pdfaType:prefix><pdfaType:description>d</pdfaType:description>"
                 "<pdfaType:field><rdf:Seq><rdf:li rdf:parseType='Resource'><pdfaField:name>next</pdfaField:name>"
                 "<pdfaField:valueType>seq T" +
                 std::to_string((i + 1) % kTypes) +
                 "</pdfaField:valueType><pdfaField:description>d</pdfaField:description></rdf:li>"
                 "<rdf:li rdf:parseType='Resource'><pdfaField:name>n</pdfaField:name>"
                 "<pdfaField:valueType>Integer</pdfaField:valueType><pdfaField:description>d</pdfaField:description>"
                 "</rdf:li></rdf:Seq></pdfaType:field></rdf:li>";
    // The schema's one property, Chain, is of type T0, the entry to the circle. Its type is named
    // before the list that describes it begins, so the name cannot be resolved at the point where
    // it is first read.
    const std::string description =
        "<pdfaExtension:schemas><rdf:Bag><rdf:li rdf:parseType='Resource'><pdfaSchema:schema>Test</pdfaSchema:schema>"
        "<pdfaSchema:namespaceURI>http://example.com/schemas-test/</pdfaSchema:namespaceURI>"
        "<pdfaSchema:prefix>sch</pdfaSchema:prefix><pdfaSchema:property><rdf:Seq>"
        "<rdf:li rdf:parseType='Resource'><pdfaProperty:name>Chain</pdfaProperty:name>"
        "<pdfaProperty:valueType>T0</pdfaProperty:valueType><pdfaProperty:category>internal</pdfaProperty:category>"
        "<pdfaProperty:description>d</pdfaProperty:description></rdf:li></rdf:Seq></pdfaSchema:property>"
        "<pdfaSchema:valueType><rdf:Seq>" +
        types + "</rdf:Seq></pdfaSchema:valueType></rdf:li></rdf:Bag></pdfaExtension:schemas>";
    for (const char* n : {"1", "one"}) {
        SCOPED_TRACE(n);
        // The outer "n" is always 1, and the changing value sits in the "n" of an item of "next",
        // which is of type T1. The check therefore has to follow one link of the chain to find a
        // wrong value. The inner item has no "next" of its own, which ends the nesting and is not
        // reported as a missing field.
        std::unique_ptr<GODocument> document = OpenWith(
            "/Metadata 4 0 R",
            {Stream(kSchemasXMPDict,
                    SchemasPacket(description +
                                      "<sch:Chain rdf:parseType='Resource'><sch:n>1</sch:n><sch:next><rdf:Seq>"
                                      "<rdf:li rdf:parseType='Resource'><sch:n>" +
                                      n + "</sch:n></rdf:li></rdf:Seq></sch:next></sch:Chain>",
                                  kSchemasAllDescriptionNamespaces))});
        std::vector<std::string> wrong;
        GOVCheckMetadataType::FindInvalidTypes(
            document.get(),
            [&wrong](const GBuffer& property, const GBuffer&) {
                wrong.push_back(std::string(reinterpret_cast<const char*>(property.Data()), property.Length()));
                return true;
            },
            7);
        // The loop variable is a character pointer, so it is made a string to compare the text and
        // not the address. For "one" the report names the outermost property, sch:Chain, though
        // the wrong value lies two levels down.
        EXPECT_EQ(wrong, std::string(n) == "1" ? std::vector<std::string>() : std::vector<std::string>({"sch:Chain"}));
    }
}

TEST_F(GAVCheckPDFAXMPSchemasTest, PrototypeParameterAndStorage) {
    govdoctest::ExpectPrototype(GOVCheckPDFAXMPSchemas::kIdentity,
                                "Check for XMP schema definitions as required by PDF/A", 0x20000u);
    // The registry hands back a pointer that the caller owns. `check` below only borrows the same
    // object, so it must not be used once `made` is gone.
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVCheckPDFAXMPSchemas::kIdentity));
    ASSERT_NE(made, nullptr);
    // The object made for this identity has to be the check's own class and not a declared
    // visitor, so this cast must fail and the next one must succeed.
    EXPECT_EQ(dynamic_cast<GOVDeclaredVisitor*>(made.get()), nullptr);
    auto* check = dynamic_cast<GOVCheckPDFAXMPSchemas*>(made.get());
    ASSERT_NE(check, nullptr);
    // A check made by the registry has had no code given to it and starts with PDF/A-1.
    EXPECT_EQ(check->GetVersionCode(), 6);
    // The stored value has to differ from the starting value of 6: if loading did nothing, `check`
    // would still answer 6 and the comparison after it would fail.
    GOVCheckPDFAXMPSchemas seven(7);
    govtest::GOVTStoredAction stored;
    seven.SaveParameters(stored.values);
    check->LoadParameters(stored.values);
    EXPECT_EQ(check->GetVersionCode(), 7);
    // Cloned after loading, so the copy can answer 7 only if the code is carried over; a newly
    // made check would answer 6.
    std::unique_ptr<GOVisitorBase> clone(check->Clone());
    EXPECT_EQ(dynamic_cast<GOVCheckPDFAXMPSchemas*>(clone.get())->GetVersionCode(), 7);
}

TEST_F(GAVCheckPDFAXMPSchemasTest, CorpusFilesDescribeTheirSchemas) {
    const std::string dir = ovtest::CorpusDir();
    // The corpus is optional. Without it the test is reported as skipped, not as passed, and the
    // macro leaves the test at once.
    if (dir.empty()) GTEST_SKIP() << "no corpus";
    for (const char* name : {"blendmode.pdf", "issue2956.pdf"}) {
        SCOPED_TRACE(name);
        // These files are opened in place by their path and not built through OpenWith, and each
        // document is closed at the end of its turn in the loop. The path is handed over as UTF-8.
        GODocument document{GPathName(GString((dir + "/" + name).c_str(), GUTF8Encoding::Instance()))};
        // One open document serves both walks. Their real descriptions must satisfy the stricter
        // demand of PDF/A-2 for a schema name as well as the smaller predefined set of PDF/A-1.
        EXPECT_EQ(Walk(document, 6), 0);
        EXPECT_EQ(Walk(document, 7), 0);
    }
}
