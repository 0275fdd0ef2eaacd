#pragma once
// The base of the actions that gather information without changing the
// document: every visit of a selected object (resources and end visits
// included) calls the inform hook of its kind, and nothing else happens:
// the family makes no change log, and records only the facts its hooks
// record (BeginFacts, LogFact).
//
// GOVDefaultInform, the base of the concrete inform steps, gives every hook
// a default that forwards to the hook of a more general kind (a composite
// object calls its own hook first, then that of its part; an image calls the
// hook of its XObject part first), and carries the strategy and the
// exception handler. It starts at warning level 1: a concrete step that
// reports sets its own level.
#include <cstdint>

#include "GAutoPtr.h"
#include "GOProcessingStrategy.h"
#include "GOVisitorBase.h"
#include "GOVisitorExHandler.h"

class GName;
class GrValue;

class GOVInform : public GOVisitorBase {
public:
    GOVInform() = default;
    GOVInform(const GOVInform& other) = default;
    ~GOVInform() override;

    int32_t GetFamily() const override { return kFamilyInform; }
    uint32_t GetRequiredPermissions() const override { return 0; }
    bool ChangesDocument() const override { return false; }
    int32_t GetCategory() const override { return 0; }

#define OV_VISIT_HOOK(Verb, Kind) void Verb##Kind(GO##Kind* object) override;
#include "GOVisitHooks.def"

    // The inform hooks, one per visit (the image part and the text and path
    // parts have hooks of their own).
    virtual void InformAnnotation(GOAnnotation* object) = 0;
    virtual void InformBeginTilingPatternContent(GOTilingPatternContent* object) = 0;
    virtual void InformImageResource(GOImageResource* object) = 0;
    virtual void InformFormResource(GOFormResource* object) = 0;
    virtual void InformXObjectResource(GOXObjectResource* object) = 0;
    virtual void InformShadingResource(GOShadingResource* object) = 0;
    virtual void InformPropertiesResource(GOPropertiesResource* object) = 0;
    virtual void InformBeginType3FontResource(GOType3FontResource* object) = 0;
    virtual void InformType1FontResource(GOType1FontResource* object) = 0;
    virtual void InformType0FontResource(GOType0FontResource* object) = 0;
    virtual void InformTrueTypeFontResource(GOTrueTypeFontResource* object) = 0;
    virtual void InformMMFontResource(GOMMFontResource* object) = 0;
    virtual void InformFontResource(GOFontResource* object) = 0;
    virtual void InformExtGStateResource(GOExtGStateResource* object) = 0;
    virtual void InformColorSpaceResource(GOColorSpaceResource* object) = 0;
    virtual void InformResource(GOResource* object) = 0;
    virtual void InformBeginType3GlyphContent(GOType3GlyphContent* object) = 0;
    virtual void InformShading(GOShading* object) = 0;
    virtual void InformEndCompatibility(GOEndCompatibility* object) = 0;
    virtual void InformBeginCompatibility(GOBeginCompatibility* object) = 0;
    virtual void InformBeginMarkedContainerContent(GOMarkedContainerContent* object) = 0;
    virtual void InformBeginMarkedContainer(GOMarkedContainer* object) = 0;
    virtual void InformMark(GOMark* object) = 0;
    virtual void InformImageInterface(GOImageInterface* object) = 0;
    virtual void InformInlinePS(GOInlinePS* object) = 0;
    virtual void InformInlineImage(GOInlineImage* object) = 0;
    virtual void InformImage(GOImage* object) = 0;
    virtual void InformText(GOText* object) = 0;
    virtual void InformSubPath(GOSubPath* object) = 0;
    virtual void InformPSXObject(GOPSXObject* object) = 0;
    virtual void InformPath(GOPath* object) = 0;
    virtual void InformBeginPageContent(GOPageContent* object) = 0;
    virtual void InformBeginPage(GOPage* object) = 0;
    virtual void InformDocument(GODocument* object) = 0;
    virtual void InformObject(GOObject* object) = 0;
    virtual void InformBeginFormContent(GOFormContent* object) = 0;
    virtual void InformBeginForm(GOForm* object) = 0;
    virtual void InformXObject(GOXObject* object) = 0;
    virtual void InformElement(GOElement* object) = 0;
    virtual void InformTextBase(GOTextBase* object) = 0;
    virtual void InformPathBase(GOPathBase* object) = 0;
    virtual void InformContentObject(GOContentObject* object) = 0;
    virtual void InformBeginContent(GOContent* object) = 0;
    virtual void InformClipText(GOClipText* object) = 0;
    virtual void InformClipPath(GOClipPath* object) = 0;
    virtual void InformClippingObject(GOClippingObject* object) = 0;
    virtual void InformBeginMarkedClipSequence(GOMarkedClipSequence* object) = 0;
    virtual void InformBeginTextClippingGroup(GOTextClippingGroup* object) = 0;
    virtual void InformBeginClippingGroup(GOClippingGroup* object) = 0;
    virtual void InformEndTilingPatternContent(GOTilingPatternContent* object) = 0;
    virtual void InformEndFormResource(GOFormResource* object) = 0;
    virtual void InformEndType3FontResource(GOType3FontResource* object) = 0;
    virtual void InformEndType3GlyphContent(GOType3GlyphContent* object) = 0;
    virtual void InformEndMarkedContainerContent(GOMarkedContainerContent* object) = 0;
    virtual void InformEndMarkedContainer(GOMarkedContainer* object) = 0;
    virtual void InformEndPageContent(GOPageContent* object) = 0;
    virtual void InformEndPage(GOPage* object) = 0;
    virtual void InformEndDocument(GODocument* object) = 0;
    virtual void InformEndFormContent(GOFormContent* object) = 0;
    virtual void InformEndForm(GOForm* object) = 0;
    virtual void InformEndContent(GOContent* object) = 0;
    virtual void InformEndMarkedClipSequence(GOMarkedClipSequence* object) = 0;
    virtual void InformEndTextClippingGroup(GOTextClippingGroup* object) = 0;
    virtual void InformEndClippingGroup(GOClippingGroup* object) = 0;
};

