// The layer configurations, JPEG 2000 header facts and named destinations
// of corpus files, read by the engine and by independent tools: qpdf's
// JSON, pdfimages, a Python reading of the JP2 boxes, pdfinfo.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GADictIterator.h"
#include "GAJPXDecodeStream.h"
#include "GJPXImageInfo.h"
#include "GOImageResource.h"
#include "GOOCConfigDict.h"
#include "GOOCProperties.h"
#include "GOVCheckOptionalContent.h"
#include "GOVCheckPDFXJPXImage.h"
#include "GOVCheckUnusedDests.h"
#include "GOVFixtureSupport.h"

using govdoctest::Logged;
using govdoctest::RunVisitor;

namespace {

// Compares what the engine reads from corpus files with what independent tools report about the
// same files. For layers, the expected names and states are gathered from qpdf's JSON and then
// held against the engine's configurations and the optional content check. For a JPEG 2000 image,
// pdfimages and a short Python script give the header facts. For destinations, the names listed by
// pdfinfo are fed to the search for unused names. A missing corpus or tool skips a test instead of
// failing it.
class GOVLayerAndDestinationCorpusTest : public govfixture::FixtureTest {
protected:
    // The base set-up runs first, as the fixture's own state comes from it. A skip in SetUp keeps
    // the test body from running, so the tests need no corpus check of their own.
    void SetUp() override {
        govfixture::FixtureTest::SetUp();
        if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    }
    std::unique_ptr<GODocument> OpenCorpus(const std::string& name) {
        const std::string path = ovtest::CorpusDir() + "/" + name;
        return std::unique_ptr<GODocument>(new GODocument(GPathName(path.c_str())));
    }
};

// A text of qpdf's JSON without its "u:" or "b:" mark.
std::string GOVLDCText(const ovtest::Json* value) {
    // A missing or non-string value gives an empty text, so a configuration without a Name counts
    // as unnamed below.
    if (!value || value->kind != ovtest::Json::kString) return std::string();
    const std::string& text = value->text;
    // For example u:Layer becomes Layer. A text without a mark comes back whole.
    return text.size() >= 2 && text[1] == ':' ? text.substr(2) : text;
}

}  // namespace

TEST_F(GOVLayerAndDestinationCorpusTest, LayerConfigurationsAgreeWithQpdf) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    for (const char* name : {"cid_cff.pdf", "cmykjpeg.pdf", "issue12706.pdf", "issue1453.pdf", "issue17679_2.pdf",
                             "issue269_1.pdf", "issue9949.pdf"}) {
        SCOPED_TRACE(name);
        const ovtest::Json json = govfixture::QpdfJson(ovtest::CorpusDir() + "/" + name);
        const ovtest::Json* catalog = govfixture::QpdfCatalog(json);
        ASSERT_NE(catalog, nullptr);
        const ovtest::Json* properties = govfixture::QpdfResolve(json, catalog->Find("/OCProperties"));
        // Without OCProperties there is nothing to compare, and the file is passed over.
        if (!properties) continue;
        const ovtest::Json* groups = govfixture::QpdfResolve(json, properties->Find("/OCGs"));
        std::vector<std::string> names;
        bool autoState = false;
        // The default configuration comes first and those of Configs follow in file order. The
        // names are later compared as vectors, so the engine has to list them in this same order.
        std::vector<const ovtest::Json*> configs = {govfixture::QpdfResolve(json, properties->Find("/D"))};
        if (const ovtest::Json* more = govfixture::QpdfResolve(json, properties->Find("/Configs")))
            for (const ovtest::Json& item : more->items) configs.push_back(govfixture::QpdfResolve(json, &item));
        for (const ovtest::Json* config : configs) {
            if (!config) continue;
            names.push_back(GOVLDCText(govfixture::QpdfResolve(json, config->Find("/Name"))));
            // The presence of AS in one configuration is enough; its content is not looked at.
            autoState = autoState || config->Find("/AS") != nullptr;
        }

        std::unique_ptr<GODocument> document = OpenCorpus(name);
        GOOCProperties* layers = document->GetOCProperties();
        ASSERT_NE(layers, nullptr);
        // A missing OCGs array is expected to count as no groups.
        EXPECT_EQ(layers->GetGroupCount(), groups ? static_cast<int32_t>(groups->items.size()) : 0);
        GTable<GOOCConfigDict*> ours;
        layers->GetConfigs(ours);
        std::vector<std::string> ourNames;
        for (int32_t i = 0; i < ours.Count(); ++i) ourNames.push_back(govdoctest::UTF8(ours[i]->GetName()));
        EXPECT_EQ(ourNames, names);

        // One run, with the flags 1 | 8 | 64 = 73, serves the three comparisons below.
        // Configuration 0 logs when the file has groups, configuration 1 when a configuration has
        // no name, and configuration 4 when one has an AS entry.
        GOVCheckOptionalContent check(static_cast<int32_t>(1 | 8 | 64));
        RunVisitor(check, *document);
        EXPECT_EQ(Logged(check, check.GetConfiguration(0)).empty(), !groups || groups->items.empty());
        bool unnamed = false;
        for (const std::string& each : names) unnamed = unnamed || each.empty();
        EXPECT_EQ(Logged(check, check.GetConfiguration(1)).empty(), !unnamed);
        EXPECT_EQ(Logged(check, check.GetConfiguration(4)).empty(), !autoState);
    }
}

