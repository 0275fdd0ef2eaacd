#include "DocumentLayer.h"
#include "OpiForms.h"
#include "TransparencyWriter.h"

#include <iostream>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "Compound.h"
#include "ContentClasses.h"
#include "Document.h"
#include "EngineLayers.h"
#include "ErrorLog.h"
#include "FontInfoManager.h"
#include "FontPickerTools.h"
#include "GCSettingsContext.h"
#include "GCallbackAssert.h"
#include "GODocument.h"
#include "GOErrorReporter.h"
#include "GOInitialize.h"
#include "GPrProgressCenter.h"
#include "GrabTool.h"
#include "GuideMarks.h"
#include "ICCProfile.h"
#include "InfiniteBox.h"
#include "Layer.h"
#include "MarkReaders.h"
#include "ObjectTypes.h"
#include "Page.h"
#include "Pasteboard.h"
#include "PdfContentCreator.h"
#include "PdfContentReader.h"
#include "Scriptable.h"
#include "SelectionOperations.h"
#include "StatusReporting.h"
#include "TextType.h"
#include "WriteOptions.h"

namespace KvelDoc {

namespace {

std::ostream& LayerLog() { return std::cerr; }

// Engine assertions never stop the editor.
class PalvenneCallbackAssert : public GCallbackAssert {
public:
    void Callback(const char*, const char*, int32_t) override {}
};

// The texts the engine's exception handlers report while they process
// content are neither shown nor logged.
class ErrorReporter : public GOErrorReporter {
public:
    void Report(const GString&) override {}
};

const char kLoggerTest[] =
    "Testing error logger, please install one in the application's entry point if this crashes";

// The engine tools' error log must have been installed by the application's
// entry point: writing to none would crash, so its absence ends the start-up.
void TestErrorLogger() {
    ErrorLog::ErrorLogger* logger = ErrorLog::installedLogger();
    if (logger == nullptr)
        throw std::logic_error(
            "The document layer cannot start: no error logger is installed; the application's entry point must "
            "install one first");
    logger->info(kLoggerTest);
}

// The lists below live for the process: a second start after a stop finds
// them filled and adds nothing twice.
std::once_flag& ProcessRegistrations() {
    static std::once_flag once;
    return once;
}

// The readers of the document model's private marked content: "Layer",
// "inpd:Group" and "inpd:PathProps".
void RegisterMarkReaders() {
    RegisterMarkReader("Layer", &NewLayerReader);
    RegisterMarkReader("inpd:Group", &NewGroupReader);
    RegisterMarkReader("inpd:PathProps", &NewPathReader);
    LayerLog() << "mark readers installed\n";
}

bool IsGuidePath(const ContentObject& object) { return IsGuide(const_cast<ContentObject&>(object)); }

void ConsumeGuidesAfterReading(Visitable& visited, KvelSys::StatusReporting*) {
    if (auto* content = dynamic_cast<Content*>(&visited)) ConsumeGuides(*content);
}

// The writers of groups and of guide paths, searched in that order; guides
// taken out of read contents and left out of written ones.
void RegisterMarkWriters() {
    std::call_once(ProcessRegistrations(), [] {
        AddObjectWriterFactory(&IsGroupMarkCandidate, &NewGroupWriter);
        AddObjectWriterFactory(&IsGuidePath, &NewPathWriter);
        AddPostReadStep(&ConsumeGuidesAfterReading);
        AddContentWritingHook(&RemoveGuideSections);
    });
    LayerLog() << "mark writers installed\n";
}

// The save hooks of the whole document: soft-masked leaves moved into groups
// and OPI pictures wrapped in forms.
void RegisterDocumentWriterHooks() {
    RegisterSoftMaskSaveStep();
    RegisterOpiFormSaveStep();
    LayerLog() << "document writers installed\n";
}

// The backup flag of a save is the save's own: no process-wide setting
// changes it in this build.
void RegisterDefaultWriteOptions() { LayerLog() << "default write options installed\n"; }

// Groups, layers, paths and texts; a type registered again replaces itself.
void RegisterBasicObjectTypes() {
    RegisterObjectType(std::make_shared<GroupType>());
    RegisterObjectType(std::make_shared<LayerType>());
    RegisterObjectType(std::make_shared<PathType>());
    RegisterObjectType(std::make_shared<TextType>());
    LayerLog() << "basic object types installed\n";
}

// A copy of an object of infinite extent has infinite extent too; copy
// hooks add up, so it goes in once for the process.
void RegisterInfiniteBoxCopyHook() {
    static std::once_flag once;
    std::call_once(once, [] {
        Scriptable::RegisterCopyHook([](const Scriptable& source, Scriptable& copy) {
            if (IsInfiniteBox(const_cast<Scriptable&>(source))) SetInfiniteBox(copy, true);
        });
    });
}

// The selection policy: the document user interface would bring its own;
// without one, selecting a group selects what it holds.
void InstallSelectionPolicy() { SetSelectionPolicy(&SelectDescendantsOfSelected); }

// The font tools and the grab tool bring the engine document up to date
// before they hand it to the engine, keeping the redo steps; grabbed text
// lines are copied into the scratch document's engine document.
void InstallEngineToolHooks() {
    SetFontListingCommit([](Document& document) { document.CommitToPdf(false); });
    GrabTool::SetCommitHook([](Document& document) { document.CommitToPdf(false); });
    GrabTool::SetScratchDocumentHook([]() -> GODocument* {
        Document* scratch = Document::GetScratchDocument();
        return scratch != nullptr ? scratch->GetEngineDocument() : nullptr;
    });
}

void RemoveEngineToolHooks() {
    SetFontListingCommit(FontListingCommit());
    GrabTool::SetCommitHook(GrabTool::CommitHook());
    GrabTool::SetScratchDocumentHook(GrabTool::ScratchDocumentHook());
}

// The pasteboard is the first page of the scratch document.
Content* ScratchPasteboard() {
    Document* scratch = Document::GetScratchDocument();
    if (scratch == nullptr || scratch->GetPageCount() == 0) return nullptr;
    return (*scratch->PagesBegin())->GetContent().get();
}

void RegisterDocumentOpenHandlers() {
    RegisterOpenHandler(u"application/pdf", new OpenDocumentHandler);
    RegisterOpenHandler(u"application/illustrator", new OpenDocumentHandler);
}

// A page of A4.
const KvelObj::Rectangle kScratchMediaBox(0, 0, 595276, 841890);

}  // namespace

bool DocumentLayer::Progressor::ReportPage(double, int32_t, int32_t, int32_t) {
    if (fStatusReporting != nullptr) (void)fStatusReporting->IsRunning();
    return true;
}

const KvelSys::Core::uni16string& DocumentLayer::ScratchDocumentTitle() {
    // A file name holds no slash.
    static const KvelSys::Core::uni16string title = u"/KvelDoc scratch document/";
    return title;
}

DocumentLayer::DocumentLayer() {
    std::unique_ptr<Progressor> progressor(new Progressor);
    GCallbackAssert::Install(new PalvenneCallbackAssert);
    KvelObj::Initialize();
    LayerLog() << "object support initialized\n";

    InitializeEngineLayers();
    LayerLog() << "certify support initialized\n";

    if (KvelFont::FontInfoManager::Get() == nullptr) KvelFont::FontInfoManager::Create();
    LayerLog() << "font caching done\n";

    // Both starts are counted; a failure of what they stand on is left to
    // the uses that need them.
    (void)GOInitialize();
    GCColorManagement::Start();
    KvelColor::DefaultProfiles::Instance();
    GOSetErrorReporter(new ErrorReporter);
    fProgressor = progressor.get();
    GProgressCenter::GetDefault()->SetProgressor(progressor.release());
    LayerLog() << "palvenne pdflib initialized\n";

    TestErrorLogger();
    RegisterMarkReaders();
    // Contents of documents are read from their engine contents on first use.
    RegisterPdfContentReader();
    // And written back into forms (the guides' form among them) on save.
    RegisterPdfFormContentWriter();
    RegisterMarkWriters();
    RegisterDocumentWriterHooks();
    RegisterDefaultWriteOptions();
    RegisterBasicObjectTypes();

    fScratchDocument.reset(new Document(kScratchMediaBox, ScratchDocumentTitle()));
    LayerLog() << "scratch document created\n";

    SetPasteboardSource(&ScratchPasteboard);
    InstallEngineToolHooks();
    RegisterInfiniteBoxCopyHook();
    InstallSelectionPolicy();
    RegisterDocumentOpenHandlers();
}

DocumentLayer::~DocumentLayer() {
    SetPasteboardSource(PasteboardSource());
    RemoveEngineToolHooks();
    fScratchDocument.reset();
    // The centre deletes the progressor it holds.
    GProgressCenter::GetDefault()->SetProgressor(nullptr);
    fProgressor = nullptr;
    GCColorManagement::Stop();
    GOTerminate();
    FinalizeEngineLayers();
    KvelFont::FontInfoManager::Destroy();
}

void DocumentLayer::GetName(KvelSys::Core::uni16string& name) const { name.clear(); }

Document* Document::GetScratchDocument() {
    auto* layer = dynamic_cast<DocumentLayer*>(GetModule(DocumentLayer::kModuleCode));
    return layer ? layer->GetScratchDocument() : nullptr;
}

void ShutdownModules() { DestroyModules(); }

}  // namespace KvelDoc
