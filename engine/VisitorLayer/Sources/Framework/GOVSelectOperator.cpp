/*
 * Gives each selection operator its behaviour from a single number, fCode. The code picks a row of
 * a constant table for the identity, name, grouping class and stack counts, and a branch of Apply
 * for the change to an object's selection stack. While a document is walked, the hooks hand their
 * object to Apply, except for the text and path base hooks, which go to GOVDefaultSelect, and the
 * End hooks, which are empty apart from EndDocument. A stored operator gets its code back from its
 * identity, so the table and the switch in LoadParameters have to agree.
 */
#include "GOVSelectOperator.h"

#include "GOPathBase.h"
#include "GOSubPath.h"
#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GOTypeSet.h"

#include "GOAnnotation.h"
#include "GOBeginCompatibility.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingGroup.h"
#include "GOClippingObject.h"
#include "GOColorSpaceResource.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOEndCompatibility.h"
#include "GOExtGStateResource.h"
#include "GOFontResource.h"
#include "GOForm.h"
#include "GOFormContent.h"
#include "GOFormResource.h"
#include "GOImage.h"
#include "GOImageResource.h"
#include "GOInlineImage.h"
#include "GOInlinePS.h"
#include "GOMMFontResource.h"
#include "GOMark.h"
#include "GOMarkedClipSequence.h"
#include "GOMarkedContainer.h"
#include "GOMarkedContainerContent.h"
#include "GOObject.h"
#include "GOPSXObject.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GOPath.h"
#include "GOPropertiesResource.h"
#include "GOResource.h"
#include "GOShading.h"
#include "GOShadingResource.h"
#include "GOSubPath.h"
#include "GOText.h"
#include "GOTextClippingGroup.h"
#include "GOTilingPatternContent.h"
#include "GOTrueTypeFontResource.h"
#include "GOType0FontResource.h"
#include "GOType1FontResource.h"
#include "GOType3FontResource.h"
#include "GOType3GlyphContent.h"
#include "GOUnknownObject.h"
#include "GOXObject.h"
#include "GOXObjectResource.h"

namespace {

// One operator's fixed facts. Rows are found by position, not by a stored code, so their order has
// to follow the enum in the header.
struct GOVSelectOperatorRow {
    // The last row holds -1 here, and the constructor then sets no identity number at all.
    int32_t identity;
    int32_t nameId;
    int32_t groupingClass;
    int32_t inputCount;
    // The rows of codes 2 and 9 hold -1, which is not a number of entries, so a caller can't
    // simply subtract this value from a stack depth.
    int32_t popCount;
};

// Rows of codes 1 to 9; every other code answers the last row.
const GOVSelectOperatorRow kGOVSelectOperatorRows[] = {
    {1215, 400035, 0, 0, 0},   // 1 select all
    {4198, 400051, 0, 0, -1},  // 2 clear
    {1216, 400040, 0, 2, 2},   // 3 OR
    {1217, 400045, 0, 2, 2},   // 4 AND
    {1218, 400050, 1, 1, 1},   // 5 NOT
    {4200, 400052, 0, 2, 2},   // 6 XOR
    {1219, 400058, 0, 0, 1},   // 7 pop
    {4199, 400057, 0, 1, 0},   // 8 duplicate
    {4198, 410330, 3, 0, -1},  // 9 clear the stack
    {-1, 410330, 0, 0, 0},     // unknown
};

// Creates one prototype per listed code. Code 9 carries identity 4198 just as code 2 does, so
// adding it to the list would register two prototypes under one identity.
void GOVSelectOperatorRegister() {
    for (int32_t code : {1, 2, 5, 3, 4, 6, 8, 7}) GOVRegistry::RegisterPrototype(new GOVSelectOperator(code));
}

// Answers a row for any code, so callers need no range check of their own. The result refers to
// the constant table and stays valid for the whole run.
const GOVSelectOperatorRow& GOVSelectOperatorRowOf(int32_t code) {
    // The table has ten rows, so last is 9: both the highest known code and the index of the
    // unknown row. A row for a new code must therefore go in just before the unknown one.
    const int32_t last = static_cast<int32_t>(sizeof(kGOVSelectOperatorRows) / sizeof(kGOVSelectOperatorRows[0])) - 1;
    // Code 9 gives index 8, the clear-the-stack row. Codes 0, 10 and -3 all fail the test and give
    // index 9, the unknown row.
    return code >= 1 && code <= last ? kGOVSelectOperatorRows[code - 1] : kGOVSelectOperatorRows[last];
}

}  // namespace

