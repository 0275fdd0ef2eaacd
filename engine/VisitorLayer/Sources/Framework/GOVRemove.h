#pragma once
// The base of the actions that delete what a selection selected. For each
// selected object of a kind with a removal hook the logging operation of
// the kind runs first, then the hook; a hook that answers 1 removed the
// object: the change logger hears of it and, for objects with a box, the
// box logger too, with the box taken before the removal (in page
// coordinates) and an empty box after. Containers are removed at their end
// visit, after their children were walked (and perhaps removed one by one).
// A hook may delete the object it is given; nothing touches the object
// after its hook.
//
// GOVDefaultRemoveBase gives every hook a default that forwards to the hook
// of a more general kind (the roots remove nothing), carries the strategy
// and the exception handler, and identifies removed content in reports by
// its box and the serial of its removal.
#include <cstdint>

#include "GOProcessingStrategy.h"
#include "GOVisitorBase.h"
#include "GOVisitorExHandler.h"

class GOVRemove : public GOVisitorBase {
public:
    GOVRemove() = default;
    GOVRemove(const GOVRemove& other) = default;
    ~GOVRemove() override;

    int32_t GetFamily() const override { return kFamilyRemove; }
    uint32_t GetRequiredPermissions() const override { return 4; }
    bool ChangesDocument() const override { return true; }
    int32_t GetCategory() const override { return 2; }
    bool LogsSelectedObjectsOnly() const override { return true; }

#define OV_VISIT_HOOK(Verb, Kind) void Verb##Kind(GO##Kind* object) override;
#include "GOVisitHooks.def"

    // The removal hooks: 1 when the object was removed.
    virtual int32_t RemoveTilingPatternContent(GOTilingPatternContent* object) = 0;
    virtual int32_t RemoveImageResource(GOImageResource* object) = 0;
    virtual int32_t RemoveFormResource(GOFormResource* object) = 0;
    virtual int32_t RemoveXObjectResource(GOXObjectResource* object) = 0;
    virtual int32_t RemoveShadingResource(GOShadingResource* object) = 0;
    virtual int32_t RemovePropertiesResource(GOPropertiesResource* object) = 0;
    virtual int32_t RemoveType3FontResource(GOType3FontResource* object) = 0;
    virtual int32_t RemoveType1FontResource(GOType1FontResource* object) = 0;
    virtual int32_t RemoveType0FontResource(GOType0FontResource* object) = 0;
    virtual int32_t RemoveTrueTypeFontResource(GOTrueTypeFontResource* object) = 0;
    virtual int32_t RemoveMMFontResource(GOMMFontResource* object) = 0;
    virtual int32_t RemoveFontResource(GOFontResource* object) = 0;
    virtual int32_t RemoveExtGStateResource(GOExtGStateResource* object) = 0;
    virtual int32_t RemoveColorSpaceResource(GOColorSpaceResource* object) = 0;
    virtual int32_t RemoveResource(GOResource* object) = 0;
    virtual int32_t RemoveType3GlyphContent(GOType3GlyphContent* object) = 0;
    virtual int32_t RemoveShading(GOShading* object) = 0;
    virtual int32_t RemoveEndCompatibility(GOEndCompatibility* object) = 0;
    virtual int32_t RemoveBeginCompatibility(GOBeginCompatibility* object) = 0;
    virtual int32_t RemoveMarkedContainerContent(GOMarkedContainerContent* object) = 0;
    virtual int32_t RemoveMarkedContainer(GOMarkedContainer* object) = 0;
    virtual int32_t RemoveMark(GOMark* object) = 0;
    virtual int32_t RemoveImageBase(GOImageInterface* object) = 0;
    virtual int32_t RemoveInlinePS(GOInlinePS* object) = 0;
    virtual int32_t RemoveInlineImage(GOInlineImage* object) = 0;
    virtual int32_t RemoveImage(GOImage* object) = 0;
    virtual int32_t RemoveText(GOText* object) = 0;
    virtual int32_t RemoveSubPath(GOSubPath* object) = 0;
    virtual int32_t RemovePSXObject(GOPSXObject* object) = 0;
    virtual int32_t RemovePath(GOPath* object) = 0;
    virtual int32_t RemovePageContent(GOPageContent* object) = 0;
    virtual int32_t RemovePage(GOPage* object) = 0;
    virtual int32_t RemoveObject(GOObject* object) = 0;
    virtual int32_t RemoveFormContent(GOFormContent* object) = 0;
    virtual int32_t RemoveForm(GOForm* object) = 0;
    virtual int32_t RemoveXObject(GOXObject* object) = 0;
    virtual int32_t RemoveElement(GOElement* object) = 0;
    virtual int32_t RemoveContentObject(GOContentObject* object) = 0;
    virtual int32_t RemoveContent(GOContent* object) = 0;
    virtual int32_t RemoveClipText(GOClipText* object) = 0;
    virtual int32_t RemoveClipPath(GOClipPath* object) = 0;
    virtual int32_t RemoveClippingObject(GOClippingObject* object) = 0;
    virtual int32_t RemoveMarkedClipSequence(GOMarkedClipSequence* object) = 0;
    virtual int32_t RemoveTextClippingGroup(GOTextClippingGroup* object) = 0;
    virtual int32_t RemoveClippingGroup(GOClippingGroup* object) = 0;
    virtual int32_t RemoveAnnotation(GOAnnotation* object) = 0;

