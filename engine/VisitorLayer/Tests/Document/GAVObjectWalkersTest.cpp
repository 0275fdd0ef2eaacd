// The object-layer walkers that look at metadata streams, filters, file
// specifications, graphics states and object compression, each over small
// files written object by object; hostile files end in a clean answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GADeepProcessingStrategy.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAPartialProcessingStrategy.h"
#include "GAVCheckDeprecatedXMPAttr.h"
#include "GAVCheckExternalStreams.h"
#include "GAVCheckFileSpecKeys.h"
#include "GAVCheckFileSpecs.h"
#include "GAVCheckMetadataFilter.h"
#include "GAVCheckMetadataWellFormed.h"
#include "GAVCheckModernCompression.h"
#include "GAVDetectUsedExtGState.h"
#include "GAVRemObjComp.h"
#include "GAFilter.h"
#include "GAStream.h"
#include "GException.h"
#include "GExtGStateFunction.h"
#include "GOVFixtureSupport.h"
#include "GPathName.h"
#include "OvJson.h"
#include "OvTestSupport.h"

using govfixture::kPageObject;
using govfixture::kPagesObject;
using govfixture::Stream;

// Writes a small PDF for a test, opens it and sends an object walker through it. A test gives
// OpenWith the catalog entries and the further object bodies, hands the document to Walk with a
// walker of its own, then reads the walker's count or verdict. Tests that need another strategy or
// a walk of the whole document call Accept themselves.
class GAVObjectWalkersTest : public govfixture::FixtureTest {
protected:
    // A file whose catalog holds `entries`; objects 4 on are `objects`.
    std::unique_ptr<GODocument> OpenWith(const std::string& entries, const std::vector<std::string>& objects) {
        // An object's number is its place in this list: catalog 1, page tree 2, page 3. The first
        // of `objects` is therefore 4 0 R, and a body put in before it would shift the references
        // written out in the tests.
        std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R " + entries + " >>", kPagesObject,
                                           kPageObject};
        bodies.insert(bodies.end(), objects.begin(), objects.end());
        // Counting up gives walk1.pdf, walk2.pdf and so on, so a second document opened in one
        // test does not overwrite the file of a first that is still open.
        return Open("walk" + std::to_string(++fFiles) + ".pdf", bodies);
    }
    // Walks from the catalog with the deep strategy.
    static void Walk(GODocument& document, GAVisitor& visitor) {
        GADict catalog;
        document.GetGADoc().GetCatalog(catalog);
        // The strategy lives for one call, so nothing it keeps about objects already met carries
        // over when a test walks the same document again.
        GADeepProcessingStrategy strategy;
        catalog.Accept(visitor, strategy);
    }
    // Also numbers the files of the hostile test, which builds its paths without OpenWith. It
    // starts at 0 for each test, since gtest makes a new fixture object every time.
    int fFiles = 0;
};

namespace {

// Bare entries without the enclosing brackets, so that a test can append a /Filter by plain
// concatenation.
const char* const kWalkXMPDict = "/Type /Metadata /Subtype /XML";
// Every element is closed and the prefixes x, rdf and dc are declared, so an XML parser that
// checks namespaces accepts it too.
const std::string kWalkGoodPacket =
    "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
    "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
    "xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:format>application/pdf</dc:format></rdf:Description>"
    "</rdf:RDF></x:xmpmeta><?xpacket end='w'?>";

}  // namespace

TEST_F(GAVObjectWalkersTest, NoStreamsGiveEmptyAnswers) {
    std::unique_ptr<GODocument> document = OpenWith("", {});
    GAVCheckDeprecatedXMPAttr deprecated;
    GAVCheckMetadataFilter filter;
    GAVCheckMetadataWellFormed wellFormed;
    GAVCheckExternalStreams external;
    // With 0 and 2 the walker counts local specifications whether or not they embed a file, as the
    // table of FileSpecificationsByURLAndEmbeddedFileMode shows.
    GAVCheckFileSpecs specs(0, 2);
    GAVCheckModernCompression modern(false, true);
    for (GAVisitor* visitor : std::vector<GAVisitor*>{&deprecated, &filter, &wellFormed, &external, &specs, &modern})
        Walk(*document, *visitor);
    // One sum stands for five counts: a failure tells that some walker counted something, not
    // which one.
    EXPECT_EQ(deprecated.GetCount() + filter.GetCount() + wellFormed.GetCount() + external.GetCount() +
                  specs.GetCount(),
              0);
    EXPECT_FALSE(modern.GetFound());
}