// Accepts any number. A code without a row still makes a usable object, with the unknown row's
// name and an Apply that changes nothing.
GOVSelectOperator::GOVSelectOperator(int32_t code) : fCode(code) {
    // Every object kind is asked for, because an operator has to treat the stack of each object
    // that earlier select steps pushed an entry on. A kind left out would keep its entries
    // uncombined and be out of step with the rest.
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAll));
    const GOVSelectOperatorRow& row = GOVSelectOperatorRowOf(fCode);
    if (row.identity >= 0) SetIdentityNumber(row.identity);
    SetGroupingClass(row.groupingClass);
    SetCertifyCategory(0);
}

// Goes through the constructor instead of copying, so identity and grouping class are derived
// afresh from the code. A field added to this class later would have to be passed on here by hand.
GOVisitorBase* GOVSelectOperator::Clone() const { return new GOVSelectOperator(fCode); }

// Codes 9 and unknown ones share text 410330, so the name alone does not tell them apart.
void GOVSelectOperator::GetName(GString& out) const { GStringTable::GetString(GOVSelectOperatorRowOf(fCode).nameId, out); }

void GOVSelectOperator::GetDescription(GString& out) const { GetName(out); }

// To be read together with GetSelectionPopCount, as the two differ for some operators: duplicate
// answers 1 here and 0 there, while remove-top answers 0 here and 1 there. OR, AND and XOR answer
// 2 in both.
int32_t GOVSelectOperator::GetSelectionInputCount() const { return GOVSelectOperatorRowOf(fCode).inputCount; }

int32_t GOVSelectOperator::GetSelectionPopCount() const { return GOVSelectOperatorRowOf(fCode).popCount; }

void GOVSelectOperator::SaveParameters(GOValueDict&) {}

// The stored values are not looked at. The identity must already be set on this object when this
// is called, since the code is worked out from it alone.
void GOVSelectOperator::LoadParameters(const GOValueDict&) {
    switch (GetIdentityCode()) {
        case 1215: fCode = kSelectAll; break;
        case 1216: fCode = kOr; break;
        case 1217: fCode = kAnd; break;
        case 1218: fCode = kNot; break;
        case 1219: fCode = kPop; break;
        case 4198: fCode = kClear; break;
        case 4199: fCode = kDuplicate; break;
        case 4200: fCode = kXor; break;
        // An identity outside the list leaves the code as the constructor set it.
        default: break;
    }
    // The grouping class was set for the code the object was built with and has to follow the new
    // one. An object built with code 1 and loaded with identity 1218 becomes code 5, and its
    // grouping class goes from 0 to 1.
    SetGroupingClass(GOVSelectOperatorRowOf(fCode).groupingClass);
}

// Changes the object's stack and nothing in the operator, so one operator can serve any number of
// objects. Null is ignored, which lets the hooks pass on their argument unchecked.
void GOVSelectOperator::Apply(GOObject* object) const {
    if (!object) return;
    switch (fCode) {
        // Selecting all and clearing both push a new entry instead of changing the top one, so
        // results of earlier steps stay below for a later OR or AND. With entries A and B on the
        // stack, select all gives A, B, selected, and a following AND gives A, B again.
        case kSelectAll: object->PushSelection(true); break;
        case kClear: object->PushSelection(false); break;
        case kOr: object->PopOr(); break;
        case kAnd: object->PopAnd(); break;
        case kNot: object->Invert(); break;
        case kXor: object->PopXor(); break;
        case kPop: object->Pop(); break;
        case kDuplicate: object->PushCopy(); break;
        case kClearStack: object->Clear(); break;
        // An unknown code leaves the stack as it was.
        default: break;
    }
}

