// The document content kinds check over small files that carry form
// fields, thumbnails, bookmarks, article threads or marked content; the
// XFA form check and the XMP file identifier check and selection, with
// hostile inputs among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GAStream.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GODocument.h"
#include "GOVCheckMetaData.h"
#include "GOVCheckXFAForm.h"
#include "GOVCheckXMPFileIdentifiers.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectXMPFileIdentifiers.h"
#include "GOValueDict.h"
#include "GrRDBSliceDoc.h"
#include "GrRDBSlicePage.h"
#include "GrRecord.h"

using govdoctest::Logged;
using govdoctest::RunVisitor;
using govdoctest::RunVisitorOverPages;
using govfixture::PdfOfObjects;
using govfixture::Stream;

namespace {

// Small PDFs are built from object strings, the checks are run over them, and the logged records
// are compared with expected counts, pages and values. The fixture supplies the one-page file and
// the helpers that turn log entries and report slices into plain numbers. Most tests walk a table
// of cases, opening a new document and a new check for each row, so that no hits carry over.
// Others store a check's parameters and load them into a second instance, or compare the result
// with qpdf. Object numbers in the strings follow list positions, so inserting an object shifts
// each reference after it.
const char kGOVDCKPage[] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>";

// The properties go into a second description element that declares the xmpMM prefix. The text
// first closes the element the packet helper has opened and leaves its own open, so that the
// helper's end tag closes it and the XML stays balanced.
std::string GOVDCKMetadata(const std::string& properties) {
    const std::string packet = govdoctest::Packet("</rdf:Description><rdf:Description rdf:about=\"\" "
                                                  "xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\">" +
                                                  properties);
    return Stream("/Type /Metadata /Subtype /XML", packet);
}

class GOVDocumentContentKindsTest : public govfixture::FixtureTest {
public:
    // A file of one page whose catalog has the extra entries and whose
    // further objects (from 4 on) are given.
    std::unique_ptr<GODocument> File(const std::string& catalog, const std::vector<std::string>& more = {},
                                     const std::string& page = kGOVDCKPage) {
        // Three objects come first, so the first entry of "more" is object 4. Catalog and page
        // strings refer to it as 4 0 R.
        std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R " + catalog + " >>",
                                           "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", page};
        bodies.insert(bodies.end(), more.begin(), more.end());
        return Open("kinds.pdf", bodies);
    }
    // The number of hits under the configuration.
    static int32_t Count(GOVisitorBase& visitor, GrRecordConfiguration* configuration = nullptr) {
        const std::vector<std::string> values = Logged(visitor, configuration);
        // Only entries that read exactly "Instances=0" count as hits; other logged text is passed
        // over.
        return static_cast<int32_t>(std::count(values.begin(), values.end(), std::string("Instances=0")));
    }
    // The 1-based pages that have records of the configuration.
    static std::vector<int32_t> Pages(GrRecordConfiguration* configuration) {
        std::vector<int32_t> out;
        GrReportDatabase* database = GrReportDatabase::GetCurrent();
        // Without a current database the condition fails at once and the result is empty.
        for (int32_t s = 0; database && s < database->GetDocSliceCount(); ++s) {
            GrRDBSliceDoc* slice = database->GetDocSlice(s);
            GTable<int32_t> pages;
            slice->CollectPageIndices(pages);
            for (int32_t p = 0; p < pages.Count(); ++p) {
                GTable<GrRecord*> found;
                // A page index without a slice leaves the table empty, so that page is not listed.
                if (GrRDBSlicePage* page = slice->GetPageSlice(pages[p])) page->FindRecords(configuration, found);
                // Slice indices start at 0: index 1 is reported as page 2.
                if (found.Count() > 0) out.push_back(pages[p] + 1);
            }
        }
        // Sorting makes the result independent of the order in which slices and pages are
        // collected.
        std::sort(out.begin(), out.end());
        return out;
    }
    // The hits of each of the five identities over the document.
    std::vector<int32_t> KindHits(GODocument& document) {
        std::vector<int32_t> out;
        // A new check for each kind keeps the counts apart. The results stand in the order of
        // Case::hits, so kind 4 fills the last place, which is identity 3155 and not 3154.
        for (int32_t kind = 0; kind <= 4; ++kind) {
            GOVCheckMetaData check(kind);
            RunVisitorOverPages(check, document);
            out.push_back(Count(check));
        }
        return out;
    }
};

}  // namespace