TEST_F(GAVObjectWalkersTest, DeprecatedAttributesOfThePacketHeader) {
    // "bytes" and "encoding" count between the keyword with its blank and the closing "?>";
    // rdf:bagID counts in the body. In the third row "bytes" belongs to the element x behind the
    // "?>", which gives 0, and in the fourth the header never closes, so it is not read as one.
    const struct {
        const char* packet;
        int32_t count;
    } cases[] = {
        {"<?xpacket begin='' bytes='1024' id='x'?><x/>", 1},
        {"<?xpacket begin='' encoding='UTF-8'?><x/>", 1},
        {"<?xpacket begin='' id='x'?><x bytes='1'/>", 0},  // behind the "?>"
        {"<?xpacket begin='' bytes='1' <x/>", 0},           // no "?>"
        {"<?xpacketbytes='1'?><x/>", 0},                   // no blank after the keyword
        {"<x:xmpmeta><rdf:Description rdf:bagID='b'/></x:xmpmeta>", 1},
    };
    for (const auto& c : cases) {
        std::unique_ptr<GODocument> document = OpenWith("/Metadata 4 0 R", {Stream(kWalkXMPDict, c.packet)});
        GAVCheckDeprecatedXMPAttr walker;
        Walk(*document, walker);
        EXPECT_EQ(walker.GetCount(), c.count) << c.packet;
    }
}

TEST_F(GAVObjectWalkersTest, MetadataStreamsAreTestedOnceAndOnlyWithTheirSubtype) {
    // Stream 4 is reached from the catalog and from the page tree; stream 5
    // lacks "Subtype"; stream 6 does not parse; stream 7 is filtered.
    std::unique_ptr<GODocument> document =
        OpenWith("/Metadata 4 0 R /A << /Metadata 4 0 R >> /B 5 0 R /C 6 0 R /D 7 0 R",
                 {Stream(kWalkXMPDict, "<x"), Stream("/Type /Metadata /Filter /FlateDecode", "<x"),
                  Stream(kWalkXMPDict, "<?xpacket begin=''?><x:xmpmeta xmlns:x='adobe:ns:meta/'><unclosed>"),
                  Stream(std::string(kWalkXMPDict) + " /Filter /ASCIIHexDecode", "3c3e>")});
    // Object 4 hangs under /Metadata and again inside /A, yet adds one to the count. Stream 5
    // holds the same broken "<x" but has no Subtype and adds nothing. Stream 7 is hex for "<>",
    // which no XML parser takes.
    GAVCheckMetadataWellFormed wellFormed;
    Walk(*document, wellFormed);
    EXPECT_EQ(wellFormed.GetCount(), 3);  // 4, 6 and 7 ("<>")
    GAVCheckMetadataFilter filter;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    // The filter walker is driven by the partial strategy here, so the call goes past the Walk
    // helper. Streams 4 and 6 have no /Filter and leave stream 7 as the one hit.
    GAPartialProcessingStrategy partial(false, false);
    catalog.Accept(filter, partial);
    EXPECT_EQ(filter.GetCount(), 1);  // 7; stream 5 is no XMP stream
}

TEST_F(GAVObjectWalkersTest, AWellFormedPacketPasses) {
    std::unique_ptr<GODocument> document = OpenWith("/Metadata 4 0 R", {Stream(kWalkXMPDict, kWalkGoodPacket)});
    GAVCheckMetadataWellFormed wellFormed;
    Walk(*document, wellFormed);
    EXPECT_EQ(wellFormed.GetCount(), 0);
}

TEST_F(GAVObjectWalkersTest, DamagedDataCountsAndTheWalkGoesOn) {
    // Stream 4 claims Flate but holds no Flate data; stream 5 does not parse.
    std::unique_ptr<GODocument> document = OpenWith(
        "/Metadata 4 0 R /Z 5 0 R",
        {Stream(std::string(kWalkXMPDict) + " /Filter /FlateDecode", "\x78\x9c garbage that is no deflate data"),
         Stream(kWalkXMPDict, "<a><b></a>")});
    // The bytes 78 9c are an ordinary zlib header, so the damage in stream 4 shows up when the
    // data is inflated. That failure counts as "not well-formed" and does not end the walk, which
    // goes on to stream 5 and its crossed tags: 2 in all.
    GAVCheckMetadataWellFormed wellFormed;
    EXPECT_NO_THROW(Walk(*document, wellFormed));
    EXPECT_EQ(wellFormed.GetCount(), 2);
    // Here undecodable data gives nothing to count instead of a hit, and stream 5 has none of the
    // attributes looked for.
    GAVCheckDeprecatedXMPAttr deprecated;
    EXPECT_NO_THROW(Walk(*document, deprecated));
    EXPECT_EQ(deprecated.GetCount(), 0);
}