// These hooks do not call their base versions, so an object reaches Apply once per hook call. That
// matters because most operators are not repeatable: a second OR would consume another entry, and
// a second NOT would undo the first.
void GOVSelectOperator::VisitUnknownObject(GOUnknownObject* object) { Apply(object); }
void GOVSelectOperator::VisitAnnotation(GOAnnotation* object) { Apply(object); }
void GOVSelectOperator::BeginTilingPatternContent(GOTilingPatternContent* object) { Apply(object); }
void GOVSelectOperator::VisitImageResource(GOImageResource* object) { Apply(object); }
void GOVSelectOperator::VisitFormResource(GOFormResource* object) { Apply(object); }
void GOVSelectOperator::VisitXObjectResource(GOXObjectResource* object) { Apply(object); }
void GOVSelectOperator::VisitShadingResource(GOShadingResource* object) { Apply(object); }
void GOVSelectOperator::VisitPropertiesResource(GOPropertiesResource* object) { Apply(object); }
void GOVSelectOperator::BeginType3FontResource(GOType3FontResource* object) { Apply(object); }
void GOVSelectOperator::VisitType1FontResource(GOType1FontResource* object) { Apply(object); }
void GOVSelectOperator::VisitType0FontResource(GOType0FontResource* object) { Apply(object); }
void GOVSelectOperator::VisitTrueTypeFontResource(GOTrueTypeFontResource* object) { Apply(object); }
void GOVSelectOperator::VisitMMFontResource(GOMMFontResource* object) { Apply(object); }
void GOVSelectOperator::VisitFontResource(GOFontResource* object) { Apply(object); }
void GOVSelectOperator::VisitExtGStateResource(GOExtGStateResource* object) { Apply(object); }
void GOVSelectOperator::VisitColorSpaceResource(GOColorSpaceResource* object) { Apply(object); }
void GOVSelectOperator::VisitResource(GOResource* object) { Apply(object); }
void GOVSelectOperator::BeginType3GlyphContent(GOType3GlyphContent* object) { Apply(object); }
void GOVSelectOperator::VisitShading(GOShading* object) { Apply(object); }
void GOVSelectOperator::VisitEndCompatibility(GOEndCompatibility* object) { Apply(object); }
void GOVSelectOperator::VisitBeginCompatibility(GOBeginCompatibility* object) { Apply(object); }
void GOVSelectOperator::BeginMarkedContainerContent(GOMarkedContainerContent* object) { Apply(object); }
void GOVSelectOperator::BeginMarkedContainer(GOMarkedContainer* object) { Apply(object); }
void GOVSelectOperator::VisitMark(GOMark* object) { Apply(object); }
void GOVSelectOperator::VisitInlinePS(GOInlinePS* object) { Apply(object); }
void GOVSelectOperator::VisitInlineImage(GOInlineImage* object) { Apply(object); }
void GOVSelectOperator::VisitImage(GOImage* object) { Apply(object); }
void GOVSelectOperator::VisitText(GOText* object) { Apply(object); }
// Three conditions must meet for NOT to skip: the sub-path is unselected, it has an owner, and
// that owner is selected at the moment of this call. A selected sub-path is still inverted, and so
// is one without an owner or with an unselected owner. A null object fails the test and is then
// ignored by Apply.
void GOVSelectOperator::VisitSubPath(GOSubPath* object) {
    // NOT leaves an unselected sub-path of a selected path alone: inverting
    // it would select a part of a path that the selection chose as a whole.
    if (fCode == kNot && object && !object->IsSelected() && object->GetOwner() && object->GetOwner()->IsSelected())
        return;
    Apply(object);
}
void GOVSelectOperator::VisitPSXObject(GOPSXObject* object) { Apply(object); }
void GOVSelectOperator::VisitPath(GOPath* object) { Apply(object); }
void GOVSelectOperator::BeginPageContent(GOPageContent* object) { Apply(object); }
void GOVSelectOperator::BeginPage(GOPage* object) { Apply(object); }
void GOVSelectOperator::VisitDocument(GODocument* object) { Apply(object); }
void GOVSelectOperator::VisitObject(GOObject* object) { Apply(object); }
void GOVSelectOperator::BeginFormContent(GOFormContent* object) { Apply(object); }
void GOVSelectOperator::BeginForm(GOForm* object) { Apply(object); }
void GOVSelectOperator::VisitXObject(GOXObject* object) { Apply(object); }
// The text and path parts are not objects with a selection stack: as in every selection.
void GOVSelectOperator::VisitTextBase(GOTextBase* object) { GOVDefaultSelect::VisitTextBase(object); }
void GOVSelectOperator::VisitPathBase(GOPathBase* object) { GOVDefaultSelect::VisitPathBase(object); }
void GOVSelectOperator::VisitElement(GOElement* object) { Apply(object); }
void GOVSelectOperator::VisitContentObject(GOContentObject* object) { Apply(object); }
void GOVSelectOperator::BeginContent(GOContent* object) { Apply(object); }
void GOVSelectOperator::VisitClipText(GOClipText* object) { Apply(object); }
void GOVSelectOperator::VisitClipPath(GOClipPath* object) { Apply(object); }
void GOVSelectOperator::VisitClippingObject(GOClippingObject* object) { Apply(object); }
void GOVSelectOperator::BeginMarkedClipSequence(GOMarkedClipSequence* object) { Apply(object); }
void GOVSelectOperator::BeginTextClippingGroup(GOTextClippingGroup* object) { Apply(object); }
void GOVSelectOperator::BeginClippingGroup(GOClippingGroup* object) { Apply(object); }
// Containers were already handled when they were opened. Applying the operator again on closing
// would combine two more entries than the select steps left for it.
void GOVSelectOperator::EndTilingPatternContent(GOTilingPatternContent*) {}
void GOVSelectOperator::EndFormResource(GOFormResource*) {}
void GOVSelectOperator::EndType3FontResource(GOType3FontResource*) {}
void GOVSelectOperator::EndType3GlyphContent(GOType3GlyphContent*) {}
void GOVSelectOperator::EndMarkedContainerContent(GOMarkedContainerContent*) {}
void GOVSelectOperator::EndMarkedContainer(GOMarkedContainer*) {}
void GOVSelectOperator::EndPageContent(GOPageContent*) {}
void GOVSelectOperator::EndPage(GOPage*) {}
// The document is the exception, as a select step leaves two entries on it. After two such steps
// it holds four; OR at VisitDocument leaves three and OR here leaves two, the same number a single
// step leaves.
void GOVSelectOperator::EndDocument(GODocument* object) { Apply(object); }
void GOVSelectOperator::EndFormContent(GOFormContent*) {}
void GOVSelectOperator::EndForm(GOForm*) {}
void GOVSelectOperator::EndContent(GOContent*) {}
void GOVSelectOperator::EndMarkedClipSequence(GOMarkedClipSequence*) {}
void GOVSelectOperator::EndTextClippingGroup(GOTextClippingGroup*) {}
void GOVSelectOperator::EndClippingGroup(GOClippingGroup*) {}

// The block is given the registering function itself, so this method creates no prototype on its
// own.
GOVRegistrationBlock* GOVSelectOperator::MakeRegistration() {
    return new GOVRegistrationBlock(GOVSelectOperatorRegister, nullptr);
}
