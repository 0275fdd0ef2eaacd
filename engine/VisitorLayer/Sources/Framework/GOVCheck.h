#pragma once
// The base of every check. A check reports the objects that the chain's
// selection (and its own selection program, run just before it) selected:
// each visit of a selected object calls the logging operation of its kind,
// which decides and records. Every visit is selection-tested, resources
// included; end visits report nothing except the end of the document,
// which goes to LogDocumentEnd. Nothing is recorded at warning level 1 or
// without a current report database.
//
// A check with a selection program expands in the chain into: a copy of
// the top of every selection stack, the program, AND, the check, and the
// removal of the top, so that the check sees what both the chain and its
// program selected and leaves the selection as it found it.
#include <cstdint>

#include "GOProcessingStrategy.h"
#include "GOVisitorBase.h"
#include "GOVisitorExHandler.h"

class GOVCheck : public GOVisitorBase {
public:
    GOVCheck() = default;
    // The copy has a clone of the source's selection.
    GOVCheck(const GOVCheck& other);
    ~GOVCheck() override;

    int32_t GetFamily() const override { return kFamilyCheck; }
    uint32_t GetRequiredPermissions() const override { return 0; }
    bool ChangesDocument() const override { return false; }
    int32_t GetCategory() const override { return 3; }
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;

    void VisitUnknownObject(GOUnknownObject* object) override;
    void VisitAnnotation(GOAnnotation* object) override;
    void BeginTilingPatternContent(GOTilingPatternContent* object) override;
    void VisitImageResource(GOImageResource* object) override;
    void VisitFormResource(GOFormResource* object) override;
    void VisitXObjectResource(GOXObjectResource* object) override;
    void VisitShadingResource(GOShadingResource* object) override;
    void VisitPropertiesResource(GOPropertiesResource* object) override;
    void BeginType3FontResource(GOType3FontResource* object) override;
    void VisitType1FontResource(GOType1FontResource* object) override;
    void VisitType0FontResource(GOType0FontResource* object) override;
    void VisitTrueTypeFontResource(GOTrueTypeFontResource* object) override;
    void VisitMMFontResource(GOMMFontResource* object) override;
    void VisitFontResource(GOFontResource* object) override;
    void VisitExtGStateResource(GOExtGStateResource* object) override;
    void VisitColorSpaceResource(GOColorSpaceResource* object) override;
    void VisitResource(GOResource* object) override;
    void BeginType3GlyphContent(GOType3GlyphContent* object) override;
    void VisitShading(GOShading* object) override;
    void VisitEndCompatibility(GOEndCompatibility* object) override;
    void VisitBeginCompatibility(GOBeginCompatibility* object) override;
    void BeginMarkedContainerContent(GOMarkedContainerContent* object) override;
    void BeginMarkedContainer(GOMarkedContainer* object) override;
    void VisitMark(GOMark* object) override;
    void VisitInlinePS(GOInlinePS* object) override;
    void VisitInlineImage(GOInlineImage* object) override;
    void VisitImage(GOImage* object) override;
    void VisitText(GOText* object) override;
    void VisitSubPath(GOSubPath* object) override;
    void VisitPSXObject(GOPSXObject* object) override;
    void VisitPath(GOPath* object) override;
    void BeginPageContent(GOPageContent* object) override;
    void BeginPage(GOPage* object) override;
    void VisitDocument(GODocument* object) override;
    void VisitObject(GOObject* object) override;
    void BeginFormContent(GOFormContent* object) override;
    void BeginForm(GOForm* object) override;
    void VisitXObject(GOXObject* object) override;
    void VisitElement(GOElement* object) override;
    void VisitTextBase(GOTextBase* object) override;
    void VisitPathBase(GOPathBase* object) override;
    void VisitContentObject(GOContentObject* object) override;
    void BeginContent(GOContent* object) override;
    void VisitClipText(GOClipText* object) override;
    void VisitClipPath(GOClipPath* object) override;
    void VisitClippingObject(GOClippingObject* object) override;
    void BeginMarkedClipSequence(GOMarkedClipSequence* object) override;
    void BeginTextClippingGroup(GOTextClippingGroup* object) override;
    void BeginClippingGroup(GOClippingGroup* object) override;
    void EndTilingPatternContent(GOTilingPatternContent* object) override;
    void EndFormResource(GOFormResource* object) override;
    void EndType3FontResource(GOType3FontResource* object) override;
    void EndType3GlyphContent(GOType3GlyphContent* object) override;
    void EndMarkedContainerContent(GOMarkedContainerContent* object) override;
    void EndMarkedContainer(GOMarkedContainer* object) override;
    void EndPageContent(GOPageContent* object) override;
    void EndPage(GOPage* object) override;
    void EndDocument(GODocument* object) override;
    void EndFormContent(GOFormContent* object) override;
    void EndForm(GOForm* object) override;
    void EndContent(GOContent* object) override;
    void EndMarkedClipSequence(GOMarkedClipSequence* object) override;
    void EndTextClippingGroup(GOTextClippingGroup* object) override;
    void EndClippingGroup(GOClippingGroup* object) override;

    // A selected document is a hit; a check linked to the checks of its
    // category marks the category failed.
    void LogDocument(GODocument* object) override;

    GOVisitorBase* GetSelection() const { return fSelection; }

protected:
    // Selected, logging on and a current database.
    bool ShouldReport(GOObject* object) const;

    GOVisitorBase* fSelection = nullptr;
};

class GOVDefaultCheck : public GOVCheck {
public:
    // The strategy also wants the contents of marked containers.
    GOVDefaultCheck();
    // Copies the check part and the strategy; the handler is a new one.
    GOVDefaultCheck(const GOVDefaultCheck& other);
    ~GOVDefaultCheck() override;

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    // Takes the selection program (null for none) in place of the one held;
    // failures inside it are recorded in the name of the check.
    void SetSelection(GOVisitorBase* selection);

protected:
    GOProcessingStrategyDefault& GetStrategy() { return fStrategy; }

private:
    void AdoptSelectionFailures();

    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler;
};