    // The box of an object as removals report it: an element's, a
    // sub-path's, the text or path part's of a clip; zeros otherwise.
    static void RemovedBox(GOObject* object, GRectBase<double>& out);

private:
    template <class Hook, class Log>
    void RemoveSelected(GOObject* object, bool boxed, Hook hook, Log log);
};

class GOVDefaultRemoveBase : public GOVRemove {
public:
    // The strategy also wants the contents of marked containers.
    GOVDefaultRemoveBase();
    // Copies the remove part, the strategy, the serial and the flag; the
    // handler is a new one.
    GOVDefaultRemoveBase(const GOVDefaultRemoveBase& other);
    ~GOVDefaultRemoveBase() override;

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    int32_t RemoveTilingPatternContent(GOTilingPatternContent* object) override;
    int32_t RemoveImageResource(GOImageResource* object) override;
    int32_t RemoveFormResource(GOFormResource* object) override;
    int32_t RemoveXObjectResource(GOXObjectResource* object) override;
    int32_t RemoveShadingResource(GOShadingResource* object) override;
    int32_t RemovePropertiesResource(GOPropertiesResource* object) override;
    int32_t RemoveType3FontResource(GOType3FontResource* object) override;
    int32_t RemoveType1FontResource(GOType1FontResource* object) override;
    int32_t RemoveType0FontResource(GOType0FontResource* object) override;
    int32_t RemoveTrueTypeFontResource(GOTrueTypeFontResource* object) override;
    int32_t RemoveMMFontResource(GOMMFontResource* object) override;
    int32_t RemoveFontResource(GOFontResource* object) override;
    int32_t RemoveExtGStateResource(GOExtGStateResource* object) override;
    int32_t RemoveColorSpaceResource(GOColorSpaceResource* object) override;
    int32_t RemoveResource(GOResource* object) override;
    int32_t RemoveType3GlyphContent(GOType3GlyphContent* object) override;
    int32_t RemoveShading(GOShading* object) override;
    int32_t RemoveEndCompatibility(GOEndCompatibility* object) override;
    int32_t RemoveBeginCompatibility(GOBeginCompatibility* object) override;
    int32_t RemoveMarkedContainerContent(GOMarkedContainerContent* object) override;
    int32_t RemoveMarkedContainer(GOMarkedContainer* object) override;
    int32_t RemoveMark(GOMark* object) override;
    int32_t RemoveImageBase(GOImageInterface* object) override;
    int32_t RemoveInlinePS(GOInlinePS* object) override;
    int32_t RemoveInlineImage(GOInlineImage* object) override;
    int32_t RemoveImage(GOImage* object) override;
    int32_t RemoveText(GOText* object) override;
    int32_t RemoveSubPath(GOSubPath* object) override;
    int32_t RemovePSXObject(GOPSXObject* object) override;
    int32_t RemovePath(GOPath* object) override;
    int32_t RemovePageContent(GOPageContent* object) override;
    int32_t RemovePage(GOPage* object) override;
    int32_t RemoveObject(GOObject* object) override;
    int32_t RemoveFormContent(GOFormContent* object) override;
    int32_t RemoveForm(GOForm* object) override;
    int32_t RemoveXObject(GOXObject* object) override;
    int32_t RemoveElement(GOElement* object) override;
    int32_t RemoveContentObject(GOContentObject* object) override;
    int32_t RemoveContent(GOContent* object) override;
    int32_t RemoveClipText(GOClipText* object) override;
    int32_t RemoveClipPath(GOClipPath* object) override;
    int32_t RemoveClippingObject(GOClippingObject* object) override;
    int32_t RemoveMarkedClipSequence(GOMarkedClipSequence* object) override;
    int32_t RemoveTextClippingGroup(GOTextClippingGroup* object) override;
    int32_t RemoveClippingGroup(GOClippingGroup* object) override;
    int32_t RemoveAnnotation(GOAnnotation* object) override;

    // Removed content: its box (of the current object, in page
    // coordinates) and the serial of its removal.
    void MakeObjectID(GAutoPtr<GrObjectID>& out) override;

    // Counts one removal: the next serial of the engine's counter.
    void NextRemoval();
    int32_t GetRemovalSerial() const { return fSerial; }
    bool HasRemoved() const { return fHasRemoved; }

protected:
    GOProcessingStrategyDefault& GetStrategy() { return fStrategy; }

private:
    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler;
    int32_t fSerial = 0;
    bool fHasRemoved = false;
};
