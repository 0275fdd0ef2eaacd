/*
 * Declares the selection questions a select visitor can be asked, with a fallback answer to each
 * so that a concrete visitor stays small. Opening and plain kinds have one predicate, and
 * containers have a second one for their end, so the two halves of a container are decided
 * separately. A question passes from the specific kind to more general ones until an overridden
 * predicate or a root settles it. The class holds no selection state of its own; its one member is
 * the handler it lends out through GetExceptionHandler.
 */
#pragma once
// The base of every concrete select visitor: each predicate answers what the
// predicate of the more general kind answers (as the default visits
// forward), so a class overrides only the kinds it decides. Composite kinds
// also ask the predicate of their image, text or path part; the roots
// (SelectObject, the three part predicates and SelectEnd) answer false. A
// select visitor records nothing: logging is off and cannot be signed off.
#include "GOVSelect.h"
#include "GOVisitorExHandler.h"

// Overriding a general predicate widens the selection to the kinds that forward to it. By that
// rule a visitor whose SelectFontResource answers true also takes a Type 1 font, unless it
// overrides SelectType1FontResource as well. Check the more specific kinds before changing a
// general answer.
class GOVDefaultSelect : public GOVSelect {
public:
    GOVDefaultSelect();
    // Copies the visitor; the exception handler is the copy's own.
    GOVDefaultSelect(const GOVDefaultSelect& other);
    ~GOVDefaultSelect() override;

    // The pointer leads into this visitor, so it is valid only while the visitor lives, and the
    // caller must not delete it.
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    bool SelectUnknownObject(GOUnknownObject* object) override;
    bool SelectAnnotation(GOAnnotation* object) override;
    bool SelectBeginTilingPatternContent(GOTilingPatternContent* object) override;
    bool SelectImageResource(GOImageResource* object) override;
    bool SelectFormResource(GOFormResource* object) override;
    bool SelectXObjectResource(GOXObjectResource* object) override;
    bool SelectShadingResource(GOShadingResource* object) override;
    bool SelectPropertiesResource(GOPropertiesResource* object) override;
    bool SelectBeginType3FontResource(GOType3FontResource* object) override;
    bool SelectType1FontResource(GOType1FontResource* object) override;
    bool SelectType0FontResource(GOType0FontResource* object) override;
    bool SelectTrueTypeFontResource(GOTrueTypeFontResource* object) override;
    bool SelectMMFontResource(GOMMFontResource* object) override;
    bool SelectFontResource(GOFontResource* object) override;
    bool SelectExtGStateResource(GOExtGStateResource* object) override;
    bool SelectColorSpaceResource(GOColorSpaceResource* object) override;
    bool SelectResource(GOResource* object) override;
    bool SelectBeginType3GlyphContent(GOType3GlyphContent* object) override;
    bool SelectShading(GOShading* object) override;
    bool SelectEndCompatibility(GOEndCompatibility* object) override;
    bool SelectBeginCompatibility(GOBeginCompatibility* object) override;
    bool SelectBeginMarkedContainerContent(GOMarkedContainerContent* object) override;
    bool SelectBeginMarkedContainer(GOMarkedContainer* object) override;
    bool SelectMark(GOMark* object) override;
    // One of the three part predicates, with SelectTextBase and SelectPathBase. It takes the image
    // part and not a GOObject, so an override sees only what that interface offers.
    bool SelectImageBase(GOImageInterface* object) override;
    bool SelectInlinePS(GOInlinePS* object) override;
    bool SelectInlineImage(GOInlineImage* object) override;
    bool SelectImage(GOImage* object) override;
    bool SelectText(GOText* object) override;
    bool SelectTextBase(GOTextBase* object) override;
    bool SelectSubPath(GOSubPath* object) override;
    bool SelectPSXObject(GOPSXObject* object) override;
    bool SelectPath(GOPath* object) override;
    bool SelectPathBase(GOPathBase* object) override;
    bool SelectBeginPageContent(GOPageContent* object) override;
    bool SelectBeginPage(GOPage* object) override;
    bool SelectDocument(GODocument* object) override;
    // The last fallback for plain and opening kinds. As it answers false, a visitor that overrides
    // nothing selects nothing.
    bool SelectObject(GOObject* object) override;
    bool SelectBeginFormContent(GOFormContent* object) override;
    bool SelectBeginForm(GOForm* object) override;
    bool SelectXObject(GOXObject* object) override;
    bool SelectElement(GOElement* object) override;
    bool SelectContentObject(GOContentObject* object) override;
    bool SelectBeginContent(GOContent* object) override;
    bool SelectClipText(GOClipText* object) override;
    bool SelectClipPath(GOClipPath* object) override;
    bool SelectClippingObject(GOClippingObject* object) override;
    bool SelectBeginMarkedClipSequence(GOMarkedClipSequence* object) override;
    bool SelectBeginTextClippingGroup(GOTextClippingGroup* object) override;
    bool SelectBeginClippingGroup(GOClippingGroup* object) override;
    // From here on the predicates concern end visits, whose root is SelectEnd and not
    // SelectObject. A visitor that needs both halves of a container must therefore decide the end
    // as well as the beginning.
    bool SelectEndTilingPatternContent(GOTilingPatternContent* object) override;
    bool SelectEndFormResource(GOFormResource* object) override;
    bool SelectEndType3FontResource(GOType3FontResource* object) override;
    bool SelectEndType3GlyphContent(GOType3GlyphContent* object) override;
    bool SelectEndMarkedContainerContent(GOMarkedContainerContent* object) override;
    bool SelectEndMarkedContainer(GOMarkedContainer* object) override;
    bool SelectEndPageContent(GOPageContent* object) override;
    bool SelectEndPage(GOPage* object) override;
    bool SelectEndDocument(GODocument* object) override;
    bool SelectEnd(GOObject* object) override;
    bool SelectEndFormContent(GOFormContent* object) override;
    bool SelectEndForm(GOForm* object) override;
    bool SelectEndContent(GOContent* object) override;
    bool SelectEndMarkedClipSequence(GOMarkedClipSequence* object) override;
    bool SelectEndTextClippingGroup(GOTextClippingGroup* object) override;
    bool SelectEndClippingGroup(GOClippingGroup* object) override;

private:
    // Held by value, so each visitor has its own handler and a copy never shares one with its
    // source.
    GOVisitorExHandler fHandler;
};