TEST_F(GAVObjectWalkersTest, ModernCompressionVerdicts) {
    const struct {
        int32_t mode;  // -1: (false, true), -2: (true, true), else a standard code
        // Where the filter is empty the stream dictionary says nothing about its role, so the key
        // it hangs under decides. With (false, true) an unfiltered stream is found under Contents
        // but not under Metadata; with (true, true) the one under Contents is let through as well.
        const char* key;
        const char* filter;
        // The standard codes differ in the image filters: 0 finds JPX and JBIG2, 6 finds JPX
        // alone, 4 finds neither. LZW is found under 4 even as the second filter of an array,
        // while an unfiltered stream is not.
        bool found;
    } cases[] = {
        {-1, "Z", "/LZWDecode", true},
        {-1, "Z", "[/ASCII85Decode /LZWDecode]", false},
        {-1, "Z", "/RunLengthDecode", true},
        {-1, "Z", "/AHx", true},
        {-1, "Z", "/Crypt", false},
        {-1, "Z", "/FlateDecode", false},
        {-1, "Metadata", "", false},
        {-1, "Contents", "", true},
        {-2, "Contents", "", false},
        {6, "Z", "/JPXDecode", true},
        {6, "Z", "/JBIG2Decode", false},
        {0, "Z", "/JPXDecode", true},
        {0, "Z", "/JBIG2Decode", true},
        {4, "Z", "/JPXDecode", false},
        {4, "Z", "/JBIG2Decode", false},
        {4, "Z", "[/FlateDecode /LZWDecode]", true},
        {4, "Z", "", false},
    };
    for (const auto& c : cases) {
        // An empty filter leaves the key out altogether; "/Filter " without a value would take the
        // next token of the dictionary as its value.
        const std::string dict = *c.filter ? std::string("/Filter ") + c.filter : std::string();
        // The body is the plain word "data" whatever filter is named, so the rows test the names
        // in the dictionary and not the decoding.
        std::unique_ptr<GODocument> document =
            OpenWith(std::string("/") + c.key + " 4 0 R", {Stream(dict, "data")});
        // The two negative modes choose the constructor with two flags; any other mode is passed
        // on as the standard code.
        std::unique_ptr<GAVCheckModernCompression> walker(
            c.mode == -1   ? new GAVCheckModernCompression(false, true)
            : c.mode == -2 ? new GAVCheckModernCompression(true, true)
                           : new GAVCheckModernCompression(c.mode));
        Walk(*document, *walker);
        EXPECT_EQ(walker->GetFound(), c.found) << c.mode << " " << c.key << " " << c.filter;
    }
}

TEST_F(GAVObjectWalkersTest, ExternalStreamsByTheirFileSpecification) {
    const struct {
        // A plain string gives 0. A dictionary counts when a file name string stands in it and its
        // Type is absent or /Filespec: /Unix (data.bin) without a Type gives 1, the same /F under
        // /Type /F gives 0, and the number in /Unix 5 is no file name.
        const char* spec;
        int32_t count;
    } cases[] = {
        {"(data.bin)", 0},
        {"<< /Unix (data.bin) >>", 1},
        {"<< /Type /Filespec /F (data.bin) >>", 1},
        {"<< /Type /F /F (data.bin) >>", 0},
        {"<< /Unix 5 >>", 0},
        {"<< /Type /Filespec >>", 0},
    };
    for (const auto& c : cases) {
        // The specification becomes the stream's own /F, the entry by which PDF places the data of
        // a stream in another file.
        std::unique_ptr<GODocument> document =
            OpenWith("/Z 4 0 R", {Stream(std::string("/F ") + c.spec, "")});
        GAVCheckExternalStreams walker;
        Walk(*document, walker);
        EXPECT_EQ(walker.GetCount(), c.count) << c.spec;
    }
}