TEST_F(GOVDocumentContentKindsTest, EachKindOfData) {
    struct Case {
        const char* name;
        std::string catalog;
        std::vector<std::string> more;
        std::string page;
        std::vector<int32_t> hits;  // identities 3150, 3151, 3152, 3153, 3155
    };
    // The page's content is object 4, so a case that uses this page must give the content stream
    // as its first further object.
    const std::string marked = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>";
    // Presence is enough for some kinds: an empty Fields array and outlines with Count 0 each give
    // one hit, while an empty Threads array gives none. In the marked content case the sequences
    // A, B and C and the point P add up to 3 + 1 = 4.
    const std::vector<Case> cases = {
        {"nothing at all", "", {}, kGOVDCKPage, {0, 0, 0, 0, 0}},
        {"an AcroForm without fields", "/AcroForm << /Fields [] >>", {}, kGOVDCKPage, {1, 0, 0, 0, 0}},
        {"a null AcroForm", "/AcroForm null", {}, kGOVDCKPage, {0, 0, 0, 0, 0}},
        {"bookmarks", "/Outlines 4 0 R", {"<< /Type /Outlines /Count 0 >>"}, kGOVDCKPage, {0, 0, 1, 0, 0}},
        {"empty threads", "/Threads []", {}, kGOVDCKPage, {0, 0, 0, 0, 0}},
        {"one thread", "/Threads [4 0 R]", {"<< /Type /Thread >>"}, kGOVDCKPage, {0, 0, 0, 1, 0}},
        {"three sequences, one with a point",
         "",
         {Stream("", "/A BMC 0 0 m 1 1 l S EMC /B BMC /P MP EMC /C <<>> BDC EMC")},
         marked,
         {0, 0, 0, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GODocument> document = File(c.catalog, c.more, c.page);
        EXPECT_EQ(KindHits(*document), c.hits);
    }
}

TEST_F(GOVDocumentContentKindsTest, ThumbnailsOnTheirPages) {
    // The second body is a placeholder for the page tree, filled in once the numbers of the kids
    // are known.
    std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
    std::string kids;
    for (int32_t page = 1; page <= 10; ++page) {
        // The number is taken before the page is appended: the first page gets 2 + 1 = 3 and the
        // tenth gets 12, which leaves 13 for the thumbnail.
        const int32_t object = static_cast<int32_t>(bodies.size()) + 1;
        kids += std::to_string(object) + " 0 R ";
        const bool thumb = page == 2 || page == 5;
        bodies.push_back(std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100]") +
                         (thumb ? " /Thumb 13 0 R" : "") + " >>");
    }
    bodies[1] = "<< /Type /Pages /Kids [" + kids + "] /Count 10 >>";
    bodies.push_back(Stream("/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", "x"));
    // The pages refer to the thumbnail by the fixed number 13. This stops the test if a change to
    // the list moves the stream: 2 + 10 pages + 1 = 13.
    ASSERT_EQ(bodies.size(), 13u);
    std::unique_ptr<GODocument> document = Open("thumbs.pdf", bodies);
    GOVCheckMetaData check(1);
    RunVisitorOverPages(check, *document);
    // Both pages point to the same stream, and still each page counts.
    EXPECT_EQ(Count(check), 2);
    EXPECT_EQ(Pages(check.GetConfiguration()), std::vector<int32_t>({2, 5}));
    EXPECT_EQ(govdoctest::Pending(check.GetConfiguration(), "MetaDataType"), "#4309499");
    // Without qpdf only this cross-check is left out; the expectations above have already run.
    if (ovtest::HaveTool("qpdf")) {
        // qpdf's JSON agrees on the pages with a thumbnail.
        const ovtest::Json json = govfixture::QpdfJson(fScratch.File("thumbs.pdf"));
        std::vector<int32_t> withThumb;
        const ovtest::Json* pages = json.Find("pages");
        ASSERT_TRUE(pages);
        for (size_t i = 0; i < pages->items.size(); ++i) {
            const ovtest::Json* object = govfixture::QpdfObject(json, pages->items[i].At("object").text);
            if (object && object->Find("/Thumb")) withThumb.push_back(static_cast<int32_t>(i) + 1);
        }
        EXPECT_EQ(withThumb, std::vector<int32_t>({2, 5}));
    }
}

TEST_F(GOVDocumentContentKindsTest, KindsAreRegisteredAndStored) {
    // The order must match the kind numbers 0 to 4, since the loop uses one index for both.
    const char* names[5] = {"Check form fields", "Check thumbnails", "Check bookmarks", "Check article threads",
                            "Check marked content"};
    for (int32_t kind = 0; kind <= 4; ++kind)
        govdoctest::ExpectPrototype(GOVCheckMetaData::IdentityOf(kind), names[kind], 0xe3fe0000u);
    // Identity 3154 lies between the marked content and article thread codes. It may be
    // unregistered or belong to another class, but must not create this check.
    EXPECT_EQ(GOVRegistry::Find(3154) == nullptr || !dynamic_cast<const GOVCheckMetaData*>(GOVRegistry::Find(3154)),
              true);
    GOVCheckMetaData thumbs(1);
    GOValueDict stored{GADict(Doc(), kGADirect)};
    thumbs.SaveIdentity(stored);
    // The visitor comes from the registry by its code, as kind 1, and then reads the stored
    // identity. Both item and code must still be those of the thumbnail check afterwards.
    std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(3151));
    ASSERT_TRUE(loaded);
    loaded->LoadIdentity(stored);
    EXPECT_EQ(static_cast<GOVCheckMetaData&>(*loaded).GetItem(), 1);
    EXPECT_EQ(loaded->GetIdentityCode(), 3151);
}

