/*
 * Forwards each specific visit to a more general one, so a visitor can handle objects at the level
 * it chooses. The forwards are virtual calls: an override at any step receives what the steps
 * below it pass on, and it ends the chain there unless it calls the base version. Begin visits
 * climb to VisitObject through the same chain as plain visits. End visits are not their mirror
 * image, since several stop at once and none reaches VisitObject.
 */
#include "GOVDefault.h"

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

void GOVDefault::VisitUnknownObject(GOUnknownObject* object) {
    VisitContentObject(object);
}
void GOVDefault::VisitAnnotation(GOAnnotation* object) {
    VisitObject(object);
}
void GOVDefault::BeginTilingPatternContent(GOTilingPatternContent* object) {
    BeginContent(object);
}
// An image resource climbs four levels: this visit, VisitXObjectResource, VisitResource and
// VisitObject. An override of VisitResource therefore sees it without knowing about images.
void GOVDefault::VisitImageResource(GOImageResource* object) {
    VisitXObjectResource(object);
}
void GOVDefault::VisitFormResource(GOFormResource* object) {
    VisitXObjectResource(object);
}
void GOVDefault::VisitXObjectResource(GOXObjectResource* object) {
    VisitResource(object);
}
void GOVDefault::VisitShadingResource(GOShadingResource* object) {
    VisitResource(object);
}
void GOVDefault::VisitPropertiesResource(GOPropertiesResource* object) {
    VisitResource(object);
}
// A Type 3 font has a begin and an end visit, yet it joins the other fonts at VisitFontResource
// here. An override of that visit sees it once, at the beginning.
void GOVDefault::BeginType3FontResource(GOType3FontResource* object) {
    VisitFontResource(object);
}
void GOVDefault::VisitType1FontResource(GOType1FontResource* object) {
    VisitFontResource(object);
}
void GOVDefault::VisitType0FontResource(GOType0FontResource* object) {
    VisitFontResource(object);
}
void GOVDefault::VisitTrueTypeFontResource(GOTrueTypeFontResource* object) {
    VisitFontResource(object);
}
void GOVDefault::VisitMMFontResource(GOMMFontResource* object) {
    VisitFontResource(object);
}
void GOVDefault::VisitFontResource(GOFontResource* object) {
    VisitResource(object);
}
void GOVDefault::VisitExtGStateResource(GOExtGStateResource* object) {
    VisitResource(object);
}
void GOVDefault::VisitColorSpaceResource(GOColorSpaceResource* object) {
    VisitResource(object);
}
void GOVDefault::VisitResource(GOResource* object) {
    VisitObject(object);
}
void GOVDefault::BeginType3GlyphContent(GOType3GlyphContent* object) {
    BeginContent(object);
}
void GOVDefault::VisitShading(GOShading* object) {
    VisitElement(object);
}
void GOVDefault::VisitEndCompatibility(GOEndCompatibility* object) {
    VisitContentObject(object);
}
void GOVDefault::VisitBeginCompatibility(GOBeginCompatibility* object) {
    VisitContentObject(object);
}
void GOVDefault::BeginMarkedContainerContent(GOMarkedContainerContent* object) {
    BeginContent(object);
}
// A marked container goes straight to the content-object level and not through VisitMark. A
// visitor that overrides VisitMark alone is not told of containers.
void GOVDefault::BeginMarkedContainer(GOMarkedContainer* object) {
    VisitContentObject(object);
}
void GOVDefault::VisitMark(GOMark* object) {
    VisitContentObject(object);
}
void GOVDefault::VisitInlinePS(GOInlinePS* object) {
    VisitContentObject(object);
}
// Inline images join at VisitElement, unlike VisitImage, which passes through VisitXObject. An
// override of VisitXObject therefore misses them.
void GOVDefault::VisitInlineImage(GOInlineImage* object) {
    VisitElement(object);
}
void GOVDefault::VisitImage(GOImage* object) {
    VisitXObject(object);
}
void GOVDefault::VisitText(GOText* object) {
    // The text part is reported before the element, so an override of VisitTextBase runs first.
    // Only the second call climbs on to VisitObject, which keeps the object from being reported
    // there twice.
    VisitTextBase(object);
    VisitElement(object);
}
void GOVDefault::VisitSubPath(GOSubPath* object) {
    VisitContentObject(object);
}
void GOVDefault::VisitPSXObject(GOPSXObject* object) {
    VisitXObject(object);
}
void GOVDefault::VisitPath(GOPath* object) {
    // The order is the same as for texts: path part first, then the element chain.
    VisitPathBase(object);
    VisitElement(object);
}
void GOVDefault::BeginPageContent(GOPageContent* object) {
    BeginContent(object);
}
void GOVDefault::BeginPage(GOPage* object) {
    VisitObject(object);
}
void GOVDefault::VisitDocument(GODocument* object) {
    VisitObject(object);
}
// The object chains end here. Overriding this one visit catches every object whose more specific
// visits are left at their defaults.
void GOVDefault::VisitObject(GOObject*) {}
void GOVDefault::BeginFormContent(GOFormContent* object) {
    BeginContent(object);
}
// A form is treated as an XObject at its beginning, so it reaches VisitXObject, VisitElement,
// VisitContentObject and VisitObject in turn. EndForm has no such chain.
void GOVDefault::BeginForm(GOForm* object) {
    VisitXObject(object);
}
void GOVDefault::VisitXObject(GOXObject* object) {
    VisitElement(object);
}
void GOVDefault::VisitElement(GOElement* object) {
    VisitContentObject(object);
}
void GOVDefault::VisitTextBase(GOTextBase*) {}
void GOVDefault::VisitPathBase(GOPathBase*) {}
void GOVDefault::VisitContentObject(GOContentObject* object) {
    VisitObject(object);
}
void GOVDefault::BeginContent(GOContent* object) {
    VisitObject(object);
}
void GOVDefault::VisitClipText(GOClipText* object) {
    // Clips share the text part with painted texts but then leave for VisitClippingObject. An
    // override of VisitElement thus sees no clip, while one of VisitTextBase sees both kinds of
    // text.
    VisitTextBase(object);
    VisitClippingObject(object);
}
void GOVDefault::VisitClipPath(GOClipPath* object) {
    VisitPathBase(object);
    VisitClippingObject(object);
}
void GOVDefault::VisitClippingObject(GOClippingObject* object) {
    VisitContentObject(object);
}
void GOVDefault::BeginMarkedClipSequence(GOMarkedClipSequence* object) {
    BeginClippingGroup(object);
}
void GOVDefault::BeginTextClippingGroup(GOTextClippingGroup* object) {
    BeginClippingGroup(object);
}
// Marked clip sequences and text clipping groups arrive here as well, so one override covers the
// three group kinds. EndClippingGroup gathers their ends in the same way.
void GOVDefault::BeginClippingGroup(GOClippingGroup* object) {
    VisitClippingObject(object);
}
void GOVDefault::EndTilingPatternContent(GOTilingPatternContent* object) {
    EndContent(object);
}
void GOVDefault::EndFormResource(GOFormResource*) {}
void GOVDefault::EndType3FontResource(GOType3FontResource*) {}
void GOVDefault::EndType3GlyphContent(GOType3GlyphContent* object) {
    EndContent(object);
}
void GOVDefault::EndMarkedContainerContent(GOMarkedContainerContent* object) {
    EndContent(object);
}
// Nothing is forwarded here: a container's content has its own end visit, which does lead to
// EndContent.
void GOVDefault::EndMarkedContainer(GOMarkedContainer*) {}
void GOVDefault::EndPageContent(GOPageContent* object) {
    EndContent(object);
}
void GOVDefault::EndPage(GOPage*) {}
void GOVDefault::EndDocument(GODocument*) {}
void GOVDefault::EndFormContent(GOFormContent* object) {
    EndContent(object);
}
void GOVDefault::EndForm(GOForm*) {}
// The ends of page, form, glyph, tiling pattern and marked-container contents meet here, matching
// the begins that meet in BeginContent.
void GOVDefault::EndContent(GOContent*) {}
void GOVDefault::EndMarkedClipSequence(GOMarkedClipSequence* object) {
    EndClippingGroup(object);
}
void GOVDefault::EndTextClippingGroup(GOTextClippingGroup* object) {
    EndClippingGroup(object);
}
void GOVDefault::EndClippingGroup(GOClippingGroup*) {}