TEST_F(GAVObjectWalkersTest, FileSpecificationsByURLAndEmbeddedFileMode) {
    // A local one with an embedded file, a local one without, a URL one
    // written with "Type" /F.
    std::unique_ptr<GODocument> document =
        OpenWith("/X [<< /Type /Filespec /F (a) /UF (a) /EF << >> >> << /Type /Filespec /F (b) >> "
                 "<< /Type /F /FS /URL /F (http://x) >> << /F (not a spec) >>]",
                 {});
    // The first number selects local (0) or URL (1) specifications, the second those with an
    // embedded file (0), without one (1) or both (2). So {0, 2} counts the two local ones, {1, 1}
    // the URL one and {1, 0} nothing. Values outside these, as in {2, 2} and {0, 3}, match
    // nothing. An empty /EF is enough to count as embedding, and the dictionary without a Type is
    // never counted, or {0, 2} would give 3.
    const struct {
        int32_t url, ef, count;
    } cases[] = {{0, 0, 1}, {0, 1, 1}, {0, 2, 2}, {1, 1, 1}, {1, 0, 0}, {2, 2, 0}, {0, 3, 0}};
    for (const auto& c : cases) {
        // All rows share one document, so each needs a new walker, and Walk adds a new strategy.
        GAVCheckFileSpecs walker(c.url, c.ef);
        Walk(*document, walker);
        EXPECT_EQ(walker.GetCount(), c.count) << c.url << " " << c.ef;
    }
}

TEST_F(GAVObjectWalkersTest, MissingFileSpecKeysInTheOrderFound) {
    std::unique_ptr<GODocument> urlOnly = OpenWith("/X << /Type /Filespec /FS /URL /F (http://x) >>", {});
    GTable<GBuffer> missing;
    GADict catalog;
    urlOnly->GetGADoc().GetCatalog(catalog);
    // The walker can be a temporary because its results go into the table handed to the
    // constructor. The URL specification has no UF either, yet nothing is reported for it.
    GAVCheckFileSpecKeys(missing).Run(catalog);
    EXPECT_EQ(missing.Count(), 0);

    std::unique_ptr<GODocument> document =
        OpenWith("/X [<< /Type /F /F (a) >> << /Type /Filespec >> << /Type /Filespec >>]", {});
    document->GetGADoc().GetCatalog(catalog);
    GAVCheckFileSpecKeys walker(missing);
    EXPECT_NO_THROW(walker.Run(catalog));
    // The first dictionary has F and lacks UF, which puts in "UF". The second lacks both but adds
    // just "F", as a key is listed once, and the third adds nothing.
    ASSERT_EQ(missing.Count(), 2);
    EXPECT_TRUE(missing[0] == GBuffer("UF"));
    EXPECT_TRUE(missing[1] == GBuffer("F"));

    GTable<GBuffer> both;
    std::unique_ptr<GODocument> bare = OpenWith("/X << /Type /Filespec >>", {});
    bare->GetGADoc().GetCatalog(catalog);
    GAVCheckFileSpecKeys(both).Run(catalog);
    // With a single bare dictionary F comes first: it is looked for before UF, and the other order
    // above came from the order of the dictionaries.
    ASSERT_EQ(both.Count(), 2);
    EXPECT_TRUE(both[0] == GBuffer("F"));
    EXPECT_TRUE(both[1] == GBuffer("UF"));
}

namespace {

// Writes one letter per state handed over, "n" with a numeric LW and "x" without, so one string
// records both how many states came and which kind.
class CountWalkedStates : public GExtGStateFunction {
public:
    void HandleExtGState(const GADict& state) override {
        GAObject lw;
        state.Get(lw, GName("LW"));
        seen += lw.GetType() == kGANumber ? "n" : "x";
    }
    std::string seen;
};

}  // namespace

TEST_F(GAVObjectWalkersTest, GraphicsStatesReachTheHandler) {
    // Object 4 is listed by two resource dictionaries; object 5 stands
    // outside any resources; a shading pattern carries object 6; one
    // resource dictionary has an ExtGState that is no dictionary.
    std::unique_ptr<GODocument> document = OpenWith(
        "/A << /Resources << /ExtGState << /G1 4 0 R /G2 7 >> >> >> /B << /Resources << /ExtGState << /G 4 0 R >> >> >> "
        "/C 5 0 R /D << /PatternType 2 /Shading << >> /ExtGState 6 0 R >> /E << /Resources << /ExtGState 3 >> >>",
        {"<< /LW 1 >>", "<< /Type /ExtGState >>", "<< /LW 2 >>"});
    CountWalkedStates handler;
    GAVDetectUsedExtGState walker(handler);
    EXPECT_NO_THROW(Walk(*document, walker));
    // Sorting takes the order of the walk out of the comparison. Object 4 is handed over once for
    // each resource dictionary that lists it, and the numbers 7 and 3 standing where dictionaries
    // belong yield no letter and no exception.
    std::string sorted = handler.seen;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, "nnnx");  // 4 twice, 6 once, 5 by its type
}

