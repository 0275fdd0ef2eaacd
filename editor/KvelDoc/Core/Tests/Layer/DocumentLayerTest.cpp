// The document layer's start-up and shut-down over a fresh home: its log
// lines once each and in order, the file handlers registered after the
// scratch document, the engine's callbacks and progressor, the shut-down in
// reverse, a second start after a stop, and the start-up that finds no error
// logger.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "Document.h"
#include "DocumentLayer.h"
#include "FileHandlers.h"
#include "FontInfoManager.h"
#include "GuideMarks.h"
#include "Layer.h"
#include "MarkReaders.h"
#include "ObjectTypes.h"
#include "GCallbackAssert.h"
#include "GCSettingsContext.h"
#include "GOErrorReporter.h"
#include "GOInitialize.h"
#include "GPrInterface.h"
#include "GPrLibraryStartup.h"
#include "GPrProgressCenter.h"
#include "LayerTestHome.h"
#include "Page.h"
#include "Pasteboard.h"
#include "StatusReporting.h"

using namespace KvelDoc;
using namespace kveldoc_layer_test;

namespace document_layer_test {

const char* const kLayerLines[] = {
    "object support initialized",      "certify support initialized",     "font caching done",
    "palvenne pdflib initialized",     "mark readers installed",          "mark writers installed",
    "document writers installed",      "default write options installed", "basic object types installed",
    "scratch document created",
};
const char kReplacedLine[] = "earlier pdf handler released";

std::vector<std::string> Lines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Says so in the log when the layer's handler replaces it.
class ReleasedHandler : public OpenFileHandler {
public:
    ~ReleasedHandler() override { std::cerr << kReplacedLine << "\n"; }
    Document* Open(const KvelSys::FileSpec&, const OpenOptions&) override { return nullptr; }
};

bool IsOpenDocumentHandler(const char16_t* type) {
    auto& handlers = FileHandlerRegistry::Instance().GetOpenHandlers();
    const auto found = handlers.find(type);
    return found != handlers.end() && dynamic_cast<OpenDocumentHandler*>(found->second.get()) != nullptr;
}

DocumentLayer* StartLayerModule() {
    EXPECT_TRUE(RegisterModule(DocumentLayer::kModuleCode, [] { return new DocumentLayer; }));
    return dynamic_cast<DocumentLayer*>(GetModule(DocumentLayer::kModuleCode));
}

}  // namespace document_layer_test

using namespace document_layer_test;

