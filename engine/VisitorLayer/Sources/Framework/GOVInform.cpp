/*
 * Turns visits into calls of inform hooks, in two layers. GOVInform is the gate: apart from
 * unknown objects and the bare text and path parts, a visit checks for null and for selection and
 * then calls the one hook of its kind. GOVDefaultInform is the fallback: its hooks pass the object
 * on to the hook of a more general kind until an empty hook ends the chain. The climb happens
 * among the hooks and not among the visits, so selection is tested once per visit. The forwarding
 * calls are virtual, so a concrete step can break in at whatever level it overrides.
 */
#include "GOVInform.h"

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
#include "GOXObject.h"
#include "GOXObjectResource.h"
#include "GOTypeSet.h"

namespace {
// Dereferences the object, so callers test the pointer first. Taking a GOObject lets one function
// serve the visits of all kinds; the conversion from the specific kind needs its full class
// definition, which is one reason for the long include list.
bool GOVInformSelected(GOObject* object) { return object->IsSelected(); }
}  // namespace

GOVInform::~GOVInform() = default;

// The family takes no part in an unknown operator: it goes on to the content-object visit, as in
// every visitor.
void GOVInform::VisitUnknownObject(GOUnknownObject* object) { GOVisitorBase::VisitUnknownObject(object); }
// The pattern of the gated visits: the && stops at a null object before IsSelected is called, and
// an object that is not selected is dropped silently. The visit does not call the GOVisitorBase
// version, so the hook is the only thing that runs. Adding that call could inform about one object
// twice.
void GOVInform::VisitAnnotation(GOAnnotation* object) {
    if (object && GOVInformSelected(object)) InformAnnotation(object);
}
// The opening visit of a container. It returns nothing, so leaving out the hook for an unselected
// container does not by itself tell the caller to skip what is inside.
void GOVInform::BeginTilingPatternContent(GOTilingPatternContent* object) {
    if (object && GOVInformSelected(object)) InformBeginTilingPatternContent(object);
}
void GOVInform::VisitImageResource(GOImageResource* object) {
    if (object && GOVInformSelected(object)) InformImageResource(object);
}
void GOVInform::VisitFormResource(GOFormResource* object) {
    if (object && GOVInformSelected(object)) InformFormResource(object);
}
void GOVInform::VisitXObjectResource(GOXObjectResource* object) {
    if (object && GOVInformSelected(object)) InformXObjectResource(object);
}
void GOVInform::VisitShadingResource(GOShadingResource* object) {
    if (object && GOVInformSelected(object)) InformShadingResource(object);
}
void GOVInform::VisitPropertiesResource(GOPropertiesResource* object) {
    if (object && GOVInformSelected(object)) InformPropertiesResource(object);
}
// The opening half of a Type 3 font. The other font kinds have a single visit, while this one is
// closed by EndType3FontResource.
void GOVInform::BeginType3FontResource(GOType3FontResource* object) {
    if (object && GOVInformSelected(object)) InformBeginType3FontResource(object);
}
void GOVInform::VisitType1FontResource(GOType1FontResource* object) {
    if (object && GOVInformSelected(object)) InformType1FontResource(object);
}
void GOVInform::VisitType0FontResource(GOType0FontResource* object) {
    if (object && GOVInformSelected(object)) InformType0FontResource(object);
}
void GOVInform::VisitTrueTypeFontResource(GOTrueTypeFontResource* object) {
    if (object && GOVInformSelected(object)) InformTrueTypeFontResource(object);
}
void GOVInform::VisitMMFontResource(GOMMFontResource* object) {
    if (object && GOVInformSelected(object)) InformMMFontResource(object);
}
void GOVInform::VisitFontResource(GOFontResource* object) {
    if (object && GOVInformSelected(object)) InformFontResource(object);
}
void GOVInform::VisitExtGStateResource(GOExtGStateResource* object) {
    if (object && GOVInformSelected(object)) InformExtGStateResource(object);
}
void GOVInform::VisitColorSpaceResource(GOColorSpaceResource* object) {
    if (object && GOVInformSelected(object)) InformColorSpaceResource(object);
}
// Handles an object visited as a plain resource. Visits of the specific resource kinds do not pass
// through here; their objects reach InformResource through the default hooks.
void GOVInform::VisitResource(GOResource* object) {
    if (object && GOVInformSelected(object)) InformResource(object);
}
void GOVInform::BeginType3GlyphContent(GOType3GlyphContent* object) {
    if (object && GOVInformSelected(object)) InformBeginType3GlyphContent(object);
}
void GOVInform::VisitShading(GOShading* object) {
    if (object && GOVInformSelected(object)) InformShading(object);
}
void GOVInform::VisitEndCompatibility(GOEndCompatibility* object) {
    if (object && GOVInformSelected(object)) InformEndCompatibility(object);
}
void GOVInform::VisitBeginCompatibility(GOBeginCompatibility* object) {
    if (object && GOVInformSelected(object)) InformBeginCompatibility(object);
}
void GOVInform::BeginMarkedContainerContent(GOMarkedContainerContent* object) {
    if (object && GOVInformSelected(object)) InformBeginMarkedContainerContent(object);
}
void GOVInform::BeginMarkedContainer(GOMarkedContainer* object) {
    if (object && GOVInformSelected(object)) InformBeginMarkedContainer(object);
}
void GOVInform::VisitMark(GOMark* object) {
    if (object && GOVInformSelected(object)) InformMark(object);
}
void GOVInform::VisitInlinePS(GOInlinePS* object) {
    if (object && GOVInformSelected(object)) InformInlinePS(object);
}
void GOVInform::VisitInlineImage(GOInlineImage* object) {
    if (object && GOVInformSelected(object)) InformInlineImage(object);
}
// Only the whole image is gated. Its image part has no visit in this class and is reached from
// InformImage, after the selection test has passed.
void GOVInform::VisitImage(GOImage* object) {
    if (object && GOVInformSelected(object)) InformImage(object);
}
void GOVInform::VisitText(GOText* object) {
    if (object && GOVInformSelected(object)) InformText(object);
}
void GOVInform::VisitSubPath(GOSubPath* object) {
    if (object && GOVInformSelected(object)) InformSubPath(object);
}
void GOVInform::VisitPSXObject(GOPSXObject* object) {
    if (object && GOVInformSelected(object)) InformPSXObject(object);
}
void GOVInform::VisitPath(GOPath* object) {
    if (object && GOVInformSelected(object)) InformPath(object);
}
void GOVInform::BeginPageContent(GOPageContent* object) {
    if (object && GOVInformSelected(object)) InformBeginPageContent(object);
}
void GOVInform::BeginPage(GOPage* object) {
    if (object && GOVInformSelected(object)) InformBeginPage(object);
}
// Opens the document despite the plain Visit name; EndDocument is its counterpart.
void GOVInform::VisitDocument(GODocument* object) {
    if (object && GOVInformSelected(object)) InformDocument(object);
}
void GOVInform::VisitObject(GOObject* object) {
    if (object && GOVInformSelected(object)) InformObject(object);
}
void GOVInform::BeginFormContent(GOFormContent* object) {
    if (object && GOVInformSelected(object)) InformBeginFormContent(object);
}
void GOVInform::BeginForm(GOForm* object) {
    if (object && GOVInformSelected(object)) InformBeginForm(object);
}
void GOVInform::VisitXObject(GOXObject* object) {
    if (object && GOVInformSelected(object)) InformXObject(object);
}
void GOVInform::VisitElement(GOElement* object) {
    if (object && GOVInformSelected(object)) InformElement(object);
}
// Text and path parts are informed through the hook of the object that owns them, for example
// InformText calling InformTextBase. These visits stay empty so that the part hook does not run a
// second time, and without a selection test, if a part is visited by itself.
void GOVInform::VisitTextBase(GOTextBase*) {}
void GOVInform::VisitPathBase(GOPathBase*) {}
void GOVInform::VisitContentObject(GOContentObject* object) {
    if (object && GOVInformSelected(object)) InformContentObject(object);
}
void GOVInform::BeginContent(GOContent* object) {
    if (object && GOVInformSelected(object)) InformBeginContent(object);
}
void GOVInform::VisitClipText(GOClipText* object) {
    if (object && GOVInformSelected(object)) InformClipText(object);
}
void GOVInform::VisitClipPath(GOClipPath* object) {
    if (object && GOVInformSelected(object)) InformClipPath(object);
}
void GOVInform::VisitClippingObject(GOClippingObject* object) {
    if (object && GOVInformSelected(object)) InformClippingObject(object);
}
void GOVInform::BeginMarkedClipSequence(GOMarkedClipSequence* object) {
    if (object && GOVInformSelected(object)) InformBeginMarkedClipSequence(object);
}
void GOVInform::BeginTextClippingGroup(GOTextClippingGroup* object) {
    if (object && GOVInformSelected(object)) InformBeginTextClippingGroup(object);
}
void GOVInform::BeginClippingGroup(GOClippingGroup* object) {
    if (object && GOVInformSelected(object)) InformBeginClippingGroup(object);
}
// End visits ask for the selection again and remember nothing from the beginning. If the selection
// of a container changed between the two visits, a step would get one hook without the other, so a
// step that keeps a stack or a counter relies on the selection staying the same in between.
void GOVInform::EndTilingPatternContent(GOTilingPatternContent* object) {
    if (object && GOVInformSelected(object)) InformEndTilingPatternContent(object);
}
void GOVInform::EndFormResource(GOFormResource* object) {
    if (object && GOVInformSelected(object)) InformEndFormResource(object);
}
void GOVInform::EndType3FontResource(GOType3FontResource* object) {
    if (object && GOVInformSelected(object)) InformEndType3FontResource(object);
}
void GOVInform::EndType3GlyphContent(GOType3GlyphContent* object) {
    if (object && GOVInformSelected(object)) InformEndType3GlyphContent(object);
}
void GOVInform::EndMarkedContainerContent(GOMarkedContainerContent* object) {
    if (object && GOVInformSelected(object)) InformEndMarkedContainerContent(object);
}
void GOVInform::EndMarkedContainer(GOMarkedContainer* object) {
    if (object && GOVInformSelected(object)) InformEndMarkedContainer(object);
}
void GOVInform::EndPageContent(GOPageContent* object) {
    if (object && GOVInformSelected(object)) InformEndPageContent(object);
}
void GOVInform::EndPage(GOPage* object) {
    if (object && GOVInformSelected(object)) InformEndPage(object);
}
void GOVInform::EndDocument(GODocument* object) {
    if (object && GOVInformSelected(object)) InformEndDocument(object);
}
void GOVInform::EndFormContent(GOFormContent* object) {
    if (object && GOVInformSelected(object)) InformEndFormContent(object);
}
void GOVInform::EndForm(GOForm* object) {
    if (object && GOVInformSelected(object)) InformEndForm(object);
}
void GOVInform::EndContent(GOContent* object) {
    if (object && GOVInformSelected(object)) InformEndContent(object);
}
void GOVInform::EndMarkedClipSequence(GOMarkedClipSequence* object) {
    if (object && GOVInformSelected(object)) InformEndMarkedClipSequence(object);
}
void GOVInform::EndTextClippingGroup(GOTextClippingGroup* object) {
    if (object && GOVInformSelected(object)) InformEndTextClippingGroup(object);
}
void GOVInform::EndClippingGroup(GOClippingGroup* object) {
    if (object && GOVInformSelected(object)) InformEndClippingGroup(object);
}

