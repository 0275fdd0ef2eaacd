#include "GOVDefaultSelect.h"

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

GOVDefaultSelect::GOVDefaultSelect() : fHandler(this) {
    SetLevel(1);
    SetFailureLevel(1);
    SetAllowSignOff(false);
}

GOVDefaultSelect::GOVDefaultSelect(const GOVDefaultSelect& other) : GOVSelect(other), fHandler(this) {
    SetLevel(other.GetLevel());
    SetFailureLevel(other.GetFailureLevel());
    SetAllowSignOff(other.GetAllowSignOff());
}

GOVDefaultSelect::~GOVDefaultSelect() = default;

bool GOVDefaultSelect::SelectUnknownObject(GOUnknownObject* object) { return SelectContentObject(object); }
bool GOVDefaultSelect::SelectAnnotation(GOAnnotation* object) { return SelectObject(object); }
bool GOVDefaultSelect::SelectBeginTilingPatternContent(GOTilingPatternContent* object) { return SelectBeginContent(object); }
bool GOVDefaultSelect::SelectImageResource(GOImageResource* object) { return SelectXObjectResource(object); }
bool GOVDefaultSelect::SelectFormResource(GOFormResource* object) { return SelectXObjectResource(object); }
bool GOVDefaultSelect::SelectXObjectResource(GOXObjectResource* object) { return SelectResource(object); }
bool GOVDefaultSelect::SelectShadingResource(GOShadingResource* object) { return SelectResource(object); }
bool GOVDefaultSelect::SelectPropertiesResource(GOPropertiesResource* object) { return SelectResource(object); }
bool GOVDefaultSelect::SelectBeginType3FontResource(GOType3FontResource* object) { return SelectFontResource(object); }
bool GOVDefaultSelect::SelectType1FontResource(GOType1FontResource* object) { return SelectFontResource(object); }
bool GOVDefaultSelect::SelectType0FontResource(GOType0FontResource* object) { return SelectFontResource(object); }
bool GOVDefaultSelect::SelectTrueTypeFontResource(GOTrueTypeFontResource* object) { return SelectFontResource(object); }
bool GOVDefaultSelect::SelectMMFontResource(GOMMFontResource* object) { return SelectFontResource(object); }
bool GOVDefaultSelect::SelectFontResource(GOFontResource* object) { return SelectResource(object); }
bool GOVDefaultSelect::SelectExtGStateResource(GOExtGStateResource* object) { return SelectResource(object); }
bool GOVDefaultSelect::SelectColorSpaceResource(GOColorSpaceResource* object) { return SelectResource(object); }
bool GOVDefaultSelect::SelectResource(GOResource* object) { return SelectObject(object); }
bool GOVDefaultSelect::SelectBeginType3GlyphContent(GOType3GlyphContent* object) { return SelectBeginContent(object); }
bool GOVDefaultSelect::SelectShading(GOShading* object) { return SelectElement(object); }
bool GOVDefaultSelect::SelectEndCompatibility(GOEndCompatibility* object) { return SelectContentObject(object); }
bool GOVDefaultSelect::SelectBeginCompatibility(GOBeginCompatibility* object) { return SelectContentObject(object); }
bool GOVDefaultSelect::SelectBeginMarkedContainerContent(GOMarkedContainerContent* object) { return SelectBeginContent(object); }
bool GOVDefaultSelect::SelectBeginMarkedContainer(GOMarkedContainer* object) { return SelectContentObject(object); }
bool GOVDefaultSelect::SelectMark(GOMark* object) { return SelectContentObject(object); }
bool GOVDefaultSelect::SelectImageBase(GOImageInterface*) { return false; }
bool GOVDefaultSelect::SelectInlinePS(GOInlinePS* object) { return SelectContentObject(object); }
bool GOVDefaultSelect::SelectInlineImage(GOInlineImage* object) { return SelectElement(object) || SelectImageBase(object); }
bool GOVDefaultSelect::SelectImage(GOImage* object) { return SelectXObject(object) || SelectImageBase(object); }
bool GOVDefaultSelect::SelectText(GOText* object) { return SelectElement(object) || SelectTextBase(object); }
bool GOVDefaultSelect::SelectTextBase(GOTextBase*) { return false; }
bool GOVDefaultSelect::SelectSubPath(GOSubPath* object) { return SelectContentObject(object); }
bool GOVDefaultSelect::SelectPSXObject(GOPSXObject* object) { return SelectXObject(object); }
bool GOVDefaultSelect::SelectPath(GOPath* object) { return SelectElement(object) || SelectPathBase(object); }
bool GOVDefaultSelect::SelectPathBase(GOPathBase*) { return false; }
bool GOVDefaultSelect::SelectBeginPageContent(GOPageContent* object) { return SelectBeginContent(object); }
bool GOVDefaultSelect::SelectBeginPage(GOPage* object) { return SelectObject(object); }
bool GOVDefaultSelect::SelectDocument(GODocument* object) { return SelectObject(object); }
bool GOVDefaultSelect::SelectObject(GOObject*) { return false; }
bool GOVDefaultSelect::SelectBeginFormContent(GOFormContent* object) { return SelectBeginContent(object); }
bool GOVDefaultSelect::SelectBeginForm(GOForm* object) { return SelectXObject(object); }
bool GOVDefaultSelect::SelectXObject(GOXObject* object) { return SelectElement(object); }
bool GOVDefaultSelect::SelectElement(GOElement* object) { return SelectContentObject(object); }
bool GOVDefaultSelect::SelectContentObject(GOContentObject* object) { return SelectObject(object); }
bool GOVDefaultSelect::SelectBeginContent(GOContent* object) { return SelectObject(object); }
bool GOVDefaultSelect::SelectClipText(GOClipText* object) { return SelectClippingObject(object) || SelectTextBase(object); }
bool GOVDefaultSelect::SelectClipPath(GOClipPath* object) { return SelectClippingObject(object) || SelectPathBase(object); }
bool GOVDefaultSelect::SelectClippingObject(GOClippingObject* object) { return SelectContentObject(object); }
bool GOVDefaultSelect::SelectBeginMarkedClipSequence(GOMarkedClipSequence* object) { return SelectBeginClippingGroup(object); }
bool GOVDefaultSelect::SelectBeginTextClippingGroup(GOTextClippingGroup* object) { return SelectBeginClippingGroup(object); }
bool GOVDefaultSelect::SelectBeginClippingGroup(GOClippingGroup* object) { return SelectClippingObject(object); }
bool GOVDefaultSelect::SelectEndTilingPatternContent(GOTilingPatternContent* object) { return SelectEndContent(object); }
bool GOVDefaultSelect::SelectEndFormResource(GOFormResource* object) { return SelectEnd(object); }
bool GOVDefaultSelect::SelectEndType3FontResource(GOType3FontResource* object) { return SelectEnd(object); }
bool GOVDefaultSelect::SelectEndType3GlyphContent(GOType3GlyphContent* object) { return SelectEndContent(object); }
bool GOVDefaultSelect::SelectEndMarkedContainerContent(GOMarkedContainerContent* object) { return SelectEndContent(object); }
bool GOVDefaultSelect::SelectEndMarkedContainer(GOMarkedContainer* object) { return SelectEnd(object); }
bool GOVDefaultSelect::SelectEndPageContent(GOPageContent* object) { return SelectEndContent(object); }
bool GOVDefaultSelect::SelectEndPage(GOPage* object) { return SelectEnd(object); }
bool GOVDefaultSelect::SelectEndDocument(GODocument* object) { return SelectEnd(object); }
bool GOVDefaultSelect::SelectEnd(GOObject*) { return false; }
bool GOVDefaultSelect::SelectEndFormContent(GOFormContent* object) { return SelectEndContent(object); }
bool GOVDefaultSelect::SelectEndForm(GOForm* object) { return SelectEnd(object); }
bool GOVDefaultSelect::SelectEndContent(GOContent* object) { return SelectEnd(object); }
bool GOVDefaultSelect::SelectEndMarkedClipSequence(GOMarkedClipSequence* object) { return SelectEndClippingGroup(object); }
bool GOVDefaultSelect::SelectEndTextClippingGroup(GOTextClippingGroup* object) { return SelectEndClippingGroup(object); }
bool GOVDefaultSelect::SelectEndClippingGroup(GOClippingGroup* object) { return SelectEnd(object); }
