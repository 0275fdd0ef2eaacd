#include "GOVSelect.h"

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
#include "GOImageInterface.h"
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
#include "GOPathBase.h"
#include "GOPropertiesResource.h"
#include "GOResource.h"
#include "GOShading.h"
#include "GOShadingResource.h"
#include "GOSubPath.h"
#include "GOText.h"
#include "GOTextBase.h"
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
#include "GOTypeSet.h"

namespace {

// Pushes the answer, or false when the predicate throws (and rethrows).
template <class F>
void GOVSelectPush(GOSelectable* stack, F predicate) {
    bool selected = false;
    try {
        selected = predicate();
    } catch (...) {
        stack->PushSelection(false);
        throw;
    }
    stack->PushSelection(selected);
}

// Merges the end answer into the entry of the container's start.
void GOVSelectMerge(GOSelectable* stack, bool selected) {
    stack->PushSelection(selected);
    stack->PopOr();
}

}  // namespace

GOVSelect::GOVSelect() { fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAll)); }

GOVSelect::GOVSelect(const GOVSelect& other) : GOVisitorBase(other), fStrategy(other.fStrategy) {}

GOVSelect::~GOVSelect() = default;

void GOVSelect::VisitUnknownObject(GOUnknownObject* object) {
    GOVSelectPush(object, [&] { return SelectUnknownObject(object); });
}
void GOVSelect::VisitAnnotation(GOAnnotation* object) {
    GOVSelectPush(object, [&] { return SelectAnnotation(object); });
}
void GOVSelect::BeginTilingPatternContent(GOTilingPatternContent* object) {
    GOVSelectPush(object, [&] { return SelectBeginTilingPatternContent(object); });
}
void GOVSelect::VisitImageResource(GOImageResource* object) {
    GOVSelectPush(object, [&] { return SelectImageResource(object); });
}
void GOVSelect::VisitFormResource(GOFormResource* object) {
    GOVSelectPush(object, [&] { return SelectFormResource(object); });
}
void GOVSelect::VisitXObjectResource(GOXObjectResource* object) {
    GOVSelectPush(object, [&] { return SelectXObjectResource(object); });
}
void GOVSelect::VisitShadingResource(GOShadingResource* object) {
    GOVSelectPush(object, [&] { return SelectShadingResource(object); });
}
void GOVSelect::VisitPropertiesResource(GOPropertiesResource* object) {
    GOVSelectPush(object, [&] { return SelectPropertiesResource(object); });
}
void GOVSelect::BeginType3FontResource(GOType3FontResource* object) {
    GOVSelectPush(object, [&] { return SelectBeginType3FontResource(object); });
}
void GOVSelect::VisitType1FontResource(GOType1FontResource* object) {
    GOVSelectPush(object, [&] { return SelectType1FontResource(object); });
}
void GOVSelect::VisitType0FontResource(GOType0FontResource* object) {
    GOVSelectPush(object, [&] { return SelectType0FontResource(object); });
}
void GOVSelect::VisitTrueTypeFontResource(GOTrueTypeFontResource* object) {
    GOVSelectPush(object, [&] { return SelectTrueTypeFontResource(object); });
}
void GOVSelect::VisitMMFontResource(GOMMFontResource* object) {
    GOVSelectPush(object, [&] { return SelectMMFontResource(object); });
}
void GOVSelect::VisitFontResource(GOFontResource* object) {
    GOVSelectPush(object, [&] { return SelectFontResource(object); });
}
void GOVSelect::VisitExtGStateResource(GOExtGStateResource* object) {
    GOVSelectPush(object, [&] { return SelectExtGStateResource(object); });
}
void GOVSelect::VisitColorSpaceResource(GOColorSpaceResource* object) {
    GOVSelectPush(object, [&] { return SelectColorSpaceResource(object); });
}
void GOVSelect::VisitResource(GOResource* object) {
    GOVSelectPush(object, [&] { return SelectResource(object); });
}
void GOVSelect::BeginType3GlyphContent(GOType3GlyphContent* object) {
    GOVSelectPush(object, [&] { return SelectBeginType3GlyphContent(object); });
}
void GOVSelect::VisitShading(GOShading* object) {
    GOVSelectPush(object, [&] { return SelectShading(object); });
}
void GOVSelect::VisitEndCompatibility(GOEndCompatibility* object) {
    GOVSelectPush(object, [&] { return SelectEndCompatibility(object); });
}
void GOVSelect::VisitBeginCompatibility(GOBeginCompatibility* object) {
    GOVSelectPush(object, [&] { return SelectBeginCompatibility(object); });
}
void GOVSelect::BeginMarkedContainerContent(GOMarkedContainerContent* object) {
    GOVSelectPush(object, [&] { return SelectBeginMarkedContainerContent(object); });
}
void GOVSelect::BeginMarkedContainer(GOMarkedContainer* object) {
    GOVSelectPush(object, [&] { return SelectBeginMarkedContainer(object); });
}
void GOVSelect::VisitMark(GOMark* object) {
    GOVSelectPush(object, [&] { return SelectMark(object); });
}
void GOVSelect::VisitInlinePS(GOInlinePS* object) {
    GOVSelectPush(object, [&] { return SelectInlinePS(object); });
}
void GOVSelect::VisitInlineImage(GOInlineImage* object) {
    GOVSelectPush(object, [&] { return SelectInlineImage(object); });
}
void GOVSelect::VisitImage(GOImage* object) {
    GOVSelectPush(object, [&] { return SelectImage(object); });
}
void GOVSelect::VisitText(GOText* object) {
    GOVSelectPush(object, [&] { return SelectText(object); });
}
void GOVSelect::VisitSubPath(GOSubPath* object) {
    GOVSelectPush(object, [&] { return SelectSubPath(object); });
}
void GOVSelect::VisitPSXObject(GOPSXObject* object) {
    GOVSelectPush(object, [&] { return SelectPSXObject(object); });
}
void GOVSelect::VisitPath(GOPath* object) {
    GOVSelectPush(object, [&] { return SelectPath(object); });
}
void GOVSelect::BeginPageContent(GOPageContent* object) {
    GOVSelectPush(object, [&] { return SelectBeginPageContent(object); });
}
void GOVSelect::BeginPage(GOPage* object) {
    GOVSelectPush(object, [&] { return SelectBeginPage(object); });
}
void GOVSelect::VisitDocument(GODocument* object) {
    GOVSelectPush(object, [&] { return SelectDocument(object); });
}
void GOVSelect::VisitObject(GOObject* object) {
    GOVSelectPush(object, [&] { return SelectObject(object); });
}
void GOVSelect::BeginFormContent(GOFormContent* object) {
    GOVSelectPush(object, [&] { return SelectBeginFormContent(object); });
}
void GOVSelect::BeginForm(GOForm* object) {
    GOVSelectPush(object, [&] { return SelectBeginForm(object); });
}
void GOVSelect::VisitXObject(GOXObject* object) {
    GOVSelectPush(object, [&] { return SelectXObject(object); });
}
void GOVSelect::VisitElement(GOElement* object) {
    GOVSelectPush(object, [&] { return SelectElement(object); });
}
void GOVSelect::VisitTextBase(GOTextBase*) {}
void GOVSelect::VisitPathBase(GOPathBase*) {}
void GOVSelect::VisitContentObject(GOContentObject* object) {
    GOVSelectPush(object, [&] { return SelectContentObject(object); });
}
void GOVSelect::BeginContent(GOContent* object) {
    GOVSelectPush(object, [&] { return SelectBeginContent(object); });
}
void GOVSelect::VisitClipText(GOClipText* object) {
    GOVSelectPush(object, [&] { return SelectClipText(object); });
}
void GOVSelect::VisitClipPath(GOClipPath* object) {
    GOVSelectPush(object, [&] { return SelectClipPath(object); });
}
void GOVSelect::VisitClippingObject(GOClippingObject* object) {
    GOVSelectPush(object, [&] { return SelectClippingObject(object); });
}
void GOVSelect::BeginMarkedClipSequence(GOMarkedClipSequence* object) {
    GOVSelectPush(object, [&] { return SelectBeginMarkedClipSequence(object); });
}
void GOVSelect::BeginTextClippingGroup(GOTextClippingGroup* object) {
    GOVSelectPush(object, [&] { return SelectBeginTextClippingGroup(object); });
}
void GOVSelect::BeginClippingGroup(GOClippingGroup* object) {
    GOVSelectPush(object, [&] { return SelectBeginClippingGroup(object); });
}
void GOVSelect::EndTilingPatternContent(GOTilingPatternContent* object) { GOVSelectMerge(object, SelectEndTilingPatternContent(object)); }
void GOVSelect::EndFormResource(GOFormResource* object) { GOVSelectMerge(object, SelectEndFormResource(object)); }
void GOVSelect::EndType3FontResource(GOType3FontResource* object) { GOVSelectMerge(object, SelectEndType3FontResource(object)); }
void GOVSelect::EndType3GlyphContent(GOType3GlyphContent* object) { GOVSelectMerge(object, SelectEndType3GlyphContent(object)); }
void GOVSelect::EndMarkedContainerContent(GOMarkedContainerContent* object) { GOVSelectMerge(object, SelectEndMarkedContainerContent(object)); }
void GOVSelect::EndMarkedContainer(GOMarkedContainer* object) { GOVSelectMerge(object, SelectEndMarkedContainer(object)); }
void GOVSelect::EndPageContent(GOPageContent* object) { GOVSelectMerge(object, SelectEndPageContent(object)); }
void GOVSelect::EndPage(GOPage* object) { GOVSelectMerge(object, SelectEndPage(object)); }
void GOVSelect::EndDocument(GODocument* object) {
    GOVSelectPush(object, [&] { return SelectEndDocument(object); });
}
void GOVSelect::EndFormContent(GOFormContent* object) { GOVSelectMerge(object, SelectEndFormContent(object)); }
void GOVSelect::EndForm(GOForm* object) { GOVSelectMerge(object, SelectEndForm(object)); }
void GOVSelect::EndContent(GOContent* object) { GOVSelectMerge(object, SelectEndContent(object)); }
void GOVSelect::EndMarkedClipSequence(GOMarkedClipSequence* object) { GOVSelectMerge(object, SelectEndMarkedClipSequence(object)); }
void GOVSelect::EndTextClippingGroup(GOTextClippingGroup* object) { GOVSelectMerge(object, SelectEndTextClippingGroup(object)); }
void GOVSelect::EndClippingGroup(GOClippingGroup* object) { GOVSelectMerge(object, SelectEndClippingGroup(object)); }

int32_t GOVSelect::GetSelectionInputCount() const { return 0; }

int32_t GOVSelect::GetSelectionPopCount() const { return 0; }