TEST_F(GAVObjectWalkersTest, ObjectStreamsAreUndone) {
    // A file without object streams comes first: the walker has nothing to undo and must not claim
    // a change.
    std::unique_ptr<GODocument> plain = OpenWith("/X 4 0 R", {"<< /A 1 >>"});
    GAVRemObjComp nothing;
    GADeepProcessingStrategy deep;
    plain->GetGADoc().Accept(nothing, deep);
    EXPECT_FALSE(nothing.GetChanged());

    const std::string source = fScratch.File("objstm-in.pdf");
    govfixture::WriteFile(source, govfixture::PdfOfObjects({"<< /Type /Catalog /Pages 2 0 R /X 4 0 R >>", kPagesObject,
                                                            kPageObject, "<< /A 1 >>"}));
    const std::string packed = fScratch.File("objstm.pdf");
    // qpdf packs the objects into object streams. The test stops here if the tool cannot be run or
    // returns anything but 0, since the steps below need the packed file.
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--object-streams=generate", source, packed}), 0);
    std::unique_ptr<GODocument> document(new GODocument(GPathName(packed.c_str())));
    GAVRemObjComp undo;
    GAPartialProcessingStrategy strategy(false, false);
    document->GetGADoc().Accept(undo, strategy);
    EXPECT_TRUE(undo.GetChanged());
    const std::string saved = Save(*document, "objstm-out.pdf");
    // Holds the plain text of qpdf's cross-reference listing, not JSON.
    std::string json;
    ovtest::RunToolCapture({"qpdf", "--show-xref", saved}, json);
    // The colon and blank belong to the search text, because "compressed" alone is also part of
    // "uncompressed". The next check keeps an empty listing from passing.
    EXPECT_EQ(json.find(": compressed"), std::string::npos) << json;
    EXPECT_NE(json.find(": uncompressed"), std::string::npos) << json;
}

TEST_F(GAVObjectWalkersTest, HostileNestingAndCyclesEndCleanly) {
    // The brackets balance, so the array is valid and its depth of 100000 is the one thing that
    // strains a recursive reader or walker.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "[";
    for (int i = 0; i < 100000; ++i) deep += "]";
    const std::vector<std::string> cases[] = {
        {"<< /Type /Catalog /Pages 2 0 R /Deep " + deep + " >>", kPagesObject, kPageObject},
        // Kids that lead back to the root of the page tree.
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 2 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /Kids [2 0 R] /MediaBox [0 0 10 10] >>"},
    };
    for (const auto& bodies : cases) {
        std::unique_ptr<GODocument> document;
        try {
            // The lambda writes the file and returns its path as a temporary, which lives until
            // the whole expression ends; c_str() therefore stays valid while the document is
            // opened.
            document.reset(new GODocument(GPathName([&] {
                const std::string path = fScratch.File("hostile" + std::to_string(++fFiles) + ".pdf");
                govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
                return path;
            }().c_str())));
        } catch (const GException&) {
            continue;  // refused when read: clean too
        }
        GAVCheckModernCompression walker(false, true);
        GADeepProcessingStrategy strategy;
        // A GException is an accepted end of the walk. Any other exception fails the test, and
        // endless recursion would bring the whole program down.
        try {
            document->GetGADoc().Accept(walker, strategy);
        } catch (const GException&) {
        }
        EXPECT_FALSE(walker.GetFound());
    }
}

namespace {

// Gathers the filter kinds of every stream the walk meets.
class GatherKinds : public GAVisitor {
public:
    // The set merges repeated kinds, so the corpus test compares which filters occur and not how
    // often.
    void VisitStream(const GAStream& stream) override {
        GTable<int32_t> kinds;
        GAVCheckModernCompression::GetFilterKinds(stream, kinds);
        for (int32_t i = 0; i < kinds.Count(); ++i) seen.insert(kinds[i]);
    }
    std::set<int32_t> seen;
};

}  // namespace

