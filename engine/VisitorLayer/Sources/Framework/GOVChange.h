#pragma once
// The base of every fix. Each visit of the walk becomes one call of the
// change hook of the visited object's kind; after the hook the family does
// its bookkeeping: a change it reports goes to the report database through
// the logging operation of the kind, every change goes to the process-wide
// change logger, and for graphic elements the box before and after the
// change goes to the box logger as well.
//
// A hook answers its change result: bit 0 (1) the object was changed and the
// change is reported, bit 1 (2) it was changed without a report, 0 nothing
// was changed. Objects that the selection left out are not offered to the
// hooks; resources are offered whatever their selection.
//
// GOVDefaultChange, the base of the concrete fixes, gives every hook a
// default that forwards to the hook of a more general kind (a fix that
// overrides ChangeElement sees paths, texts, images, shadings and forms),
// and carries the fix's processing strategy and exception handler.
#include <cstdint>

#include "GOProcessingStrategy.h"
#include "GOVisitorBase.h"
#include "GOVisitorExHandler.h"
#include "GRectBase.h"

class GOVChange : public GOVisitorBase {
public:
    GOVChange() = default;
    // Copies the base part and the box-logging flag.
    GOVChange(const GOVChange& other) : GOVisitorBase(other), fLogElementBoxes(other.fLogElementBoxes) {}
    ~GOVChange() override;

    int32_t GetFamily() const override { return kFamilyChange; }
    uint32_t GetRequiredPermissions() const override { return 4; }
    bool ChangesDocument() const override { return true; }
    int32_t GetCategory() const override { return 2; }
    bool LogsSelectedObjectsOnly() const override { return true; }
    int32_t GetChangeKinds() const override { return 4; }

#define OV_VISIT_HOOK(Verb, Kind) void Verb##Kind(GO##Kind* object) override;
#include "GOVisitHooks.def"

    // The change hooks, one per visit (the image part and the text and
    // path parts have hooks of their own).
    virtual int32_t ChangeAnnotation(GOAnnotation* object) = 0;
    virtual int32_t ChangeBeginTilingPatternContent(GOTilingPatternContent* object) = 0;
    virtual int32_t ChangeImageResource(GOImageResource* object) = 0;
    virtual int32_t ChangeFormResource(GOFormResource* object) = 0;
    virtual int32_t ChangeXObjectResource(GOXObjectResource* object) = 0;
    virtual int32_t ChangeShadingResource(GOShadingResource* object) = 0;
    virtual int32_t ChangePropertiesResource(GOPropertiesResource* object) = 0;
    virtual int32_t ChangeBeginType3FontResource(GOType3FontResource* object) = 0;
    virtual int32_t ChangeType1FontResource(GOType1FontResource* object) = 0;
    virtual int32_t ChangeType0FontResource(GOType0FontResource* object) = 0;
    virtual int32_t ChangeTrueTypeFontResource(GOTrueTypeFontResource* object) = 0;
    virtual int32_t ChangeMMFontResource(GOMMFontResource* object) = 0;
    virtual int32_t ChangeFontResource(GOFontResource* object) = 0;
    virtual int32_t ChangeExtGStateResource(GOExtGStateResource* object) = 0;
    virtual int32_t ChangeColorSpaceResource(GOColorSpaceResource* object) = 0;
    virtual int32_t ChangeResource(GOResource* object) = 0;
    virtual int32_t ChangeBeginType3GlyphContent(GOType3GlyphContent* object) = 0;
    virtual int32_t ChangeShading(GOShading* object) = 0;
    virtual int32_t ChangeEndCompatibility(GOEndCompatibility* object) = 0;
    virtual int32_t ChangeBeginCompatibility(GOBeginCompatibility* object) = 0;
    virtual int32_t ChangeBeginMarkedContainerContent(GOMarkedContainerContent* object) = 0;
    virtual int32_t ChangeBeginMarkedContainer(GOMarkedContainer* object) = 0;
    virtual int32_t ChangeMark(GOMark* object) = 0;
    virtual int32_t ChangeImageInterface(GOImageInterface* object) = 0;
    virtual int32_t ChangeInlinePS(GOInlinePS* object) = 0;
    virtual int32_t ChangeInlineImage(GOInlineImage* object) = 0;
    virtual int32_t ChangeImage(GOImage* object) = 0;
    virtual int32_t ChangeText(GOText* object) = 0;
    virtual int32_t ChangeSubPath(GOSubPath* object) = 0;
    virtual int32_t ChangePSXObject(GOPSXObject* object) = 0;
    virtual int32_t ChangePath(GOPath* object) = 0;
    virtual int32_t ChangeBeginPageContent(GOPageContent* object) = 0;
    virtual int32_t ChangeBeginPage(GOPage* object) = 0;
    virtual int32_t ChangeDocument(GODocument* object) = 0;
    virtual int32_t ChangeObject(GOObject* object) = 0;
    virtual int32_t ChangeBeginFormContent(GOFormContent* object) = 0;
    virtual int32_t ChangeBeginForm(GOForm* object) = 0;
    virtual int32_t ChangeXObject(GOXObject* object) = 0;
    virtual int32_t ChangeElement(GOElement* object) = 0;
    virtual int32_t ChangeTextBase(GOTextBase* object) = 0;
    virtual int32_t ChangePathBase(GOPathBase* object) = 0;
    virtual int32_t ChangeContentObject(GOContentObject* object) = 0;
    virtual int32_t ChangeBeginContent(GOContent* object) = 0;
    virtual int32_t ChangeClipText(GOClipText* object) = 0;
    virtual int32_t ChangeClipPath(GOClipPath* object) = 0;
    virtual int32_t ChangeClippingObject(GOClippingObject* object) = 0;
    virtual int32_t ChangeBeginMarkedClipSequence(GOMarkedClipSequence* object) = 0;
    virtual int32_t ChangeBeginTextClippingGroup(GOTextClippingGroup* object) = 0;
    virtual int32_t ChangeBeginClippingGroup(GOClippingGroup* object) = 0;
    virtual int32_t ChangeEndTilingPatternContent(GOTilingPatternContent* object) = 0;
    virtual int32_t ChangeEndFormResource(GOFormResource* object) = 0;
    virtual int32_t ChangeEndType3FontResource(GOType3FontResource* object) = 0;
    virtual int32_t ChangeEndType3GlyphContent(GOType3GlyphContent* object) = 0;
    virtual int32_t ChangeEndMarkedContainerContent(GOMarkedContainerContent* object) = 0;
    virtual int32_t ChangeEndMarkedContainer(GOMarkedContainer* object) = 0;
    virtual int32_t ChangeEndPageContent(GOPageContent* object) = 0;
    virtual int32_t ChangeEndPage(GOPage* object) = 0;
    virtual int32_t ChangeEndDocument(GODocument* object) = 0;
    virtual int32_t ChangeEndFormContent(GOFormContent* object) = 0;
    virtual int32_t ChangeEndForm(GOForm* object) = 0;
    virtual int32_t ChangeEndContent(GOContent* object) = 0;
    virtual int32_t ChangeEndMarkedClipSequence(GOMarkedClipSequence* object) = 0;
    virtual int32_t ChangeEndTextClippingGroup(GOTextClippingGroup* object) = 0;
    virtual int32_t ChangeEndClippingGroup(GOClippingGroup* object) = 0;

