#pragma once
// The base of the selection family. Each visit asks the predicate of its
// kind and pushes the answer on the visited object's selection stack; an
// end visit pushes the answer of its end predicate and merges it with the
// entry of the container's start (OR), so that every object gets one entry
// per select step and the document two (VisitDocument and EndDocument).
// A predicate that throws leaves false on the stack, and the exception goes
// on unchanged; an end predicate that throws pushes nothing.
#include <cstdint>

#include "GOProcessingStrategy.h"
#include "GOVisitorBase.h"

class GOImageInterface;

class GOVSelect : public GOVisitorBase {
public:
    GOVSelect();
    GOVSelect(const GOVSelect& other);
    ~GOVSelect() override;

#define OV_VISIT_HOOK(Verb, Kind) void Verb##Kind(GO##Kind* object) override;
#include "GOVisitHooks.def"

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    int32_t GetFamily() const override { return kFamilySelect; }
    uint32_t GetRequiredPermissions() const override { return 0; }
    bool ChangesDocument() const override { return false; }

    // Whether the object of each kind is selected.
    virtual bool SelectUnknownObject(GOUnknownObject* object) = 0;
    virtual bool SelectAnnotation(GOAnnotation* object) = 0;
    virtual bool SelectBeginTilingPatternContent(GOTilingPatternContent* object) = 0;
    virtual bool SelectImageResource(GOImageResource* object) = 0;
    virtual bool SelectFormResource(GOFormResource* object) = 0;
    virtual bool SelectXObjectResource(GOXObjectResource* object) = 0;
    virtual bool SelectShadingResource(GOShadingResource* object) = 0;
    virtual bool SelectPropertiesResource(GOPropertiesResource* object) = 0;
    virtual bool SelectBeginType3FontResource(GOType3FontResource* object) = 0;
    virtual bool SelectType1FontResource(GOType1FontResource* object) = 0;
    virtual bool SelectType0FontResource(GOType0FontResource* object) = 0;
    virtual bool SelectTrueTypeFontResource(GOTrueTypeFontResource* object) = 0;
    virtual bool SelectMMFontResource(GOMMFontResource* object) = 0;
    virtual bool SelectFontResource(GOFontResource* object) = 0;
    virtual bool SelectExtGStateResource(GOExtGStateResource* object) = 0;
    virtual bool SelectColorSpaceResource(GOColorSpaceResource* object) = 0;
    virtual bool SelectResource(GOResource* object) = 0;
    virtual bool SelectBeginType3GlyphContent(GOType3GlyphContent* object) = 0;
    virtual bool SelectShading(GOShading* object) = 0;
    virtual bool SelectEndCompatibility(GOEndCompatibility* object) = 0;
    virtual bool SelectBeginCompatibility(GOBeginCompatibility* object) = 0;
    virtual bool SelectBeginMarkedContainerContent(GOMarkedContainerContent* object) = 0;
    virtual bool SelectBeginMarkedContainer(GOMarkedContainer* object) = 0;
    virtual bool SelectMark(GOMark* object) = 0;
    virtual bool SelectImageBase(GOImageInterface* object) = 0;
    virtual bool SelectInlinePS(GOInlinePS* object) = 0;
    virtual bool SelectInlineImage(GOInlineImage* object) = 0;
    virtual bool SelectImage(GOImage* object) = 0;
    virtual bool SelectText(GOText* object) = 0;
    virtual bool SelectTextBase(GOTextBase* object) = 0;
    virtual bool SelectSubPath(GOSubPath* object) = 0;
    virtual bool SelectPSXObject(GOPSXObject* object) = 0;
    virtual bool SelectPath(GOPath* object) = 0;
    virtual bool SelectPathBase(GOPathBase* object) = 0;
    virtual bool SelectBeginPageContent(GOPageContent* object) = 0;
    virtual bool SelectBeginPage(GOPage* object) = 0;
    virtual bool SelectDocument(GODocument* object) = 0;
    virtual bool SelectObject(GOObject* object) = 0;
    virtual bool SelectBeginFormContent(GOFormContent* object) = 0;
    virtual bool SelectBeginForm(GOForm* object) = 0;
    virtual bool SelectXObject(GOXObject* object) = 0;
    virtual bool SelectElement(GOElement* object) = 0;
    virtual bool SelectContentObject(GOContentObject* object) = 0;
    virtual bool SelectBeginContent(GOContent* object) = 0;
    virtual bool SelectClipText(GOClipText* object) = 0;
    virtual bool SelectClipPath(GOClipPath* object) = 0;
    virtual bool SelectClippingObject(GOClippingObject* object) = 0;
    virtual bool SelectBeginMarkedClipSequence(GOMarkedClipSequence* object) = 0;
    virtual bool SelectBeginTextClippingGroup(GOTextClippingGroup* object) = 0;
    virtual bool SelectBeginClippingGroup(GOClippingGroup* object) = 0;
    virtual bool SelectEndTilingPatternContent(GOTilingPatternContent* object) = 0;
    virtual bool SelectEndFormResource(GOFormResource* object) = 0;
    virtual bool SelectEndType3FontResource(GOType3FontResource* object) = 0;
    virtual bool SelectEndType3GlyphContent(GOType3GlyphContent* object) = 0;
    virtual bool SelectEndMarkedContainerContent(GOMarkedContainerContent* object) = 0;
    virtual bool SelectEndMarkedContainer(GOMarkedContainer* object) = 0;
    virtual bool SelectEndPageContent(GOPageContent* object) = 0;
    virtual bool SelectEndPage(GOPage* object) = 0;
    virtual bool SelectEndDocument(GODocument* object) = 0;
    virtual bool SelectEnd(GOObject* object) = 0;
    virtual bool SelectEndFormContent(GOFormContent* object) = 0;
    virtual bool SelectEndForm(GOForm* object) = 0;
    virtual bool SelectEndContent(GOContent* object) = 0;
    virtual bool SelectEndMarkedClipSequence(GOMarkedClipSequence* object) = 0;
    virtual bool SelectEndTextClippingGroup(GOTextClippingGroup* object) = 0;
    virtual bool SelectEndClippingGroup(GOClippingGroup* object) = 0;

    // What a step does to the selection stack, for the certify workflow: it
    // reads the top GetSelectionInputCount entries, removes
    // GetSelectionPopCount entries (-1: all but the bottom one) and pushes one.
    virtual int32_t GetSelectionInputCount() const;
    virtual int32_t GetSelectionPopCount() const;

protected:
    GOProcessingStrategyDefault& GetStrategy() { return fStrategy; }

private:
    GOProcessingStrategyDefault fStrategy;
};