TEST(DocumentLayerTest, StartsInOrderStopsInReverseAndStartsAgain) {
    LayerTestHome home;
    const int32_t modelStarts = GOInitializeCount();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        RegisterOpenHandler(u"application/pdf", new ReleasedHandler);
        FileHandlerRegistry::Instance().GetOpenHandlers().erase(u"application/illustrator");
        DocumentLayer* layer = nullptr;
        const std::string log = CaptureErrorStream([&] { layer = StartLayerModule(); });
        ASSERT_NE(layer, nullptr);

        // The layer's lines, once each and in order; the handlers after the
        // scratch document.
        std::vector<std::string> seen;
        for (const std::string& line : Lines(log))
            if (line == kReplacedLine ||
                std::find(std::begin(kLayerLines), std::end(kLayerLines), line) != std::end(kLayerLines))
                seen.push_back(line);
        std::vector<std::string> expected(std::begin(kLayerLines), std::end(kLayerLines));
        expected.push_back(kReplacedLine);
        EXPECT_EQ(seen, expected) << log;
        // The engine library's own lines between the first two.
        const size_t library = log.find("  Initializing the Wayhold Processing Layer... OK\n");
        EXPECT_NE(library, std::string::npos) << log;
        EXPECT_LT(log.find("object support initialized\n"), library);
        EXPECT_GT(log.find("certify support initialized\n"), library);
        EXPECT_NE(GetLibraryInterface(), nullptr);

        EXPECT_TRUE(IsOpenDocumentHandler(u"application/pdf"));
        EXPECT_TRUE(IsOpenDocumentHandler(u"application/illustrator"));
        auto& handlers = FileHandlerRegistry::Instance().GetOpenHandlers();
        EXPECT_NE(handlers[u"application/pdf"], handlers[u"application/illustrator"]);

        // The logger was tried with its message.
        ASSERT_FALSE(home.LoggerInfos().empty());
        EXPECT_EQ(home.LoggerInfos().back(),
                  "Testing error logger, please install one in the application's entry point if this crashes");

        // The scratch document: one empty page, a title no file has.
        Document* scratch = Document::GetScratchDocument();
        ASSERT_NE(scratch, nullptr);
        EXPECT_EQ(scratch, layer->GetScratchDocument());
        EXPECT_EQ(scratch->GetPageCount(), 1u);
        EXPECT_EQ((*scratch->PagesBegin())->GetContent()->GetObjectCount(), 0u);
        EXPECT_EQ(scratch->GetTitle(), DocumentLayer::ScratchDocumentTitle());
        EXPECT_NE(scratch->GetTitle().find(u'/'), KvelSys::Core::uni16string::npos);
        // The pasteboard is the scratch document's page.
        EXPECT_EQ(&PasteboardContent(), (*scratch->PagesBegin())->GetContent().get());
        EXPECT_TRUE(IsPasteboardEmpty());
        KvelSys::Core::uni16string name = u"x";
        layer->GetName(name);
        EXPECT_EQ(name, u"");

        // The readers of the private marks, the writers searched groups
        // first, the basic types once however often the layer starts.
        EXPECT_NE(dynamic_cast<GroupReader*>(GetMarkReader("inpd:Group", Dictionary()).get()), nullptr);
        EXPECT_NE(dynamic_cast<PathReader*>(GetMarkReader("inpd:PathProps", Dictionary()).get()), nullptr);
        EXPECT_NE(dynamic_cast<LayerReader*>(GetMarkReader("Layer", Dictionary()).get()), nullptr);
        EXPECT_EQ(PostReadStepCount(), 1u);
        {
            // A user group marked as a guide: both writers would take it,
            // the group's is asked first.
            Group both(true);
            SetGuide(both, true);
            EXPECT_NE(dynamic_cast<GroupWriter*>(FindObjectWriter(both).get()), nullptr);
            Path guide;
            SetGuide(guide, true);
            EXPECT_NE(dynamic_cast<PathWriter*>(FindObjectWriter(guide).get()), nullptr);
            EXPECT_EQ(FindObjectWriter(Path()), nullptr);
            // No writer takes a marked group or a layer: their sequences are
            // written back by the content writer as read.
            EXPECT_EQ(FindObjectWriter(MarkedGroup("Span")), nullptr);
            Layer layer(u"Logo");
            EXPECT_EQ(FindObjectWriter(layer), nullptr);
            EXPECT_EQ(FindObjectWriter(Group(false)), nullptr);
        }
        EXPECT_EQ(&FindObjectType(kGroupTypeCode) != &GetDefaultObjectType(), true);
        EXPECT_EQ(FindObjectType(kLayerTypeCode).GetTypeCode(), kLayerTypeCode);
        EXPECT_EQ(FindObjectType(kPathTypeCode).GetTypeCode(), kPathTypeCode);
        EXPECT_EQ(FindObjectType(kTextTypeCode).GetTypeCode(), kTextTypeCode);

        // The engine's callbacks, colour model, fonts and progressor.
        EXPECT_TRUE(GCallbackAssert::IsInstalled());
        EXPECT_NE(GOGetErrorReporter(), nullptr);
        EXPECT_TRUE(GCColorManagement::IsStarted());
        EXPECT_NE(KvelFont::FontInfoManager::Get(), nullptr);
        EXPECT_GT(GOInitializeCount(), modelStarts);
        ASSERT_NE(layer->GetProgressor(), nullptr);
        EXPECT_EQ(GProgressCenter::GetDefault()->GetProgressor(), layer->GetProgressor());
        // The centre asks only its page progressor whether to cancel.
        auto* center = dynamic_cast<GPrProgressCenter*>(GProgressCenter::GetDefault());
        ASSERT_NE(center, nullptr);
        EXPECT_EQ(center->GetPageProgressor(), nullptr);
        EXPECT_TRUE(layer->GetProgressor()->ReportPage(0.5, 1, 2, GPrProgressCenter::kStagePages));
        KvelSys::StatusReporting reporting;
        layer->GetProgressor()->SetStatusReporting(&reporting);
        EXPECT_TRUE(layer->GetProgressor()->ReportPage(1.0, 2, 2, GPrProgressCenter::kStagePages));
        layer->GetProgressor()->SetStatusReporting(nullptr);
        center->EndStep();
        EXPECT_NO_THROW(center->CheckAbort());

        const std::string stop = CaptureErrorStream([] { ShutdownModules(); });
        EXPECT_NE(stop.find("  Finalizing the Basic Framework Layer\n"), std::string::npos) << stop;
        EXPECT_EQ(Document::GetScratchDocument(), nullptr);
        EXPECT_THROW(PasteboardContent(), std::logic_error);
        EXPECT_EQ(KvelFont::FontInfoManager::Get(), nullptr);
        EXPECT_EQ(GetLibraryInterface(), nullptr);
        EXPECT_EQ(GOInitializeCount(), modelStarts);
        EXPECT_FALSE(GCColorManagement::IsStarted());
    }
}

TEST(DocumentLayerTest, WithoutAnErrorLoggerTheStartUpEndsInAClearError) {
    // The steps done before stay done: the start runs in a process of its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int status = 3;
        {
            LayerTestHome home;
            std::unique_ptr<ErrorLog::ErrorLogger> logger = ErrorLog::releaseLogger();
            try {
                CaptureErrorStream([] { DocumentLayer layer; });
            } catch (const std::logic_error& error) {
                const std::string text = error.what();
                status = text.find("no error logger is installed") != std::string::npos ? 0 : 2;
            } catch (...) {
                status = 4;
            }
        }
        _exit(status);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