    // Whether the boxes of changed graphic elements are logged (on after
    // construction).
    bool GetLogElementBoxes() const { return fLogElementBoxes; }
    void SetLogElementBoxes(bool log) { fLogElementBoxes = log; }

private:
    // The steps after a hook: the report when bit 0 asks for it, the change
    // log when any change was made.
    template <class Hook, class Log>
    void ChangeAny(GOObject* object, Hook hook, Log log);
    template <class Hook, class Log>
    void ChangeSelected(GOObject* object, Hook hook, Log log);
    // As ChangeSelected, with the element's box before and after.
    template <class Hook, class Log>
    void ChangeBoxed(GOObject* object, Hook hook, Log log);
    template <class Log>
    void ReportChange(int32_t result, Log log);

    bool fLogElementBoxes = true;
};

class GOVDefaultChange : public GOVChange {
public:
    // The strategy also wants the contents of marked containers and soft masks.
    GOVDefaultChange();
    // Copies the change part and the strategy; the handler is a new one.
    GOVDefaultChange(const GOVDefaultChange& other);
    ~GOVDefaultChange() override;

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    int32_t ChangeAnnotation(GOAnnotation* object) override;
    int32_t ChangeBeginTilingPatternContent(GOTilingPatternContent* object) override;
    int32_t ChangeImageResource(GOImageResource* object) override;
    int32_t ChangeFormResource(GOFormResource* object) override;
    int32_t ChangeXObjectResource(GOXObjectResource* object) override;
    int32_t ChangeShadingResource(GOShadingResource* object) override;
    int32_t ChangePropertiesResource(GOPropertiesResource* object) override;
    int32_t ChangeBeginType3FontResource(GOType3FontResource* object) override;
    int32_t ChangeType1FontResource(GOType1FontResource* object) override;
    int32_t ChangeType0FontResource(GOType0FontResource* object) override;
    int32_t ChangeTrueTypeFontResource(GOTrueTypeFontResource* object) override;
    int32_t ChangeMMFontResource(GOMMFontResource* object) override;
    int32_t ChangeFontResource(GOFontResource* object) override;
    int32_t ChangeExtGStateResource(GOExtGStateResource* object) override;
    int32_t ChangeColorSpaceResource(GOColorSpaceResource* object) override;
    int32_t ChangeResource(GOResource* object) override;
    int32_t ChangeBeginType3GlyphContent(GOType3GlyphContent* object) override;
    int32_t ChangeShading(GOShading* object) override;
    int32_t ChangeEndCompatibility(GOEndCompatibility* object) override;
    int32_t ChangeBeginCompatibility(GOBeginCompatibility* object) override;
    int32_t ChangeBeginMarkedContainerContent(GOMarkedContainerContent* object) override;
    int32_t ChangeBeginMarkedContainer(GOMarkedContainer* object) override;
    int32_t ChangeMark(GOMark* object) override;
    int32_t ChangeImageInterface(GOImageInterface* object) override;
    int32_t ChangeInlinePS(GOInlinePS* object) override;
    int32_t ChangeInlineImage(GOInlineImage* object) override;
    int32_t ChangeImage(GOImage* object) override;
    int32_t ChangeText(GOText* object) override;
    int32_t ChangeSubPath(GOSubPath* object) override;
    int32_t ChangePSXObject(GOPSXObject* object) override;
    int32_t ChangePath(GOPath* object) override;
    int32_t ChangeBeginPageContent(GOPageContent* object) override;
    int32_t ChangeBeginPage(GOPage* object) override;
    int32_t ChangeDocument(GODocument* object) override;
    int32_t ChangeObject(GOObject* object) override;
    int32_t ChangeBeginFormContent(GOFormContent* object) override;
    int32_t ChangeBeginForm(GOForm* object) override;
    int32_t ChangeXObject(GOXObject* object) override;
    int32_t ChangeElement(GOElement* object) override;
    int32_t ChangeTextBase(GOTextBase* object) override;
    int32_t ChangePathBase(GOPathBase* object) override;
    int32_t ChangeContentObject(GOContentObject* object) override;
    int32_t ChangeBeginContent(GOContent* object) override;
    int32_t ChangeClipText(GOClipText* object) override;
    int32_t ChangeClipPath(GOClipPath* object) override;
    int32_t ChangeClippingObject(GOClippingObject* object) override;
    int32_t ChangeBeginMarkedClipSequence(GOMarkedClipSequence* object) override;
    int32_t ChangeBeginTextClippingGroup(GOTextClippingGroup* object) override;
    int32_t ChangeBeginClippingGroup(GOClippingGroup* object) override;
    int32_t ChangeEndTilingPatternContent(GOTilingPatternContent* object) override;
    int32_t ChangeEndFormResource(GOFormResource* object) override;
    int32_t ChangeEndType3FontResource(GOType3FontResource* object) override;
    int32_t ChangeEndType3GlyphContent(GOType3GlyphContent* object) override;
    int32_t ChangeEndMarkedContainerContent(GOMarkedContainerContent* object) override;
    int32_t ChangeEndMarkedContainer(GOMarkedContainer* object) override;
    int32_t ChangeEndPageContent(GOPageContent* object) override;
    int32_t ChangeEndPage(GOPage* object) override;
    int32_t ChangeEndDocument(GODocument* object) override;
    int32_t ChangeEndFormContent(GOFormContent* object) override;
    int32_t ChangeEndForm(GOForm* object) override;
    int32_t ChangeEndContent(GOContent* object) override;
    int32_t ChangeEndMarkedClipSequence(GOMarkedClipSequence* object) override;
    int32_t ChangeEndTextClippingGroup(GOTextClippingGroup* object) override;
    int32_t ChangeEndClippingGroup(GOClippingGroup* object) override;

    virtual void SetExceptionHandlerEnabled(bool enabled);

protected:
    GOProcessingStrategyDefault& GetStrategy() { return fStrategy; }
    // For a fix that replaces colour-space resources: when the walk has just
    // put its replacements into the colours of the element being visited,
    // one hit for the element and 3; otherwise 0.
    int32_t ReportReplacedResources();
    // For a fix that changes colours: the walk also enters the cells of
    // coloured tiling patterns that the visited objects paint with, so the
    // hooks see the paths, text, images and shadings inside them. A cell
    // that changed is written as a new pattern, which every later user of
    // the old one in the same walk takes, so a pattern used on many pages
    // is changed once. A cell that paints with a pattern being walked is
    // not entered again, and nesting stops at the content depth limit.
    void WalkPatternCells();

private:
    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler;
};