TEST_F(GOVLayerAndDestinationCorpusTest, JPEG2000HeaderFactsAgreeWithTheTools) {
    if (!ovtest::HaveTool("pdfimages") || !govdoctest::HavePython("struct")) GTEST_SKIP() << "needs pdfimages and python3";
    const std::string file = ovtest::CorpusDir() + "/jp2k-resetprob.pdf";
    std::string listing;
    ASSERT_EQ(ovtest::RunToolCapture({"pdfimages", "-list", file}, listing), 0);
    // page num type width height color comp bpc enc interp object ...
    const std::vector<std::string> lines = govdoctest::Lines(listing);
    ASSERT_GE(lines.size(), 3u);
    std::istringstream row(lines[2]);
    std::string page, num, type, width, height, color, comp, bpc, enc, interp, object;
    row >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >> object;
    // If the first image were not JPEG 2000, the steps below would have no JP2 file to read.
    ASSERT_EQ(enc, "jpx");

    // The colour specification boxes of the extracted JP2 file, by Python.
    const std::string prefix = fScratch.File("jp2");
    ASSERT_EQ(ovtest::RunTool({"pdfimages", "-jp2", file, prefix}), 0);
    // A box starts with a 4-byte length and a 4-byte type. Length 1 means that an 8-byte length
    // follows, and length 0 that the box runs to the end. In ihdr the component count is at offset
    // 8 and the depth byte at 10, stored as depth minus one with the sign in the top bit: 7 means
    // 8 bits. The value 255 means that the depth varies and is printed as 0.
    const char* script =
        "import struct,sys\n"
        "d=open(sys.argv[1],'rb').read()\n"
        "def boxes(d,a,b):\n"
        "  while a+8<=b:\n"
        "    n,t=struct.unpack('>I4s',d[a:a+8]);h=8\n"
        "    if n==1: n=struct.unpack('>Q',d[a+8:a+16])[0];h=16\n"
        "    if n==0: n=b-a\n"
        "    yield t,a+h,a+n\n"
        "    a+=n\n"
        "for t,s,e in boxes(d,0,len(d)):\n"
        "  if t==b'jp2h':\n"
        "    c=0\n"
        "    for u,s2,e2 in boxes(d,s,e):\n"
        "      if u==b'ihdr': nc=struct.unpack('>H',d[s2+8:s2+10])[0];bd=d[s2+10]\n"
        "      if u==b'colr': c+=1\n"
        "    print(nc,(bd&127)+1 if bd!=255 else 0,c)\n";
    std::string facts;
    // pdfimages numbers its output from 000, so this is the first image, the same one as on the
    // listing line read above.
    ASSERT_EQ(ovtest::RunToolCapture({govdoctest::kPython, "-c", script, prefix + "-000.jp2"}, facts), 0);
    int components = 0, depth = 0, specifications = 0;
    std::istringstream(facts) >> components >> depth >> specifications;
    EXPECT_EQ(std::to_string(components), comp);
    EXPECT_EQ(std::to_string(depth), bpc);

    std::unique_ptr<GODocument> document = OpenCorpus("jp2k-resetprob.pdf");
    GAObject stream;
    // The object number from the listing ties the engine's image to the one the tools read.
    document->GetGADoc().GetObject(stream, std::stoi(object));
    GOImageResource image(stream);
    std::unique_ptr<GAJPXDecodeStream> decoder(image.OpenJPXDecoder());
    ASSERT_TRUE(decoder);
    const GJPXImageInfoRef info = decoder->GetImageInfo();
    EXPECT_EQ(info->GetComponentCount(), components);
    EXPECT_EQ(info->GetBitDepth(), depth);
    EXPECT_EQ(info->GetColorSpecifications().Count(), specifications);
    GTable<int32_t> faults;
    GOVCheckPDFXJPXImage::FindFaults(*info.Get(), faults);
    // Up to three faults are expected, one for each rule broken. Three components, one colour
    // specification and 8 bits give 0; two components with 12 bits and one specification would
    // give 2.
    EXPECT_EQ(faults.Count(), (components == 1 || components == 3 || components == 4 ? 0 : 1) +
                                  (specifications == 1 ? 0 : 1) + (depth == 1 || depth == 8 || depth == 16 ? 0 : 1));
}

