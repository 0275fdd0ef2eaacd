#pragma once
// A selection operator: combines the entries that select steps left on each
// object's selection stack. Every object is combined once per operator (the
// document twice, at VisitDocument and EndDocument), matching the entries a
// select step leaves.
//
//   code  stack operation       identity  name (text id)
//   1     push selected         1215      "Select all" (400035)
//   2     push unselected       4198      "CLEAR" (400051)
//   3     OR of the top two     1216      "OR" (400040)
//   4     AND of the top two    1217      "AND" (400045)
//   5     invert the top        1218      "NOT" (400050)
//   6     XOR of the top two    4200      "XOR" (400052)
//   7     remove the top        1219      "Remove top of selection stack" (400058)
//   8     duplicate the top     4199      "Duplicate top of selection stack" (400057)
//   9     clear the stack       4198      "Unknown action" (410330)
//
// Codes 2 and 9 share their identity, so a stored code-9 operator loads back
// as code 2. Other codes change nothing and are unknown actions.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOVRegistrationBlock;

class GOVSelectOperator : public GOVDefaultSelect {
public:
    enum : int32_t {
        kSelectAll = 1,
        kClear = 2,
        kOr = 3,
        kAnd = 4,
        kNot = 5,
        kXor = 6,
        kPop = 7,
        kDuplicate = 8,
        kClearStack = 9,
    };

    explicit GOVSelectOperator(int32_t code);
    // A new operator of the same code (the logging settings are not carried over).
    GOVisitorBase* Clone() const override;

    int32_t GetCode() const { return fCode; }

    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    int32_t GetSelectionInputCount() const override;
    int32_t GetSelectionPopCount() const override;
    // The identity is the whole stored form.
    void SaveParameters(GOValueDict& stored) override;
    // Takes the code back from the identity read from the stored action.
    void LoadParameters(const GOValueDict& stored) override;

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

    // The registration of the operators of codes 1, 2, 5, 3, 4, 6, 8 and 7,
    // in this order (code 9 has no prototype).
    static GOVRegistrationBlock* MakeRegistration();

    // Applies the operator to one object's stack.
    void Apply(GOObject* object) const;

private:
    void SetUpFromCode();

    int32_t fCode;
};
