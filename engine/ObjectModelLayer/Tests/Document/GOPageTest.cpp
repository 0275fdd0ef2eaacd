// The page object: its resource manager with the chain of inherited
// resources (and Parent chains that loop), the view-mode resources, the
// default colour spaces read at construction, the visit with its progress
// steps and exception handling, the release of its caches, and a content
// edited and saved to a file and read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAException.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAFilter.h"
#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GDefaultProgressCenter.h"
#include "GExceptionHandler.h"
#include "GFlateEncode.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GOCloneStrategyShallow.h"
#include "GOColorSpaceResource.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOMark.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOResourceManager.h"
#include "GOSimpleException.h"
#include "GOVDefault.h"
#include "GProgressCenter.h"
#include "GPathName.h"
#include "GProgressStep.h"
#include "GTable.h"
#include "OvTestSupport.h"

namespace {

GAName GOPageTestName(const GADoc& doc, const char* text) { return GAName(doc, GBuffer(text), kGADirect); }

// An indirect [/CalGray <<...>>] whose resource the factory has made, so
// that resource managers find it; `held` keeps the resource.
GAArray GOPageTestCalGray(const GADoc& doc, std::vector<GSharedObject<GOColorSpaceResource>>& held) {
    const GADict gray(doc, kGADirect);
    const GAArray white(doc, kGADirect);
    for (double v : {0.9505, 1.0, 1.089}) white.Append(GANumber(doc, v, kGADirect));
    gray.Put(GName("WhitePoint"), white);
    const GAArray space(doc, kGAIndirect);
    space.Append(GOPageTestName(doc, "CalGray"));
    space.Append(gray);
    held.emplace_back(GOObjectFactory::GetInstance()->CreateColorSpace(space, false));
    return space;
}

// A Resources dictionary whose ColorSpace category names `name`.
GADict GOPageTestResources(const GADoc& doc, const char* name,
                           std::vector<GSharedObject<GOColorSpaceResource>>& held) {
    const GADict spaces(doc, kGADirect);
    spaces.Put(GName(name), GOPageTestCalGray(doc, held));
    const GADict resources(doc, kGADirect);
    resources.Put(GName("ColorSpace"), spaces);
    return resources;
}

// Swallows engine exceptions and counts them.
class GOPageTestHandler : public GExceptionHandler {
public:
    void HandleSimpleException(GSimpleException&) override { ++handled; }
    void HandleMemoryException(GMemoryException&) override { ++handled; }
    void HandleException(GException&) override { ++handled; }
    int32_t handled = 0;
};

// Records the page visits with the progress fraction at each, and throws
// from BeginPage when told to.
class GOPageTestVisitor : public GOVDefault {
public:
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    GExceptionHandler* GetExceptionHandler() override { return &handler; }
    void BeginPage(GOPage*) override {
        log.push_back("BeginPage");
        progress.push_back(Progress());
        if (throwInBegin) throw GOSimpleException(1119000);
    }
    void EndPage(GOPage*) override {
        log.push_back("EndPage");
        progress.push_back(Progress());
    }
    static double Progress() {
        GDefaultProgressCenter* center = dynamic_cast<GDefaultProgressCenter*>(GProgressCenter::GetDefault());
        return center ? center->GetProgress() : -1;
    }

    GOProcessingStrategyDefault strategy;
    GOPageTestHandler handler;
    std::vector<std::string> log;
    std::vector<double> progress;
    bool throwInBegin = false;
};

std::string GOPageTestStr(const GBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()));
}

// The bytes Flate-compressed.
std::string GOPageTestFlate(const std::string& data) {
    GFlateEncode encoder(new GMemoryInStream(new GBuffer(data.data(), static_cast<int32_t>(data.size()))), 6);
    std::string out;
    GBuffer piece;
    while (encoder.Read(piece, 65536) > 0) out += GOPageTestStr(piece);
    return out;
}

// A file of one page whose content stream stores `stored` under the filter
// named (none when empty).
void GOPageTestWriteFile(const std::string& path, const std::string& stored, const std::string& filter) {
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    const auto object = [&](const std::string& body) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << >> /Contents 4 0 R >>");
    object("<< /Length " + std::to_string(stored.size()) + (filter.empty() ? "" : " /Filter /" + filter) +
           " >>\nstream\n" + stored + "\nendstream");
    const size_t xref = pdf.size();
    pdf += "xref\n0 5\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(pdf.data(), 1, pdf.size(), file), pdf.size());
    std::fclose(file);
}

