#pragma once
// The module that brings the editable document model and the PDF engine up
// when the editor starts and takes them down when it quits. Constructing it
// runs the whole start-up in one fixed order, writing a progress line to the
// standard error stream (the application's log) after each group of steps;
// destroying it shuts the engine down again. The application registers it
// (through the document user interface's subclass) as the module of code 0.
//
// Every registration of the start-up is program-wide and outlives the
// layer. A step that fails ends the construction with its exception; the
// steps done before stay done.
#include <memory>

#include "GPrProgressor.h"
#include "Modules.h"

namespace KvelSys {
class StatusReporting;
}

namespace KvelDoc {

class Document;

class DocumentLayer : public virtual Module {
public:
    // The layer's progress display. The centre it is handed to asks only its
    // page progressor whether to cancel, so this one's answer, always true,
    // stops no engine task.
    class Progressor : public GPrProgressor {
    public:
        bool ReportPage(double fractionDone, int32_t page, int32_t pageCount, int32_t stage) override;
        // Not owned; none by default.
        void SetStatusReporting(KvelSys::StatusReporting* reporting) { fStatusReporting = reporting; }
        KvelSys::StatusReporting* GetStatusReporting() const { return fStatusReporting; }

    private:
        KvelSys::StatusReporting* fStatusReporting = nullptr;
    };

    // The module code the layer is registered under.
    enum : int32_t { kModuleCode = 0 };

    DocumentLayer();
    ~DocumentLayer() override;

    // The user interface's subclass gives the module its name.
    void GetName(KvelSys::Core::uni16string& name) const override;

    // Null before the start-up made it.
    Document* GetScratchDocument() const { return fScratchDocument.get(); }
    // The layer's progressor while the engine's progress centre holds it.
    Progressor* GetProgressor() const { return fProgressor; }

    // The title of the scratch document: no file name can equal it.
    static const KvelSys::Core::uni16string& ScratchDocumentTitle();

private:
    // Owned by the engine's progress centre once handed over.
    Progressor* fProgressor = nullptr;
    std::unique_ptr<Document> fScratchDocument;
};

// Destroys every module made, the most recently made first; the application's
// finalisation calls it.
void ShutdownModules();

}  // namespace KvelDoc