TEST_F(GOVLayerAndDestinationCorpusTest, DestinationNamesAgreeWithPdfinfo) {
    if (!ovtest::HaveTool("pdfinfo")) GTEST_SKIP() << "needs pdfinfo";
    for (const char* name : {"bug1997343.pdf", "issue19474.pdf", "pdfjs_wikipedia.pdf", "vertical.pdf"}) {
        SCOPED_TRACE(name);
        std::string listing;
        ASSERT_EQ(ovtest::RunToolCapture({"pdfinfo", "-dests", ovtest::CorpusDir() + "/" + name}, listing), 0);
        std::set<std::string> names;
        for (const std::string& line : govdoctest::Lines(listing)) {
            const size_t open = line.find('"');
            // The name lies between the first and the last quote, so quotes inside a name are
            // kept. Lines without a quote, such as the heading, are passed over.
            if (open != std::string::npos) names.insert(line.substr(open + 1, line.rfind('"') - open - 1));
        }
        ASSERT_FALSE(names.empty());
        std::unique_ptr<GODocument> document = OpenCorpus(name);
        GADict catalog;
        document->GetGADoc().GetCatalog(catalog);
        GAObject dictionary;
        catalog.Get(dictionary, GName("Names"));
        GAObject tree;
        if (dictionary.GetType() == kGADict) GADict(dictionary).Get(tree, GName("Dests"));
        // The names of the older Dests dictionary are pdfinfo's too.
        GAObject older;
        catalog.Get(older, GName("Dests"));
        // Names from the older dictionary are taken out of the set, since the name tree does not
        // hold them and they would be left over in the comparison below.
        if (older.GetType() == kGADict) {
            GADictIterator it{GADict(older)};
            GName key("Dests");
            GAObject value;
            while (it.Next(key, value)) names.erase(GBufferToStdString(key.GetText()));
        }
        // A file with just the older dictionary has no tree to search.
        if (tree.GetType() != kGADict) continue;
        // With every name pdfinfo lists counted as used the tree has no
        // unused key; without one of them it has.
        ASSERT_FALSE(names.empty());
        // TreeHasUnused takes the keys it meets out of the set it is given, as the emptied set
        // shows. It therefore works on a copy, and names stays whole for the second call.
        std::set<std::string> used = names;
        EXPECT_FALSE(GOVCheckUnusedDests::TreeHasUnused(GADict(tree), used));
        EXPECT_TRUE(used.empty());
        used = names;
        // Dropping one name leaves its key in the tree without a use, which has to be reported.
        // The set must not be empty here, or begin() could not be erased; the assertion above sees
        // to that.
        used.erase(used.begin());
        EXPECT_TRUE(GOVCheckUnusedDests::TreeHasUnused(GADict(tree), used));
    }
}