// The handler is given this visitor while it is still under construction. The base part and
// fStrategy are complete by then, because fStrategy is declared before fHandler; keep that order.
GOVDefaultInform::GOVDefaultInform() : fHandler(this) {
    // Adds to the types the strategy has by default and does not replace them.
    fStrategy.AddTypes(GOTypeSet(GOMarkedContainerContent::kKind));
    // Starting values only: a concrete constructor runs after this one and can set its own.
    SetLevel(1);
    SetFailureLevel(1);
    SetAllowSignOff(false);
}

// The strategy is copied with the types already added, so AddTypes is not repeated here. The
// handler is built on the new visitor, since one taken from the source would have been made for
// another object.
GOVDefaultInform::GOVDefaultInform(const GOVDefaultInform& other)
    : GOVInform(other), fStrategy(other.fStrategy), fHandler(this) {
    // The three settings are taken from the source and not reset to the defaults above, so a
    // concrete step that raised its level keeps it when copied.
    SetLevel(other.GetLevel());
    SetFailureLevel(other.GetFailureLevel());
    SetAllowSignOff(other.GetAllowSignOff());
}

GOVDefaultInform::~GOVDefaultInform() = default;

// Each forwarding hook is a virtual call on the same visitor. A step that overrides only
// InformObject therefore hears of annotations too, while one that overrides InformAnnotation ends
// the chain there unless it calls this version.
void GOVDefaultInform::InformAnnotation(GOAnnotation* object) { InformObject(object); }
void GOVDefaultInform::InformBeginTilingPatternContent(GOTilingPatternContent* object) { InformBeginContent(object); }
void GOVDefaultInform::InformImageResource(GOImageResource* object) { InformXObjectResource(object); }
void GOVDefaultInform::InformFormResource(GOFormResource* object) { InformXObjectResource(object); }
void GOVDefaultInform::InformXObjectResource(GOXObjectResource* object) { InformResource(object); }
void GOVDefaultInform::InformShadingResource(GOShadingResource* object) { InformResource(object); }
void GOVDefaultInform::InformPropertiesResource(GOPropertiesResource* object) { InformResource(object); }
// Climbs from InformFontResource to InformResource to InformObject, like the other fonts. An
// override of InformFontResource thus sees all five font kinds, but only the beginning of a Type 3
// font.
void GOVDefaultInform::InformBeginType3FontResource(GOType3FontResource* object) { InformFontResource(object); }
void GOVDefaultInform::InformType1FontResource(GOType1FontResource* object) { InformFontResource(object); }
void GOVDefaultInform::InformType0FontResource(GOType0FontResource* object) { InformFontResource(object); }
void GOVDefaultInform::InformTrueTypeFontResource(GOTrueTypeFontResource* object) { InformFontResource(object); }
void GOVDefaultInform::InformMMFontResource(GOMMFontResource* object) { InformFontResource(object); }
void GOVDefaultInform::InformFontResource(GOFontResource* object) { InformResource(object); }
void GOVDefaultInform::InformExtGStateResource(GOExtGStateResource* object) { InformResource(object); }
void GOVDefaultInform::InformColorSpaceResource(GOColorSpaceResource* object) { InformResource(object); }
void GOVDefaultInform::InformResource(GOResource* object) { InformObject(object); }
void GOVDefaultInform::InformBeginType3GlyphContent(GOType3GlyphContent* object) { InformBeginContent(object); }
// Shadings count as elements, as do texts, paths, inline images and XObjects. Marks, marked
// containers, inline PostScript and subpaths go straight to InformContentObject, so an override of
// InformElement misses them.
void GOVDefaultInform::InformShading(GOShading* object) { InformElement(object); }
void GOVDefaultInform::InformEndCompatibility(GOEndCompatibility* object) { InformContentObject(object); }
void GOVDefaultInform::InformBeginCompatibility(GOBeginCompatibility* object) { InformContentObject(object); }
void GOVDefaultInform::InformBeginMarkedContainerContent(GOMarkedContainerContent* object) { InformBeginContent(object); }
void GOVDefaultInform::InformBeginMarkedContainer(GOMarkedContainer* object) { InformContentObject(object); }
void GOVDefaultInform::InformMark(GOMark* object) { InformContentObject(object); }
// A root of its own: the image part does not lead on to InformObject, which the image has already
// reached by the other branch.
void GOVDefaultInform::InformImageInterface(GOImageInterface*) {}
void GOVDefaultInform::InformInlinePS(GOInlinePS* object) { InformContentObject(object); }
// Two chains run for one object: InformElement up to InformObject, then the image part. A step
// that overrides a hook in both is called twice for the same image. An override of this hook
// replaces both calls.
void GOVDefaultInform::InformInlineImage(GOInlineImage* object) {
    InformElement(object);
    InformImageInterface(static_cast<GOImageInterface*>(object));
}
// For an image the order is InformXObject, InformElement, InformContentObject, InformObject and
// last InformImageInterface. An inline image differs only in skipping InformXObject.
void GOVDefaultInform::InformImage(GOImage* object) {
    InformXObject(object);
    InformImageInterface(static_cast<GOImageInterface*>(object));
}
void GOVDefaultInform::InformText(GOText* object) {
    InformElement(object);
    InformTextBase(static_cast<GOTextBase*>(object));
}
void GOVDefaultInform::InformSubPath(GOSubPath* object) { InformContentObject(object); }
void GOVDefaultInform::InformPSXObject(GOPSXObject* object) { InformXObject(object); }
void GOVDefaultInform::InformPath(GOPath* object) {
    InformElement(object);
    InformPathBase(static_cast<GOPathBase*>(object));
}
void GOVDefaultInform::InformBeginPageContent(GOPageContent* object) { InformBeginContent(object); }
void GOVDefaultInform::InformBeginPage(GOPage* object) { InformObject(object); }
void GOVDefaultInform::InformDocument(GODocument* object) { InformObject(object); }
// The end of the chain for plain and opening kinds. It is empty, so a step that overrides nothing
// does nothing. The end hooks never come here, so an override is not called again when a container
// closes.
void GOVDefaultInform::InformObject(GOObject*) {}
void GOVDefaultInform::InformBeginFormContent(GOFormContent* object) { InformBeginContent(object); }
// A form opens as an XObject and so reaches InformElement and InformObject, whereas InformEndForm
// is empty. A step that must act when a form closes has to override that hook itself.
void GOVDefaultInform::InformBeginForm(GOForm* object) { InformXObject(object); }
void GOVDefaultInform::InformXObject(GOXObject* object) { InformElement(object); }
void GOVDefaultInform::InformElement(GOElement* object) { InformContentObject(object); }
void GOVDefaultInform::InformTextBase(GOTextBase*) {}
void GOVDefaultInform::InformPathBase(GOPathBase*) {}
void GOVDefaultInform::InformContentObject(GOContentObject* object) { InformObject(object); }
// Contents go directly to InformObject and bypass InformContentObject, so an override of the
// latter is not told when a page, form, glyph, pattern or marked container content begins.
void GOVDefaultInform::InformBeginContent(GOContent* object) { InformObject(object); }
// Shares InformTextBase with InformText, so one override of the part hook serves both painted text
// and clipping text. Paths work the same way through InformPathBase.
void GOVDefaultInform::InformClipText(GOClipText* object) {
    InformClippingObject(object);
    InformTextBase(static_cast<GOTextBase*>(object));
}
void GOVDefaultInform::InformClipPath(GOClipPath* object) {
    InformClippingObject(object);
    InformPathBase(static_cast<GOPathBase*>(object));
}
void GOVDefaultInform::InformClippingObject(GOClippingObject* object) { InformContentObject(object); }
// A marked clip sequence climbs through InformBeginClippingGroup, InformClippingObject and
// InformContentObject to InformObject. Clipping groups are therefore seen by an override of
// InformClippingObject, together with single clip texts and clip paths.
void GOVDefaultInform::InformBeginMarkedClipSequence(GOMarkedClipSequence* object) { InformBeginClippingGroup(object); }
void GOVDefaultInform::InformBeginTextClippingGroup(GOTextClippingGroup* object) { InformBeginClippingGroup(object); }
void GOVDefaultInform::InformBeginClippingGroup(GOClippingGroup* object) { InformClippingObject(object); }
// The end hooks of the five content kinds meet in InformEndContent, the mirror of
// InformBeginContent, so a step can close them all in one override.
void GOVDefaultInform::InformEndTilingPatternContent(GOTilingPatternContent* object) { InformEndContent(object); }
// The ends of resources, marked containers, pages, documents and forms have no common hook. Each
// is empty and must be overridden separately.
void GOVDefaultInform::InformEndFormResource(GOFormResource*) {}
void GOVDefaultInform::InformEndType3FontResource(GOType3FontResource*) {}
void GOVDefaultInform::InformEndType3GlyphContent(GOType3GlyphContent* object) { InformEndContent(object); }
void GOVDefaultInform::InformEndMarkedContainerContent(GOMarkedContainerContent* object) { InformEndContent(object); }
void GOVDefaultInform::InformEndMarkedContainer(GOMarkedContainer*) {}
void GOVDefaultInform::InformEndPageContent(GOPageContent* object) { InformEndContent(object); }
void GOVDefaultInform::InformEndPage(GOPage*) {}
void GOVDefaultInform::InformEndDocument(GODocument*) {}
void GOVDefaultInform::InformEndFormContent(GOFormContent* object) { InformEndContent(object); }
void GOVDefaultInform::InformEndForm(GOForm*) {}
void GOVDefaultInform::InformEndContent(GOContent*) {}
void GOVDefaultInform::InformEndMarkedClipSequence(GOMarkedClipSequence* object) { InformEndClippingGroup(object); }
void GOVDefaultInform::InformEndTextClippingGroup(GOTextClippingGroup* object) { InformEndClippingGroup(object); }
// The shared end of the three clipping group kinds. Unlike the opening hook, it does not go on to
// InformClippingObject, so a group counts there once.
void GOVDefaultInform::InformEndClippingGroup(GOClippingGroup*) {}
