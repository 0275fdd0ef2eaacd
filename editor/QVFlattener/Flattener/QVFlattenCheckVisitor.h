#pragma once
// Whether a page needs the flattener: some parameters decide alone, else a
// walk over the page content stops at the first object that needs it
// (transparency, and by the parameters overprint, DeviceN colour, shadings
// and optional content that does not print). The walk never changes the
// content; any engine error on the way makes the page need flattening.
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"
#include "OCPrintStates.h"
#include "Parametrized.h"

class GOPage;

class QVFlattenCheckVisitor : public GOVDefault {
public:
    // Reads its switches from the flattener's parameters; keeps no pointer
    // to them.
    explicit QVFlattenCheckVisitor(const KvelSys::ParameterList& parameters);
    ~QVFlattenCheckVisitor() override;

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    // The print visibility of the document's optional content, for a walk
    // that does not start at the document.
    void LoadPrintStates(const GADoc& document) { fPrintStates.Load(document); }

    void VisitColorSpaceResource(GOColorSpaceResource* object) override;
    void VisitShading(GOShading* object) override;
    void BeginMarkedContainer(GOMarkedContainer* object) override;
    void VisitInlineImage(GOInlineImage* object) override;
    void VisitImage(GOImage* object) override;
    void VisitText(GOText* object) override;
    void VisitDocument(GODocument* object) override;
    void BeginForm(GOForm* object) override;
    void VisitElement(GOElement* object) override;
    void EndDocument(GODocument* object) override;

    // Hands every engine exception on, so that a walk ends with it.
    class Rethrow : public GExceptionHandler {
    public:
        void HandleSimpleException(GSimpleException&) override { throw; }
        void HandleMemoryException(GMemoryException&) override { throw; }
        void HandleException(GException&) override { throw; }
    };

private:
    GOProcessingStrategyDefault fStrategy;
    Rethrow fHandler;
    OCPrintStates fPrintStates;
    bool fShadingsNeedWork;
    bool fDeviceNNeedsWork;
    bool fOverprintCounts;
    bool fHiddenContentNeedsWork;
};

// The decision of the page driver for one page. The page's document gives
// the print visibility of its optional content.
bool PageNeedsFlattening(GOPage& page, const KvelSys::ParameterList& parameters);