TEST_F(GOVDocumentContentKindsTest, XFAFormsAndNeedsRendering) {
    struct Case {
        const char* name;
        std::string catalog;
        std::vector<std::string> more;
        bool log;
        int32_t xfa, needsRendering;
    };
    // An array or a stream counts as XFA, even an empty array as in "both", but a string does not.
    // For NeedsRendering the entry's presence is what is logged, so false gives a hit with the log
    // on, and true gives none with it off.
    const std::vector<Case> cases = {
        {"XFA as an array of packets", "/AcroForm << /Fields [] /XFA [(template) 4 0 R] >>", {Stream("", "<x/>")},
         false, 1, 0},
        {"XFA as a stream", "/AcroForm << /Fields [] /XFA 4 0 R >>", {Stream("", "<x/>")}, false, 1, 0},
        {"XFA of another type", "/AcroForm << /XFA (text) >>", {}, false, 0, 0},
        {"NeedsRendering false, logged", "/NeedsRendering false", {}, true, 0, 1},
        {"NeedsRendering true, not logged", "/NeedsRendering true", {}, false, 0, 0},
        {"both", "/NeedsRendering true /AcroForm << /XFA [] >>", {}, true, 1, 1},
        {"nothing", "", {}, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GODocument> document = File(c.catalog, c.more);
        GOVCheckXFAForm check(c.log);
        EXPECT_EQ(check.GetLevel(), 3);
        check.LinkNew();
        RunVisitor(check, *document);
        EXPECT_EQ(Count(check, check.GetXFAConfiguration()), c.xfa);
        EXPECT_EQ(Count(check, check.GetNeedsRenderingConfiguration()), c.needsRendering);
        // The sum is taken before the comparison, so a hit of either sort makes the check fail.
        EXPECT_EQ(check.HasFailed(), c.xfa + c.needsRendering > 0);
    }
    // Log off is stored as version 1 without key 1; on as version 2.
    GOValueDict off{GADict(Doc(), kGADirect)};
    GOVCheckXFAForm(false).SaveIdentity(off);
    EXPECT_EQ(govdoctest::StoredVersions(off), std::vector<int32_t>({1}));
    EXPECT_FALSE(off.Has(1));
    GOValueDict on{GADict(Doc(), kGADirect)};
    GOVCheckXFAForm(true).SaveIdentity(on);
    EXPECT_EQ(govdoctest::StoredVersions(on), std::vector<int32_t>({2}));
    // Starting from false shows that true really comes from the stored values. Loading the other
    // dictionary into the same object then shows that a missing key 1 turns the log off again
    // instead of keeping the earlier value.
    GOVCheckXFAForm loaded(false);
    loaded.LoadParameters(on);
    EXPECT_TRUE(loaded.GetLogNeedsRendering());
    loaded.LoadParameters(off);
    EXPECT_FALSE(loaded.GetLogNeedsRendering());
    govdoctest::ExpectPrototype(4394, "Check for XFA forms", 3825074176u);
}

TEST_F(GOVDocumentContentKindsTest, XMPFileIdentifiers) {
    struct Case {
        const char* name;
        std::string catalog;
        std::vector<std::string> more;
        // Counts the report that there is no usable metadata stream. In the cases it excludes the
        // identifier reports: a row has either this hit or names in "missing", or neither.
        int32_t missingMetadata;
        std::vector<std::string> missing;
        bool selected;
    };
    const std::string all = "<xmpMM:VersionID>1</xmpMM:VersionID><xmpMM:DocumentID>uuid:1</xmpMM:DocumentID>"
                            "<xmpMM:RenditionClass>default</xmpMM:RenditionClass>";
    // A packet that does not parse still counts as metadata that is present, so it gives no
    // missing-metadata hit but reports all three identifiers. Only the row with all three
    // identifiers is left unselected.
    const std::vector<Case> cases = {
        {"no metadata", "", {}, 1, {}, true},
        {"metadata that is not a stream", "/Metadata << >>", {}, 1, {}, true},
        {"DocumentID only", "/Metadata 4 0 R", {GOVDCKMetadata("<xmpMM:DocumentID>uuid:1</xmpMM:DocumentID>")}, 0,
         {"RenditionClass", "VersionID"}, true},
        {"all three", "/Metadata 4 0 R", {GOVDCKMetadata(all)}, 0, {}, false},
        {"a packet that does not parse", "/Metadata 4 0 R", {Stream("", "<x:xmpmeta")}, 0,
         {"DocumentID", "RenditionClass", "VersionID"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GODocument> document = File(c.catalog, c.more);
        GOVCheckXMPFileIdentifiers check;
        check.LinkNew();
        RunVisitor(check, *document);
        EXPECT_EQ(Count(check, check.GetMissingMetadataConfiguration()), c.missingMetadata);
        // Each missing identifier is an object of its own.
        EXPECT_EQ(Count(check, check.GetMissingIdentifierConfiguration()), static_cast<int32_t>(c.missing.size()));
        EXPECT_EQ(govdoctest::LoggedValues(check, "InfoType", check.GetMissingIdentifierConfiguration()), c.missing);
        // The negation applies to empty() alone and yields 0 or 1, so the sum is positive when the
        // metadata or at least one identifier is missing.
        EXPECT_EQ(check.HasFailed(), c.missingMetadata + !c.missing.empty() > 0);
        // The selection runs on the same document without the check's result, and must come to the
        // matching answer by itself.
        EXPECT_EQ(GOVSelectXMPFileIdentifiers().SelectDocument(document.get()), c.selected);
    }
    govdoctest::ExpectPrototype(4386, "Check file identifiers in document XMP metadata", 131072u);
    govdoctest::ExpectPrototype(4410, "Select document if XMP file identifiers are not present", 131072u);
}

// A metadata packet of 50 MB is read once and ends in an answer.
TEST_F(GOVDocumentContentKindsTest, AFiftyMegabytePacket) {
    // The file is opened without metadata; the large stream is made in memory below and put into
    // the catalog before either visitor runs.
    std::unique_ptr<GODocument> document = File("");
    GADoc doc = document->GetGADoc();
    std::string packet = govdoctest::Packet("<xmpMM:DocumentID xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\">" +
                                            std::string(50 * 1024 * 1024, 'a') + "</xmpMM:DocumentID>");
    // The size must fit a signed 32-bit count: 50 * 1024 * 1024 is 52,428,800 bytes plus the
    // wrapping, well below the limit of 2,147,483,647.
    GBuffer data(packet.data(), static_cast<int32_t>(packet.size()));
    packet.clear();
    GMemoryInStream in(data);
    // The empty filter table means that the stream's data is stored without compression.
    const GTable<GAFilter> none;
    GAStream stream(doc, GADict(doc, kGADirect), in, none, 0);
    GADict catalog;
    doc.GetCatalog(catalog);
    catalog.Put(GName("Metadata"), stream);
    GOVCheckXMPFileIdentifiers check;
    EXPECT_NO_THROW(RunVisitor(check, *document));
    // Three identifiers are looked for, so three is the upper bound. The exact number is left
    // open, because the test asks for an orderly end and not for a particular verdict.
    EXPECT_LE(Count(check, check.GetMissingIdentifierConfiguration()), 3);
    // Only the absence of an exception matters here; the returned selection is ignored.
    EXPECT_NO_THROW(GOVSelectXMPFileIdentifiers().SelectDocument(document.get()));
}
