#pragma once
// A visitor whose default visit of every kind forwards to the visit of its
// more general kind, so that a visitor overrides only the kinds it cares
// for and still sees every object at the general level. Each chain ends in
// VisitObject, VisitTextBase, VisitPathBase or an end visit that does
// nothing; end visits lead only to EndContent or EndClippingGroup. Texts,
// paths and their clips reach their part's visit once besides.
#include "GOVisitor.h"

class GOVDefault : public GOVisitor {
public:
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
};