// Opens the file, reads its page's content, marks it changed, writes it back
// as an editing step does and saves the document under `saved`.
void GOPageTestEditAndSave(const std::string& path, const std::string& saved) {
    GODocument document{GPathName(path.c_str())};
    GSharedObject<GOPage> page = document.GetPage(0);
    ASSERT_TRUE(page);
    GOContent* content = page->GetContent();
    ASSERT_NE(content, nullptr);
    content->MarkModified();
    page->WriteContent(true);
    document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
}

// The stored bytes of the page's content streams, one after the other.
std::string GOPageTestStoredContent(GOPage& page) {
    GTable<GAStream> streams;
    page.CollectContentStreams(streams);
    std::string all;
    for (int32_t i = 0; i < streams.Count(); ++i) {
        std::unique_ptr<GInStream> stored(streams[i].GetInStream(false));
        GBuffer piece;
        while (stored->Read(piece, 65536) > 0) all += GOPageTestStr(piece);
    }
    return all;
}

}  // namespace

class GOPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDocument = new GODocument(true);
        fDoc = fDocument->GetGADoc();
        GADict catalog;
        fDoc.GetCatalog(catalog);
        catalog.GetDict(fRoot, GName("Pages"));
    }
    void TearDown() override {
        fHeld.clear();
        delete fDocument;
        fDoc = GADoc();
        fRoot = GADict();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    // A page below `parent` (its Kids and Count are not touched).
    GADict Page(const GADict& parent) {
        const GADict page(fDoc, kGAIndirect);
        page.Put(GName("Type"), GOPageTestName(fDoc, "Page"));
        page.Put(GName("Parent"), parent);
        return page;
    }
    GADict Node(const GADict& parent) {
        const GADict node(fDoc, kGAIndirect);
        node.Put(GName("Type"), GOPageTestName(fDoc, "Pages"));
        if (parent.IsValid()) node.Put(GName("Parent"), parent);
        return node;
    }
    // The dictionaries of the manager chain, nearest first.
    static std::vector<GAObjectImp*> Chain(GOResourceManager* manager) {
        std::vector<GAObjectImp*> dicts;
        for (; manager; manager = manager->GetParent()) dicts.push_back(manager->GetResourceDict().GetObjectImp());
        return dicts;
    }
    static GAObjectImp* ResourcesOf(const GADict& node) {
        GAObject resources;
        node.Get(resources, GName("Resources"));
        return resources.GetObjectImp();
    }

    GODocument* fDocument = nullptr;
    GADoc fDoc;
    GADict fRoot;
    std::vector<GSharedObject<GOColorSpaceResource>> fHeld;
};

// The page's own resources come first, then each ancestor that has some,
// nearest first; ancestors without resources are passed over.
TEST_F(GOPageTest, ResourcesAreInheritedNearestFirst) {
    const GADict middle = Node(fRoot);
    const GADict lower = Node(middle);
    fRoot.Put(GName("Resources"), GOPageTestResources(fDoc, "RootCS", fHeld));
    lower.Put(GName("Resources"), GOPageTestResources(fDoc, "LowerCS", fHeld));
    const GADict bare = Page(lower);
    const GADict own = Page(lower);
    own.Put(GName("Resources"), GOPageTestResources(fDoc, "OwnCS", fHeld));

    GOPage bareObject(fDocument, bare, 0);
    GOResourceManager* manager = bareObject.GetResourceManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager, bareObject.GetResourceManager());
    EXPECT_NE(manager->GetColorSpace(GBuffer("LowerCS"), false, true), nullptr);
    EXPECT_NE(manager->GetColorSpace(GBuffer("RootCS"), false, true), nullptr);
    EXPECT_EQ(manager->GetColorSpace(GBuffer("OwnCS"), false, true), nullptr);
    // The page's own manager has a dictionary of its own, then the two ancestors'.
    const std::vector<GAObjectImp*> bareChain = Chain(manager);
    ASSERT_EQ(bareChain.size(), 3u);
    EXPECT_EQ(bareChain[1], ResourcesOf(lower));
    EXPECT_EQ(bareChain[2], ResourcesOf(fRoot));

    GOPage ownObject(fDocument, own, 1);
    const std::vector<GAObjectImp*> ownChain = Chain(ownObject.GetResourceManager());
    ASSERT_EQ(ownChain.size(), 3u);
    EXPECT_EQ(ownChain[0], ResourcesOf(own));
    EXPECT_EQ(ownChain[1], ResourcesOf(lower));
    EXPECT_EQ(ownChain[2], ResourcesOf(fRoot));
    EXPECT_NE(ownObject.GetResourceManager()->GetColorSpace(GBuffer("RootCS"), false, true), nullptr);
}