// Over the corpus: the filter kinds the whole-document walk meets are those
// of the /Filter entries qpdf lists for the file's streams, and the count of
// metadata packets that are not well-formed agrees with xmllint's verdicts.
TEST_F(GAVObjectWalkersTest, CorpusFiltersAndWellFormedPackets) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("xmllint")) GTEST_SKIP() << "needs qpdf and xmllint";
    int32_t files = 0;
    for (const std::string& path : ovtest::CorpusPdfFiles()) {
        // Files above 4 MiB (4194304 bytes) are left out.
        if (ovtest::ReadFileBytes(path).size() > 4u * 1024 * 1024) continue;
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(path.c_str())));
        } catch (const GException&) {
            continue;
        }
        GatherKinds gather;
        GAVCheckMetadataWellFormed wellFormed;
        try {
            GADeepProcessingStrategy deep;
            document->GetGADoc().Accept(gather, deep);
            GADict catalog;
            document->GetGADoc().GetCatalog(catalog);
            // The second walk gets its own strategy, so that nothing left from the first can cut
            // it short.
            GADeepProcessingStrategy again;
            catalog.Accept(wellFormed, again);
        } catch (const GException&) {
            continue;  // a file the object layer cannot walk has no verdict to compare
        }
        // qpdf's copy of the file keeps the objects reachable from the
        // trailer only, as the walk reaches them; stream data stay as they
        // are.
        const std::string reachable = fScratch.File("reachable.pdf");
        // All corpus files share this path. If the old copy stayed and qpdf wrote nothing for the
        // present file, the test for existence below would accept the copy of the file before.
        std::remove(reachable.c_str());
        ovtest::RunTool({"qpdf", "--stream-data=preserve", "--object-streams=disable", path, reachable});
        if (!std::ifstream(reachable).good()) continue;
        ovtest::Json json;
        try {
            json = govfixture::QpdfJson(reachable);
        } catch (const std::exception&) {
            continue;  // qpdf's JSON of a damaged file is no oracle
        }
        const ovtest::Json* qpdf = json.Find("qpdf");
        // qpdf's JSON holds an array under "qpdf": a header first, then the map of objects, which
        // is read here.
        if (!qpdf || qpdf->items.size() < 2) continue;
        std::set<int32_t> listed;
        int32_t malformed = 0;
        for (const auto& member : qpdf->items[1].members) {
            const ovtest::Json* stream = member.second.Find("stream");
            const ovtest::Json* dict = stream ? stream->Find("dict") : nullptr;
            if (!dict) continue;
            const ovtest::Json* type = dict->Find("/Type");
            // The containers of the file's structure are reached from no
            // object: the walk does not meet them.
            if (type && (type->text == "/ObjStm" || type->text == "/XRef")) continue;
            // The filters are gathered before the test for XMP metadata below, so every stream
            // left after the containers adds to `listed`, while xmllint sees the metadata packets
            // alone. A single filter is a string, several are an array, and names carry a slash
            // that is cut off.
            if (const ovtest::Json* filter = dict->Find("/Filter")) {
                std::vector<std::string> names;
                if (filter->kind == ovtest::Json::kString) names.push_back(filter->text);
                for (const auto& item : filter->items) names.push_back(item.text);
                for (const std::string& name : names)
                    listed.insert(GAFilter::GetTypeOfName(GBuffer(name.size() > 1 ? name.substr(1).c_str() : "")));
            }
            const ovtest::Json* subtype = dict->Find("/Subtype");
            if (!type || type->text != "/Metadata" || !subtype || subtype->text != "/XML") continue;
            // The key reads like "obj:12 0 R": the blank is at index 6, so two characters from
            // index 4 give "12".
            const std::string number = member.first.substr(4, member.first.find(' ') - 4);
            const std::string packet = fScratch.File("packet.xml");
            ovtest::ToolStreams streams;
            streams.output = packet;
            ovtest::RunTool({"qpdf", "--show-object=" + number, "--filtered-stream-data", reachable}, streams);
            // The exit code of xmllint is the verdict; qpdf's own, in the line above, is not
            // looked at. The option --nonet keeps the parser off the network.
            if (ovtest::RunTool({"xmllint", "--noout", "--nonet", packet}) != 0) ++malformed;
        }
        EXPECT_EQ(gather.seen, listed) << path;
        EXPECT_EQ(wellFormed.GetCount(), malformed) << path;
        ++files;
    }
    // Without this a corpus in which every file was skipped would pass.
    EXPECT_GT(files, 0);
}
