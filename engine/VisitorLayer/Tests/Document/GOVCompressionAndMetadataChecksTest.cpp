// The optimal-compression check with its two selections, and the checks of
// the metadata stream: presence, date, filters and well-formedness.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVCheckMetadataDate.h"
#include "GOVCheckMetadataFilter.h"
#include "GOVCheckMetadataPresent.h"
#include "GOVCheckMetadataType.h"
#include "GOVCheckMetadataWellFormed.h"
#include "GOVCheckModernCompression.h"
#include "GOVDeclaredVisitor.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectContentCompression.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "GString.h"
#include "OvTestSupport.h"

using govdoctest::Logged;
using govdoctest::RunVisitor;
using govfixture::kPagesObject;
using govfixture::Stream;

// Builds small PDF documents from text bodies, opens them and compares what the checks log and
// what the selections answer with the expected results. OpenWith makes most of the documents: a
// test supplies catalog entries, a fragment of the page dictionary and the extra objects that
// these refer to by number. Checks run over a document through RunVisitor and are read back with
// Logged or LoggedValues, while selections are called directly on a document or page. Each check
// that is asked for HasFailed gets LinkNew before its run. Several tests also create visitors by
// identity, to show that the registry hands out the implemented class.
class GOVCompressionAndMetadataChecksTest : public govfixture::FixtureTest {
protected:
    // The catalog, page tree and page take object numbers 1 to 3, so the first element of objects
    // is number 4, the next 5, and so on. References in entries and page must follow this
    // numbering: with two extra streams, "/Contents [4 0 R 5 0 R]" names both. Another fixed body
    // would shift the numbers in every caller.
    std::unique_ptr<GODocument> OpenWith(const std::string& entries, const std::vector<std::string>& objects,
                                         const std::string& page = "") {
        std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R " + entries + " >>", kPagesObject,
                                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] " + page + " >>"};
        bodies.insert(bodies.end(), objects.begin(), objects.end());
        // The counter goes up before use, so a test gets check1.pdf, check2.pdf and so on. A test
        // can therefore open a second document while the first is still in use without sharing its
        // file name. GoogleTest creates a new fixture object for each test, which restarts the
        // count.
        return Open("check" + std::to_string(++fFiles) + ".pdf", bodies);
    }
    int fFiles = 0;
};

namespace {

// Dictionary entries without the enclosing brackets, so that a test can append more, such as a
// filter, before passing them to Stream.
const char* const kCheckXMPDict = "/Type /Metadata /Subtype /XML";

// Puts the properties inside a single rdf:Description. The prefixes x, rdf and xmp are declared
// here; a property with another prefix has to declare it on its own element, as dc:date does
// further down. An empty argument still gives a well-formed packet, just one without properties.
std::string CheckPacket(const std::string& properties) {
    return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
           "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
           "xmlns:xmp='http://ns.adobe.com/xap/1.0/'>" +
           properties + "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>";
}

}  // namespace