// A Parent chain that comes back on itself gives one manager per node it
// passes, never one per step for ever.
TEST_F(GOPageTest, AParentCycleEndsTheResourceChain) {
    const struct {
        const char* name;
        int32_t nodes;   // nodes above the page, each with resources
        int32_t loopTo;  // the top node's Parent: the index of a node, or -1 for the page itself
    } cases[] = {{"two nodes", 2, 0}, {"self", 1, 0}, {"back to the page", 2, -1}};
    for (const auto& c : cases) {
        std::vector<GADict> nodes;
        for (int32_t i = 0; i < c.nodes; ++i) {
            nodes.push_back(Node(i == 0 ? GADict() : nodes.back()));
            nodes.back().Put(GName("Resources"), GOPageTestResources(fDoc, "CS", fHeld));
        }
        // nodes[0] is the page's parent; the chain goes up from there.
        for (int32_t i = 0; i + 1 < c.nodes; ++i) nodes[i].Put(GName("Parent"), nodes[i + 1]);
        const GADict page = Page(nodes[0]);
        nodes.back().Put(GName("Parent"), c.loopTo < 0 ? page : nodes[c.loopTo]);
        GOPage object(fDocument, page, 0);
        EXPECT_EQ(Chain(object.GetResourceManager()).size(), static_cast<size_t>(1 + c.nodes)) << c.name;
    }
}

// With alternate content in the view-mode dictionary, the page's own
// resources give way to the view-mode dictionary's (or to none).
TEST_F(GOPageTest, AlternateContentBringsItsOwnResources) {
    fRoot.Put(GName("Resources"), GOPageTestResources(fDoc, "RootCS", fHeld));
    for (bool withResources : {true, false}) {
        const GADict page = Page(fRoot);
        page.Put(GName("Resources"), GOPageTestResources(fDoc, "OwnCS", fHeld));
        const GADict modes(fDoc, kGAIndirect);
        modes.Put(GName("UsingAltContents"), GABool(fDoc, true, kGADirect));
        if (withResources) modes.Put(GName("Resources"), GOPageTestResources(fDoc, "AltCS", fHeld));
        page.Put(GName("ZQRN:ViewModeSupport"), modes);
        GOPage object(fDocument, page, 0);
        GOResourceManager* manager = object.GetResourceManager();
        EXPECT_EQ(manager->GetColorSpace(GBuffer("OwnCS"), false, true), nullptr) << withResources;
        EXPECT_EQ(manager->GetColorSpace(GBuffer("AltCS"), false, true) != nullptr, withResources);
        EXPECT_NE(manager->GetColorSpace(GBuffer("RootCS"), false, true), nullptr) << withResources;
        if (withResources) {
            GAObject alt;
            modes.Get(alt, GName("Resources"));
            EXPECT_EQ(manager->GetResourceDict().GetObjectImp(), alt.GetObjectImp());
        }
    }
}

// The default spaces of the page's own resources are read when the page is
// made; a copy takes them over; released caches are built again.
TEST_F(GOPageTest, DefaultSpacesAreReadAtConstructionAndCachesRebuilt) {
    const GADict page = Page(fRoot);
    const GADict spaces(fDoc, kGADirect);
    spaces.Put(GName("DefaultGray"), GOPageTestCalGray(fDoc, fHeld));
    const GADict resources(fDoc, kGADirect);
    resources.Put(GName("ColorSpace"), spaces);
    page.Put(GName("Resources"), resources);
    fRoot.Put(GName("Kids"), GAArray(fDoc, kGADirect));
    GAArray kids;
    fRoot.GetArray(kids, GName("Kids"));
    kids.Append(page);
    fRoot.Put(GName("Count"), GANumber(fDoc, 1, kGADirect));
    fDocument->Reset(false);

    GSharedObject<GOPage> object = fDocument->GetPage(0);
    EXPECT_TRUE(object->HasResourceManager());
    ASSERT_NE(object->GetDefaultGray(), nullptr);
    EXPECT_EQ(object->GetDefaultRGB(), nullptr);
    EXPECT_EQ(object->GetDefaultCMYK(), nullptr);
    GOCloneStrategyShallow shallow;
    GSharedObject<GOPage> copy(static_cast<GOPage*>(object->Clone(shallow)));
    EXPECT_EQ(copy->GetDefaultGray(), object->GetDefaultGray());
    EXPECT_FALSE(copy->HasResourceManager());

    object->ReleaseCaches();
    EXPECT_FALSE(object->HasResourceManager());
    EXPECT_NE(object->GetDefaultGray(), nullptr);
    ASSERT_NE(object->GetResourceManager(), nullptr);
    EXPECT_NE(object->GetResourceManager()->GetDefaultGray(), nullptr);

    // A new page has its own empty resources and no defaults.
    GOPage blank(fDocument, GRectBase<double>(0, 0, 612, 792));
    EXPECT_TRUE(blank.HasResourceManager());
    EXPECT_EQ(blank.GetDefaultGray(), nullptr);
}