class GOVDefaultInform : public GOVInform {
public:
    // The strategy also wants the contents of marked containers.
    GOVDefaultInform();
    // Copies the inform part, the strategy and the logging settings; the
    // handler is a new one.
    GOVDefaultInform(const GOVDefaultInform& other);
    ~GOVDefaultInform() override;

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    void InformAnnotation(GOAnnotation* object) override;
    void InformBeginTilingPatternContent(GOTilingPatternContent* object) override;
    void InformImageResource(GOImageResource* object) override;
    void InformFormResource(GOFormResource* object) override;
    void InformXObjectResource(GOXObjectResource* object) override;
    void InformShadingResource(GOShadingResource* object) override;
    void InformPropertiesResource(GOPropertiesResource* object) override;
    void InformBeginType3FontResource(GOType3FontResource* object) override;
    void InformType1FontResource(GOType1FontResource* object) override;
    void InformType0FontResource(GOType0FontResource* object) override;
    void InformTrueTypeFontResource(GOTrueTypeFontResource* object) override;
    void InformMMFontResource(GOMMFontResource* object) override;
    void InformFontResource(GOFontResource* object) override;
    void InformExtGStateResource(GOExtGStateResource* object) override;
    void InformColorSpaceResource(GOColorSpaceResource* object) override;
    void InformResource(GOResource* object) override;
    void InformBeginType3GlyphContent(GOType3GlyphContent* object) override;
    void InformShading(GOShading* object) override;
    void InformEndCompatibility(GOEndCompatibility* object) override;
    void InformBeginCompatibility(GOBeginCompatibility* object) override;
    void InformBeginMarkedContainerContent(GOMarkedContainerContent* object) override;
    void InformBeginMarkedContainer(GOMarkedContainer* object) override;
    void InformMark(GOMark* object) override;
    void InformImageInterface(GOImageInterface* object) override;
    void InformInlinePS(GOInlinePS* object) override;
    void InformInlineImage(GOInlineImage* object) override;
    void InformImage(GOImage* object) override;
    void InformText(GOText* object) override;
    void InformSubPath(GOSubPath* object) override;
    void InformPSXObject(GOPSXObject* object) override;
    void InformPath(GOPath* object) override;
    void InformBeginPageContent(GOPageContent* object) override;
    void InformBeginPage(GOPage* object) override;
    void InformDocument(GODocument* object) override;
    void InformObject(GOObject* object) override;
    void InformBeginFormContent(GOFormContent* object) override;
    void InformBeginForm(GOForm* object) override;
    void InformXObject(GOXObject* object) override;
    void InformElement(GOElement* object) override;
    void InformTextBase(GOTextBase* object) override;
    void InformPathBase(GOPathBase* object) override;
    void InformContentObject(GOContentObject* object) override;
    void InformBeginContent(GOContent* object) override;
    void InformClipText(GOClipText* object) override;
    void InformClipPath(GOClipPath* object) override;
    void InformClippingObject(GOClippingObject* object) override;
    void InformBeginMarkedClipSequence(GOMarkedClipSequence* object) override;
    void InformBeginTextClippingGroup(GOTextClippingGroup* object) override;
    void InformBeginClippingGroup(GOClippingGroup* object) override;
    void InformEndTilingPatternContent(GOTilingPatternContent* object) override;
    void InformEndFormResource(GOFormResource* object) override;
    void InformEndType3FontResource(GOType3FontResource* object) override;
    void InformEndType3GlyphContent(GOType3GlyphContent* object) override;
    void InformEndMarkedContainerContent(GOMarkedContainerContent* object) override;
    void InformEndMarkedContainer(GOMarkedContainer* object) override;
    void InformEndPageContent(GOPageContent* object) override;
    void InformEndPage(GOPage* object) override;
    void InformEndDocument(GODocument* object) override;
    void InformEndFormContent(GOFormContent* object) override;
    void InformEndForm(GOForm* object) override;
    void InformEndContent(GOContent* object) override;
    void InformEndMarkedClipSequence(GOMarkedClipSequence* object) override;
    void InformEndTextClippingGroup(GOTextClippingGroup* object) override;
    void InformEndClippingGroup(GOClippingGroup* object) override;

protected:
    GOProcessingStrategyDefault& GetStrategy() { return fStrategy; }
    // Recording the facts of the current object: BeginFacts answers false,
    // and nothing is to be computed, without active logging; otherwise it
    // records the object's one hit. LogFact then stores the value under
    // `key` when the configuration's message names the key; `make`
    // answers the value (made only then), which the record takes.
    bool BeginFacts() { return IsLoggingActive() && LogHit(); }
    template <class Make>
    void LogFact(const GName& key, Make make) {
        if (UsesVariable(key)) LogValue(key, GAutoPtr<GrValue>(make()));
    }

private:
    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler;
};