TEST_F(GOVCompressionAndMetadataChecksTest, DocumentSelectionOfModernCompression) {
    // The two flags differ just for streams without a filter: unfiltered page content fails the
    // strict run and passes the lenient one, while a lone LZW filter fails both. A metadata stream
    // reached through the Metadata key may stay unfiltered even in the strict run. Each row needs
    // at least one object, because the failure message prints objects[0].
    const struct {
        const char* entries;
        std::vector<std::string> objects;
        bool failsStrict;   // IgnoreNonCompressed false
        bool failsLenient;  // IgnoreNonCompressed true
    } cases[] = {
        {"/Z 4 0 R", {Stream("/Filter /FlateDecode", "x")}, false, false},
        {"/Z 4 0 R", {Stream("/Subtype /Image /Filter /LZWDecode", "x")}, true, true},
        {"/Z 4 0 R", {Stream("/Subtype /Image /Filter /RunLengthDecode", "x")}, true, true},
        {"/Z 4 0 R", {Stream("/Filter /ASCIIHexDecode", "x")}, true, true},
        {"/Z 4 0 R", {Stream("/Filter /ASCII85Decode", "x")}, false, false},
        {"/Z 4 0 R", {Stream("/Filter [/ASCII85Decode /LZWDecode]", "x")}, false, false},
        {"/Z 4 0 R", {Stream("/Filter /Crypt", "x")}, false, false},
        {"/Contents 4 0 R", {Stream("", "x")}, true, false},
        {"/Metadata 4 0 R", {Stream(kCheckXMPDict, "x")}, false, false},
        {"/Metadata [4 0 R]", {Stream(kCheckXMPDict, "x")}, false, false},
        // The first stream of the array sees the key, the second none.
        {"/Metadata [4 0 R 5 0 R]", {Stream(kCheckXMPDict, "x"), Stream(kCheckXMPDict, "y")}, true, false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<GODocument> document = OpenWith(c.entries, c.objects);
        EXPECT_EQ(GOVSelectModernCompression::HasPoorCompression(document->GetGADoc(), false), c.failsStrict)
            << c.entries << " " << c.objects[0];
        EXPECT_EQ(GOVSelectModernCompression::HasPoorCompression(document->GetGADoc(), true), c.failsLenient)
            << c.entries << " " << c.objects[0];
    }
}

TEST_F(GOVCompressionAndMetadataChecksTest, StreamsOfTheInfoDictionaryAreExamined) {
    // Written out by hand because OpenWith offers no access to the trailer. Object 4 serves as the
    // Info dictionary and object 5 is the LZW stream. The catalog does not mention either, so the
    // stream is found only if the search also starts from Info.
    std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>", kPagesObject,
                                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1 1] >>",
                                       "<< /Z 5 0 R >>", Stream("/Filter /LZWDecode", "x")};
    std::string pdf = govfixture::PdfOfObjects(bodies);
    // The 11 is the length of "/Root 1 0 R", so the replacement keeps that entry and adds Info
    // behind it. If the text were absent, find would return npos and replace would throw, so the
    // test cannot go on with an unchanged file.
    pdf.replace(pdf.find("/Root 1 0 R"), 11, "/Root 1 0 R /Info 4 0 R");
    const std::string path = fScratch.File("info.pdf");
    govfixture::WriteFile(path, pdf);
    GODocument document{GPathName(path.c_str())};
    // The lenient mode is used so that a stream without a filter could not produce the expected
    // result; it has to come from the LZW filter.
    EXPECT_TRUE(GOVSelectModernCompression::HasPoorCompression(document.GetGADoc(), true));
}

TEST_F(GOVCompressionAndMetadataChecksTest, TheCheckReportsTheSelectedDocument) {
    std::unique_ptr<GODocument> poor = OpenWith("/Z 4 0 R", {Stream("/Filter /LZWDecode", "x")});
    GOVCheckModernCompression check(false);
    check.LinkNew();
    RunVisitor(check, *poor);
    EXPECT_EQ(Logged(check).size(), 1u);
    EXPECT_TRUE(check.HasFailed());

    std::unique_ptr<GODocument> fine = OpenWith("/Z 4 0 R", {Stream("/Filter /FlateDecode", "x")});
    GOVCheckModernCompression passes(false);
    RunVisitor(passes, *fine);
    EXPECT_TRUE(Logged(passes).empty());

    // The unique_ptr takes over the raw pointer returned by Create. The visitor must not be a
    // GOVDeclaredVisitor, and the ASSERT on the concrete type ends the test before the next line
    // dereferences the cast.
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVCheckModernCompression::kIdentity));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(dynamic_cast<GOVDeclaredVisitor*>(made.get()), nullptr);
    ASSERT_NE(dynamic_cast<GOVCheckModernCompression*>(made.get()), nullptr);
    EXPECT_FALSE(dynamic_cast<GOVCheckModernCompression*>(made.get())->GetIgnoreNonCompressed());
    GString name;
    made->GetName(name);
    EXPECT_EQ(govdoctest::UTF8(name), "Check optimal compression");
}