// Begin and end always run, the content step only when the strategy wants
// what lies below a page; the four steps weigh 0.05, 0.85, 0.05 and 0.05;
// an exception from BeginPage goes to the handler and the visit goes on.
TEST_F(GOPageTest, TheVisitRunsItsStepsAndHandsExceptionsOn) {
    GOPage page(fDocument, GRectBase<double>(0, 0, 100, 100));
    const struct {
        const char* name;
        int32_t kind;  // what the strategy wants (0: nothing)
        bool throwInBegin;
        double atEnd;  // the fraction done when EndPage is called
    } cases[] = {
        {"no content kinds", 0, false, 0.10},
        {"content", GOTypeSet::kAnyContent, false, 0.95},
        {"resources", GOTypeSet::kAnyResource, true, 0.95},
    };
    for (const auto& c : cases) {
        GOPageTestVisitor visitor;
        visitor.strategy.GetTypeSet() = GOTypeSet(c.kind);
        visitor.throwInBegin = c.throwInBegin;
        {
            GProgressStep whole(1.0);
            page.Accept(visitor);
            EXPECT_NEAR(GOPageTestVisitor::Progress(), c.atEnd + 0.05, 1e-9) << c.name;
        }
        EXPECT_EQ(visitor.log, (std::vector<std::string>{"BeginPage", "EndPage"})) << c.name;
        ASSERT_EQ(visitor.progress.size(), 2u);
        EXPECT_NEAR(visitor.progress[0], 0.0, 1e-9) << c.name;
        EXPECT_NEAR(visitor.progress[1], c.atEnd, 1e-9) << c.name;
        EXPECT_EQ(visitor.handler.handled, c.throwInBegin ? 1 : 0) << c.name;
    }
}

// A content whose Flate data is cut in the middle reads as far as the data
// goes, but it is not complete: written back, it would lose the rest of the
// page. The saved file keeps the stream as it was.
TEST_F(GOPageTest, AContentCutShortIsSavedAsItWas) {
    std::string content;
    for (int32_t i = 0; i < 4000; ++i)
        content += std::to_string(i % 600) + " " + std::to_string(i * 7 % 800) + " m " + std::to_string(i % 97) + " 0 l S\n";
    const std::string whole = GOPageTestFlate(content);
    const std::string cut = whole.substr(0, whole.size() / 2);
    ovtest::ScratchDir scratch;
    const std::string original = scratch.File("cut.pdf");
    const std::string saved = scratch.File("saved.pdf");
    GOPageTestWriteFile(original, cut, "FlateDecode");
    GOPageTestEditAndSave(original, saved);
    GODocument again{GPathName(saved.c_str())};
    GSharedObject<GOPage> page = again.GetPage(0);
    ASSERT_TRUE(page);
    EXPECT_TRUE(GOPageTestStoredContent(*page) == cut);
}