TEST_F(GOVCompressionAndMetadataChecksTest, PagesWhoseContentLacksFlate) {
    // One content stream without Flate is enough to select the page: in the second row stream 4
    // has it, stream 5 does not, and the answer is true. Flate may stand behind another filter in
    // an array. A page without Contents is not selected.
    const struct {
        const char* page;
        std::vector<std::string> objects;
        bool selected;
    } cases[] = {
        {"/Contents 4 0 R", {Stream("/Filter /FlateDecode", "x")}, false},
        {"/Contents [4 0 R 5 0 R]", {Stream("/Filter /FlateDecode", "x"), Stream("", "y")}, true},
        {"", {}, false},
        {"/Contents 4 0 R", {Stream("/Filter [/ASCII85Decode /FlateDecode]", "x")}, false},
        {"/Contents 4 0 R", {Stream("/Filter /LZWDecode", "x")}, true},
    };
    for (const auto& c : cases) {
        std::unique_ptr<GODocument> document = OpenWith("", c.objects, c.page);
        GOVSelectContentCompression selection;
        GSharedObject<GOPage> page = document->GetPage(0);
        ASSERT_NE(page.Get(), nullptr);
        EXPECT_EQ(selection.SelectBeginPage(page.Get()), c.selected) << c.page;
    }
    // The number is written out instead of taken from a constant, so a changed identity code makes
    // this test fail.
    EXPECT_EQ(GOVSelectContentCompression().GetIdentityCode(), 4215);
}

// The two hits come from two checks, one each: a document without metadata also counts as one
// without a metadata date.
TEST_F(GOVCompressionAndMetadataChecksTest, MissingMetadataGivesTwoHits) {
    std::unique_ptr<GODocument> document = OpenWith("", {});
    GOVCheckMetadataPresent present;
    present.LinkNew();
    RunVisitor(present, *document);
    EXPECT_EQ(Logged(present).size(), 1u);
    EXPECT_TRUE(present.HasFailed());
    GOVCheckMetadataDate date;
    RunVisitor(date, *document);
    EXPECT_EQ(Logged(date).size(), 1u);

    // The value is an integer, not a stream, and still satisfies the presence check, which
    // therefore does not judge what the key holds.
    std::unique_ptr<GODocument> odd = OpenWith("/Metadata 7", {});
    GOVCheckMetadataPresent anything;
    RunVisitor(anything, *odd);
    EXPECT_TRUE(Logged(anything).empty());
}

TEST_F(GOVCompressionAndMetadataChecksTest, TheMetadataDateMustBeThere) {
    // A creation date does not stand in for the metadata date, and a value that cannot be read as
    // a date counts like a missing one.
    const struct {
        const char* properties;
        size_t hits;
    } cases[] = {
        {"<xmp:CreateDate>2024-01-02T03:04:05Z</xmp:CreateDate>", 1},
        {"<xmp:MetadataDate>2024-01-02T03:04:05Z</xmp:MetadataDate>", 0},
        {"<xmp:MetadataDate>no date</xmp:MetadataDate>", 1},
    };
    for (const auto& c : cases) {
        std::unique_ptr<GODocument> document = OpenWith("/Metadata 4 0 R", {Stream(kCheckXMPDict, CheckPacket(c.properties))});
        GOVCheckMetadataDate check;
        RunVisitor(check, *document);
        EXPECT_EQ(Logged(check).size(), c.hits) << c.properties;
    }
}

TEST_F(GOVCompressionAndMetadataChecksTest, FilteredAndMalformedStreamsAreCountedOnce) {
    const std::string good = CheckPacket("");
    // Control case: an unfiltered, well-formed packet must leave both checks silent before the
    // counts below are tested.
    std::unique_ptr<GODocument> clean = OpenWith("/Metadata 4 0 R", {Stream(kCheckXMPDict, good)});
    GOVCheckMetadataFilter noFilter;
    RunVisitor(noFilter, *clean);
    EXPECT_TRUE(Logged(noFilter).empty());
    GOVCheckMetadataWellFormed noMalformed;
    RunVisitor(noMalformed, *clean);
    EXPECT_TRUE(Logged(noMalformed).empty());

    // Stream 4 is filtered and reached twice; stream 5 is filtered and
    // malformed; stream 6 is malformed.
    std::unique_ptr<GODocument> document = OpenWith(
        "/Metadata 4 0 R /A << /Metadata 4 0 R >> /B 5 0 R /C 6 0 R",
        {Stream(std::string(kCheckXMPDict) + " /Filter /ASCIIHexDecode", ovtest::HexText(good) + ">"),
         Stream(std::string(kCheckXMPDict) + " /Filter /ASCIIHexDecode", "3c61>"), Stream(kCheckXMPDict, "<a><b></a>")});
    // Filtered are streams 4 and 5, which gives 2 even though two Metadata keys lead to stream 4;
    // without the single count it would be 3.
    GOVCheckMetadataFilter filter;
    filter.LinkNew();
    RunVisitor(filter, *document);
    EXPECT_EQ(Logged(filter), std::vector<std::string>({"Instances=0", "Occurences=2"}));
    EXPECT_TRUE(filter.HasFailed());
    // Streams 5 and 6 make up this 2. Stream 4 decodes to the good packet and is not counted, so
    // the filter is undone before parsing. Stream 5 decodes to "<a", a tag that never ends, and
    // stream 6 closes a while b is still open.
    GOVCheckMetadataWellFormed wellFormed;
    RunVisitor(wellFormed, *document);
    EXPECT_EQ(Logged(wellFormed), std::vector<std::string>({"Instances=0", "Occurrences=2"}));

    for (int32_t identity : {GOVCheckMetadataPresent::kIdentity, GOVCheckMetadataDate::kIdentity,
                             GOVCheckMetadataFilter::kIdentity, GOVCheckMetadataWellFormed::kIdentity}) {
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(identity));
        ASSERT_NE(made, nullptr) << identity;
        EXPECT_EQ(dynamic_cast<GOVDeclaredVisitor*>(made.get()), nullptr) << identity;
    }
}