// Strings of every byte value in a content's property lists survive an edit,
// a save and a new reading: the carriage return above all, which the syntax
// reads as a line feed unless it is escaped.
TEST_F(GOPageTest, PropertyStringsOfEveryByteSurviveASave) {
    std::mt19937 random(20261219);
    std::vector<std::string> strings;
    std::string content;
    for (int32_t i = 0; i < 300; ++i) {
        std::string bytes(random() % 40, '\0');
        for (char& b : bytes) b = static_cast<char>(random() % 256);
        if (i % 3 == 0) bytes += "\r\r\n\r";  // always some line ends of each kind
        strings.push_back(bytes);
        // Written with octal escapes, which read back exactly.
        content += "/Tag << /S (";
        for (unsigned char b : bytes) {
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", b);
            content += octal;
        }
        content += ") >> DP\n";
    }
    ovtest::ScratchDir scratch;
    const std::string original = scratch.File("strings.pdf");
    const std::string saved = scratch.File("saved.pdf");
    GOPageTestWriteFile(original, content, "");
    GOPageTestEditAndSave(original, saved);
    GODocument again{GPathName(saved.c_str())};
    GSharedObject<GOPage> page = again.GetPage(0);
    ASSERT_TRUE(page);
    // The content was written anew, not kept.
    EXPECT_FALSE(GOPageTestStoredContent(*page) == content);
    GOContent* read = page->GetContent();
    ASSERT_NE(read, nullptr);
    std::vector<std::string> back;
    for (int32_t i = 0; i < read->GetCount(); ++i) {
        GOMark* mark = dynamic_cast<GOMark*>(read->GetAt(i));
        if (!mark) continue;
        GAString value;
        mark->GetInlineProperties().GetString(value, GName("S"));
        GBuffer bytes;
        value.GetBytes(bytes);
        back.push_back(GOPageTestStr(bytes));
    }
    ASSERT_EQ(back.size(), strings.size());
    int32_t differing = 0;
    for (size_t i = 0; i < strings.size(); ++i) {
        if (back[i] != strings[i]) ++differing;
    }
    EXPECT_EQ(differing, 0);
}

// A page that forgets its content reads the entries as they stand: a new
// "Contents" stream shows in the next GetContent, and the resources and
// annotations are made again from the dictionary.
TEST_F(GOPageTest, AForgottenContentIsReadAgainFromTheEntries) {
    fDocument->InsertNewPage(0, GRectBase<double>(0, 0, 100, 100));
    GSharedObject<GOPage> page = fDocument->GetPage(0);
    ASSERT_EQ(page->GetContent()->GetCount(), 0);
    EXPECT_EQ(page->GetAnnotations().Count(), 0);
    const std::string data = "0 0 10 10 re f 20 20 5 5 re S";
    GTable<GAFilter> none;
    page->GetDict().Put(GName("Contents"),
                        GAStream(fDoc, GADict(fDoc, kGADirect),
                                 GBuffer(data.data(), static_cast<int32_t>(data.size())), none, 0));
    page->GetDict().Put(GName("Resources"), GADict(fDoc, kGADirect));
    const GADict annot(fDoc, kGAIndirect);
    annot.Put(GName("Subtype"), GOPageTestName(fDoc, "Square"));
    annot.Put(GName("Rect"), GAArray(fDoc, kGADirect));
    GAArray annots(fDoc, kGADirect);
    annots.Append(annot);
    page->GetDict().Put(GName("Annots"), annots);
    // The content made before stays until the page forgets it.
    EXPECT_EQ(page->GetContent()->GetCount(), 0);
    page->ForgetContent();
    EXPECT_FALSE(page->HasContent());
    EXPECT_EQ(page->GetContent()->GetCount(), 2);
    EXPECT_EQ(page->GetAnnotations().Count(), 1);
}

// A Contents array naming an object the file lacks, or holding null: the
// content reads from its streams (both paths in the file) and the tree
// holds what they paint, while the list of the page's own streams, asked for
// as it stands, raises the object layer's exception for the element that is
// no stream.
TEST_F(GOPageTest, ElementsOfContentsThatAreNoStreamsHoldNoContent) {
    const std::string paint = "0 0 10 10 re f";
    ovtest::ScratchDir scratch;
    const std::string path = scratch.File("contents.pdf");
    std::ofstream(path, std::ios::binary) << ovtest::PdfOfBodies(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << >> /Contents [4 0 R 9 0 R null 4 0 R] >>",
         "<< /Length " + std::to_string(paint.size()) + " >>\nstream\n" + paint + "\nendstream"});
    GODocument document{GPathName(path.c_str())};
    GSharedObject<GOPage> page = document.GetPage(0);
    ASSERT_TRUE(page);
    GTable<GAStream> streams;
    page->CollectContentStreams(streams, true);
    EXPECT_EQ(streams.Count(), 2);
    GTable<GAStream> strict;
    EXPECT_THROW(page->CollectContentStreams(strict), GAExWrongObjectType);
    GOContent* content = page->GetContent();
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(content->IsLoaded());
    EXPECT_EQ(content->GetCount(), 2);
}