TEST_F(GOVCompressionAndMetadataChecksTest, PropertiesOfTheWrongTypeAreReportedOncePerProperty) {
    // The valid ModifyDate must not be reported. The dc:date sequence has two bad items but is
    // expected once, under the type "seq Date", because findings are kept per property and not per
    // item.
    const std::string properties =
        "<xmp:CreateDate>not a date</xmp:CreateDate><xmp:ModifyDate>2024-01-02T03:04:05Z</xmp:ModifyDate>"
        "<dc:date xmlns:dc='http://purl.org/dc/elements/1.1/'><rdf:Seq><rdf:li>bad</rdf:li><rdf:li>worse</rdf:li>"
        "</rdf:Seq></dc:date>";
    std::unique_ptr<GODocument> document =
        OpenWith("/Metadata 4 0 R", {Stream(kCheckXMPDict, CheckPacket(properties))});
    std::vector<std::string> found;
    // Both buffers are copied into a string with their explicit length, so no terminating zero is
    // needed and the results remain after the callback ends. Returning true lets the search go on:
    // the second finding arrives after the first.
    GOVCheckMetadataType::FindInvalidTypes(document.get(), [&found](const GBuffer& property, const GBuffer& type) {
        found.push_back(std::string(reinterpret_cast<const char*>(property.Data()), property.Length()) + " " +
                        std::string(reinterpret_cast<const char*>(type.Data()), type.Length()));
        return true;
    });
    EXPECT_EQ(found, std::vector<std::string>({"xmp:CreateDate Date", "dc:date seq Date"}));
    GOVCheckMetadataType check;
    check.LinkNew();
    RunVisitor(check, *document);
    // Each property is a report item of its own.
    EXPECT_EQ(govdoctest::LoggedValues(check, "RequiredType"), std::vector<std::string>({"Date", "seq Date"}));
    EXPECT_TRUE(check.HasFailed());
    EXPECT_TRUE(GOVSelectInvalidMetadataType().SelectDocument(document.get()));

    // Without metadata there is no property to judge, so the type check and its selection stay
    // quiet, unlike the presence and date checks.
    std::unique_ptr<GODocument> none = OpenWith("", {});
    GOVCheckMetadataType quiet;
    RunVisitor(quiet, *none);
    EXPECT_TRUE(Logged(quiet).empty());
    EXPECT_FALSE(GOVSelectInvalidMetadataType().SelectDocument(none.get()));
    // A date without a time of day is a valid Date value.
    std::unique_ptr<GODocument> fine =
        OpenWith("/Metadata 4 0 R", {Stream(kCheckXMPDict, CheckPacket("<xmp:CreateDate>2024-01-02</xmp:CreateDate>"))});
    EXPECT_FALSE(GOVSelectInvalidMetadataType().SelectDocument(fine.get()));
    for (int32_t identity : {GOVCheckMetadataType::kIdentity, GOVSelectInvalidMetadataType::kIdentity}) {
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(identity));
        ASSERT_NE(made, nullptr) << identity;
        EXPECT_EQ(dynamic_cast<GOVDeclaredVisitor*>(made.get()), nullptr) << identity;
    }
}
