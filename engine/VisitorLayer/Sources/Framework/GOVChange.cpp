/*
 * Wraps the visits in a common frame that runs a change hook on the object and logs according to
 * the bits of its answer. Bit 1 asks for a report entry, and either of the bits 1 and 2 counts as
 * a change of the document. Three templates set the frame: ChangeAny ignores the selection,
 * ChangeSelected requires it, and ChangeBoxed also measures the object before and after the hook.
 * GOVDefaultChange supplies hooks that fall back from the special kind to the general one and end
 * in an answer of 0, so a concrete action overrides the hook at the level it cares about.
 */
#include "GOVChange.h"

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
#include "GOTilingColorSpace.h"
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
#include "GOSoftMaskContent.h"
#include "GOTypeSet.h"
#include "GOVChangeLogger.h"
#include "GrReportDatabase.h"

GOVChange::~GOVChange() = default;

// Looks at bit 1 alone: an answer of 1 or 3 is reported, while 2 passes silently and still counts
// as a change for the callers. Level 1 or the lack of a current report database suppresses the
// report but not the change logging that follows in the callers.
template <class Log>
void GOVChange::ReportChange(int32_t result, Log log) {
    if ((result & 1) != 0 && GetLevel() != 1 && GrReportDatabase::GetCurrent()) log();
}

// Runs the hook whether or not the object is selected. The report comes after the hook, so the log
// call sees the object in its changed state, and the hook must leave the object alive for it.
// Traced for an answer of 2: 2 & 1 is 0, so there is no report; 2 & 3 is 2, so one change is
// logged. An answer of 4 does neither.
template <class Hook, class Log>
void GOVChange::ChangeAny(GOObject* object, Hook hook, Log log) {
    if (!object) return;
    const int32_t result = hook();
    ReportChange(result, log);
    if ((result & 3) != 0) GetChangeLogger()->LogChange(this);
}

// The selection is read once, before the hook, so a hook that alters the selection of its own
// object does not affect the logging of its change.
template <class Hook, class Log>
void GOVChange::ChangeSelected(GOObject* object, Hook hook, Log log) {
    if (!object || !object->IsSelected()) return;
    ChangeAny(object, hook, log);
}

// For objects with an extent on the page. It logs a pair of boxes in place of the plain change of
// ChangeAny, so that both the area left and the area now covered are known: an object moved from
// heights 10 to 20 up to heights 30 to 40 is logged with both ranges.
template <class Hook, class Log>
void GOVChange::ChangeBoxed(GOObject* object, Hook hook, Log log) {
    if (!object || !object->IsSelected()) return;
    GRectBase<double> before;
    // Has to come before the hook, since the old extent cannot be measured once the object has
    // changed. The price is a measurement for each selected object, even if the hook then answers
    // 0; fLogElementBoxes turned off saves it.
    if (fLogElementBoxes) ObjectBox(object, before);
    const int32_t result = hook();
    ReportChange(result, log);
    // The report has already been made at this point. What follows needs both boxes, and with
    // fLogElementBoxes off neither was measured, so no box pair is logged.
    if ((result & 3) == 0 || !fLogElementBoxes) return;
    GRectBase<double> after;
    // Measures through the same pointer, so a hook must change the object in place and not delete
    // it.
    ObjectBox(object, after);
    before = GOVNormalizedBox(before);
    after = GOVNormalizedBox(after);
    // Both loggers get the normalized boxes. The box logger may be absent; the change logger is
    // called without a test and has to exist.
    if (GOVBBoxLogger* boxes = GetBBoxLogger()) boxes->LogBoxes(before, after);
    GetChangeLogger()->LogBoxChange(this, before, after);
}

// The family takes no part in an unknown operator: it goes on to the content-object visit, as in
// every visitor.
void GOVChange::VisitUnknownObject(GOUnknownObject* object) { GOVisitorBase::VisitUnknownObject(object); }
// An annotation goes through ChangeSelected, so its change is logged without boxes, unlike that of
// a page element such as a text or an image.
void GOVChange::VisitAnnotation(GOAnnotation* object) { ChangeSelected(object, [&] { return ChangeAnnotation(object); }, [&] { LogAnnotation(object); }); }
void GOVChange::BeginTilingPatternContent(GOTilingPatternContent* object) { ChangeSelected(object, [&] { return ChangeBeginTilingPatternContent(object); }, [&] { LogTilingPatternContent(object); }); }
// The resource visits go through ChangeAny, so their hooks run for unselected resources too. A
// hook that should act on some resources only has to make that choice itself.
void GOVChange::VisitImageResource(GOImageResource* object) { ChangeAny(object, [&] { return ChangeImageResource(object); }, [&] { LogImageResource(object); }); }
void GOVChange::VisitFormResource(GOFormResource* object) { ChangeAny(object, [&] { return ChangeFormResource(object); }, [&] { LogFormResource(object); }); }
void GOVChange::VisitXObjectResource(GOXObjectResource* object) { ChangeAny(object, [&] { return ChangeXObjectResource(object); }, [&] { LogXObjectResource(object); }); }
void GOVChange::VisitShadingResource(GOShadingResource* object) { ChangeAny(object, [&] { return ChangeShadingResource(object); }, [&] { LogShadingResource(object); }); }
void GOVChange::VisitPropertiesResource(GOPropertiesResource* object) { ChangeAny(object, [&] { return ChangePropertiesResource(object); }, [&] { LogPropertiesResource(object); }); }
void GOVChange::BeginType3FontResource(GOType3FontResource* object) { ChangeAny(object, [&] { return ChangeBeginType3FontResource(object); }, [&] { LogType3FontResource(object); }); }
void GOVChange::VisitType1FontResource(GOType1FontResource* object) { ChangeAny(object, [&] { return ChangeType1FontResource(object); }, [&] { LogType1FontResource(object); }); }
void GOVChange::VisitType0FontResource(GOType0FontResource* object) { ChangeAny(object, [&] { return ChangeType0FontResource(object); }, [&] { LogType0FontResource(object); }); }
void GOVChange::VisitTrueTypeFontResource(GOTrueTypeFontResource* object) { ChangeAny(object, [&] { return ChangeTrueTypeFontResource(object); }, [&] { LogTrueTypeFontResource(object); }); }
void GOVChange::VisitMMFontResource(GOMMFontResource* object) { ChangeAny(object, [&] { return ChangeMMFontResource(object); }, [&] { LogMMFontResource(object); }); }
void GOVChange::VisitFontResource(GOFontResource* object) { ChangeAny(object, [&] { return ChangeFontResource(object); }, [&] { LogFontResource(object); }); }
void GOVChange::VisitExtGStateResource(GOExtGStateResource* object) { ChangeAny(object, [&] { return ChangeExtGStateResource(object); }, [&] { LogExtGStateResource(object); }); }
void GOVChange::VisitColorSpaceResource(GOColorSpaceResource* object) { ChangeAny(object, [&] { return ChangeColorSpaceResource(object); }, [&] { LogColorSpaceResource(object); }); }
void GOVChange::VisitResource(GOResource* object) { ChangeAny(object, [&] { return ChangeResource(object); }, [&] { LogResource(object); }); }
void GOVChange::BeginType3GlyphContent(GOType3GlyphContent* object) { ChangeSelected(object, [&] { return ChangeBeginType3GlyphContent(object); }, [&] { LogType3GlyphContent(object); }); }
// The shading painted on the page is boxed and needs to be selected; the shading resource above is
// neither measured nor tested for selection. The two have separate hooks as well.
void GOVChange::VisitShading(GOShading* object) { ChangeBoxed(object, [&] { return ChangeShading(object); }, [&] { LogShading(object); }); }
void GOVChange::VisitEndCompatibility(GOEndCompatibility* object) { ChangeSelected(object, [&] { return ChangeEndCompatibility(object); }, [&] { LogEndCompatibility(object); }); }
void GOVChange::VisitBeginCompatibility(GOBeginCompatibility* object) { ChangeSelected(object, [&] { return ChangeBeginCompatibility(object); }, [&] { LogBeginCompatibility(object); }); }
// The content of a marked container and the container itself, next line, are separate objects with
// separate hooks. The content is reported with the general LogContent.
void GOVChange::BeginMarkedContainerContent(GOMarkedContainerContent* object) { ChangeSelected(object, [&] { return ChangeBeginMarkedContainerContent(object); }, [&] { LogContent(object); }); }
void GOVChange::BeginMarkedContainer(GOMarkedContainer* object) { ChangeSelected(object, [&] { return ChangeBeginMarkedContainer(object); }, [&] { LogMarkedContainer(object); }); }
void GOVChange::VisitMark(GOMark* object) { ChangeSelected(object, [&] { return ChangeMark(object); }, [&] { LogMark(object); }); }
void GOVChange::VisitInlinePS(GOInlinePS* object) { ChangeSelected(object, [&] { return ChangeInlinePS(object); }, [&] { LogInlinePS(object); }); }
void GOVChange::VisitInlineImage(GOInlineImage* object) { ChangeBoxed(object, [&] { return ChangeInlineImage(object); }, [&] { LogInlineImage(object); }); }
void GOVChange::VisitImage(GOImage* object) { ChangeBoxed(object, [&] { return ChangeImage(object); }, [&] { LogImage(object); }); }
void GOVChange::VisitText(GOText* object) { ChangeBoxed(object, [&] { return ChangeText(object); }, [&] { LogText(object); }); }
// A subpath is measured like an element here, although its default hook goes to
// ChangeContentObject and not to ChangeElement.
void GOVChange::VisitSubPath(GOSubPath* object) { ChangeBoxed(object, [&] { return ChangeSubPath(object); }, [&] { LogSubPath(object); }); }
void GOVChange::VisitPSXObject(GOPSXObject* object) { ChangeBoxed(object, [&] { return ChangePSXObject(object); }, [&] { LogPSXObject(object); }); }
void GOVChange::VisitPath(GOPath* object) { ChangeBoxed(object, [&] { return ChangePath(object); }, [&] { LogPath(object); }); }
void GOVChange::BeginPageContent(GOPageContent* object) { ChangeSelected(object, [&] { return ChangeBeginPageContent(object); }, [&] { LogPageContent(object); }); }
// A change to a page itself is logged as a plain change. No box is measured for it, unlike the
// additions made through a page in GOVAdd.
void GOVChange::BeginPage(GOPage* object) { ChangeSelected(object, [&] { return ChangeBeginPage(object); }, [&] { LogPage(object); }); }
void GOVChange::VisitDocument(GODocument* object) { ChangeSelected(object, [&] { return ChangeDocument(object); }, [&] { LogDocument(object); }); }
void GOVChange::VisitObject(GOObject* object) { ChangeSelected(object, [&] { return ChangeObject(object); }, [&] { LogObject(object); }); }
void GOVChange::BeginFormContent(GOFormContent* object) { ChangeSelected(object, [&] { return ChangeBeginFormContent(object); }, [&] { LogFormContent(object); }); }
void GOVChange::BeginForm(GOForm* object) { ChangeBoxed(object, [&] { return ChangeBeginForm(object); }, [&] { LogForm(object); }); }
void GOVChange::VisitXObject(GOXObject* object) { ChangeBoxed(object, [&] { return ChangeXObject(object); }, [&] { LogXObject(object); }); }
void GOVChange::VisitElement(GOElement* object) { ChangeBoxed(object, [&] { return ChangeElement(object); }, [&] { LogElement(object); }); }
// Empty on purpose of the hook chain: the text base is served from within the hooks of GOText and
// GOClipText, which call ChangeTextBase, so running it here as well would apply a change twice if
// both visits reached the same object.
void GOVChange::VisitTextBase(GOTextBase*) {}
// As with the text base, ChangePathBase is reached from the default hooks of GOPath and
// GOClipPath.
void GOVChange::VisitPathBase(GOPathBase*) {}
void GOVChange::VisitContentObject(GOContentObject* object) { ChangeSelected(object, [&] { return ChangeContentObject(object); }, [&] { LogContentObject(object); }); }
void GOVChange::BeginContent(GOContent* object) { ChangeSelected(object, [&] { return ChangeBeginContent(object); }, [&] { LogContent(object); }); }
// Clip texts and clip paths have a box measured, while the general clipping object and the
// clipping groups below log plain changes.
void GOVChange::VisitClipText(GOClipText* object) { ChangeBoxed(object, [&] { return ChangeClipText(object); }, [&] { LogClipText(object); }); }
void GOVChange::VisitClipPath(GOClipPath* object) { ChangeBoxed(object, [&] { return ChangeClipPath(object); }, [&] { LogClipPath(object); }); }
void GOVChange::VisitClippingObject(GOClippingObject* object) { ChangeSelected(object, [&] { return ChangeClippingObject(object); }, [&] { LogClippingObject(object); }); }
void GOVChange::BeginMarkedClipSequence(GOMarkedClipSequence* object) { ChangeSelected(object, [&] { return ChangeBeginMarkedClipSequence(object); }, [&] { LogMarkedClipSequence(object); }); }
void GOVChange::BeginTextClippingGroup(GOTextClippingGroup* object) { ChangeSelected(object, [&] { return ChangeBeginTextClippingGroup(object); }, [&] { LogTextClippingGroup(object); }); }
void GOVChange::BeginClippingGroup(GOClippingGroup* object) { ChangeSelected(object, [&] { return ChangeBeginClippingGroup(object); }, [&] { LogClippingGroup(object); }); }
void GOVChange::EndTilingPatternContent(GOTilingPatternContent* object) { ChangeSelected(object, [&] { return ChangeEndTilingPatternContent(object); }, [&] { LogTilingPatternContent(object); }); }
void GOVChange::EndFormResource(GOFormResource* object) { ChangeAny(object, [&] { return ChangeFormResource(object); }, [&] { LogFormResource(object); }); }
void GOVChange::EndType3FontResource(GOType3FontResource* object) { ChangeAny(object, [&] { return ChangeEndType3FontResource(object); }, [&] { LogType3FontResource(object); }); }
void GOVChange::EndType3GlyphContent(GOType3GlyphContent* object) { ChangeSelected(object, [&] { return ChangeEndType3GlyphContent(object); }, [&] { LogType3GlyphContent(object); }); }
void GOVChange::EndMarkedContainerContent(GOMarkedContainerContent* object) { ChangeSelected(object, [&] { return ChangeEndMarkedContainerContent(object); }, [&] { LogContent(object); }); }
void GOVChange::EndMarkedContainer(GOMarkedContainer* object) { ChangeSelected(object, [&] { return ChangeEndMarkedContainer(object); }, [&] { LogMarkedContainer(object); }); }
void GOVChange::EndPageContent(GOPageContent* object) { ChangeSelected(object, [&] { return ChangeEndPageContent(object); }, [&] { LogPageContent(object); }); }
void GOVChange::EndPage(GOPage* object) { ChangeSelected(object, [&] { return ChangeEndPage(object); }, [&] { LogPage(object); }); }
void GOVChange::EndDocument(GODocument* object) { ChangeSelected(object, [&] { return ChangeEndDocument(object); }, [&] { LogDocument(object); }); }
void GOVChange::EndFormContent(GOFormContent* object) { ChangeSelected(object, [&] { return ChangeEndFormContent(object); }, [&] { LogFormContent(object); }); }
// The box is measured anew around the end hook. Its first box is thus the form as it stands when
// the end is reached, including what was changed since BeginForm, and a form changed at both ends
// logs two pairs.
void GOVChange::EndForm(GOForm* object) { ChangeBoxed(object, [&] { return ChangeEndForm(object); }, [&] { LogForm(object); }); }
void GOVChange::EndContent(GOContent* object) { ChangeSelected(object, [&] { return ChangeEndContent(object); }, [&] { LogContent(object); }); }
void GOVChange::EndMarkedClipSequence(GOMarkedClipSequence* object) { ChangeSelected(object, [&] { return ChangeEndMarkedClipSequence(object); }, [&] { LogMarkedClipSequence(object); }); }
void GOVChange::EndTextClippingGroup(GOTextClippingGroup* object) { ChangeSelected(object, [&] { return ChangeEndTextClippingGroup(object); }, [&] { LogTextClippingGroup(object); }); }
void GOVChange::EndClippingGroup(GOClippingGroup* object) { ChangeSelected(object, [&] { return ChangeEndClippingGroup(object); }, [&] { LogClippingGroup(object); }); }

// Marked container contents and soft mask contents are added to the types of the strategy. The
// handler is tied to this visitor, so it takes the address of the object under construction.
GOVDefaultChange::GOVDefaultChange() : fHandler(this) {
    fStrategy.AddTypes(GOTypeSet(GOMarkedContainerContent::kKind));
    fStrategy.AddTypes(GOTypeSet(GOSoftMaskContent::kKind));
}

// The handler is built on the copy, as a copied one would belong to the other visitor. The two
// types of the default constructor are not added again, so the copied strategy has to carry them,
// along with those of WalkPatternCells if it was called.
GOVDefaultChange::GOVDefaultChange(const GOVDefaultChange& other)
    : GOVChange(other), fStrategy(other.fStrategy), fHandler(this) {}

GOVDefaultChange::~GOVDefaultChange() = default;

// Gives an answer in the form the hooks use, so a hook can return it as its own. The 3 sets both
// bits: the frame reports the object and logs a change. If the strategy has nothing replaced, 0
// leaves no trace and no hit is logged.
int32_t GOVDefaultChange::ReportReplacedResources() {
    if (!GetWalkStrategy()->TakeReplaced()) return 0;
    LogHit();
    return 3;
}

// Adds both types together, because in PDF a tiling pattern is painted through a Pattern color
// space, and the cell is the content of that pattern. Nothing here takes the types out again, so
// the choice stays with this visitor.
void GOVDefaultChange::WalkPatternCells() {
    fStrategy.AddTypes(GOTypeSet(GOTilingColorSpace::kKind));
    fStrategy.AddTypes(GOTypeSet(GOTilingPatternContent::kKind));
}

// The setting lives in the handler of this object. A copy starts with a new handler and so does
// not take the setting over; it has to be made again on the copy.
void GOVDefaultChange::SetExceptionHandlerEnabled(bool enabled) { fHandler.SetEnabled(enabled); }

// From here on the default hooks only forward. The calls are virtual, so an override at any level
// catches the kinds below it that have no override of their own.
int32_t GOVDefaultChange::ChangeAnnotation(GOAnnotation* object) { return ChangeObject(object); }
int32_t GOVDefaultChange::ChangeBeginTilingPatternContent(GOTilingPatternContent* object) { return ChangeBeginContent(object); }
// An image resource climbs through ChangeXObjectResource and ChangeResource to ChangeObject, which
// answers 0. An override of ChangeXObjectResource therefore receives image and form resources
// alike.
int32_t GOVDefaultChange::ChangeImageResource(GOImageResource* object) { return ChangeXObjectResource(object); }
int32_t GOVDefaultChange::ChangeFormResource(GOFormResource* object) { return ChangeXObjectResource(object); }
int32_t GOVDefaultChange::ChangeXObjectResource(GOXObjectResource* object) { return ChangeResource(object); }
int32_t GOVDefaultChange::ChangeShadingResource(GOShadingResource* object) { return ChangeResource(object); }
int32_t GOVDefaultChange::ChangePropertiesResource(GOPropertiesResource* object) { return ChangeResource(object); }
// The Type 3 font joins the other fonts at its begin, so an override of ChangeFontResource covers
// it without a hook of its own.
int32_t GOVDefaultChange::ChangeBeginType3FontResource(GOType3FontResource* object) { return ChangeFontResource(object); }
int32_t GOVDefaultChange::ChangeType1FontResource(GOType1FontResource* object) { return ChangeFontResource(object); }
int32_t GOVDefaultChange::ChangeType0FontResource(GOType0FontResource* object) { return ChangeFontResource(object); }
int32_t GOVDefaultChange::ChangeTrueTypeFontResource(GOTrueTypeFontResource* object) { return ChangeFontResource(object); }
int32_t GOVDefaultChange::ChangeMMFontResource(GOMMFontResource* object) { return ChangeFontResource(object); }
int32_t GOVDefaultChange::ChangeFontResource(GOFontResource* object) { return ChangeResource(object); }
int32_t GOVDefaultChange::ChangeExtGStateResource(GOExtGStateResource* object) { return ChangeResource(object); }
int32_t GOVDefaultChange::ChangeColorSpaceResource(GOColorSpaceResource* object) { return ChangeResource(object); }
// Resources end in ChangeObject as well. Since their visits do not test the selection, an override
// of ChangeObject is also called with unselected resources and must not assume a selected object.
int32_t GOVDefaultChange::ChangeResource(GOResource* object) { return ChangeObject(object); }
int32_t GOVDefaultChange::ChangeBeginType3GlyphContent(GOType3GlyphContent* object) { return ChangeBeginContent(object); }
int32_t GOVDefaultChange::ChangeShading(GOShading* object) { return ChangeElement(object); }
int32_t GOVDefaultChange::ChangeEndCompatibility(GOEndCompatibility* object) { return ChangeContentObject(object); }
int32_t GOVDefaultChange::ChangeBeginCompatibility(GOBeginCompatibility* object) { return ChangeContentObject(object); }
int32_t GOVDefaultChange::ChangeBeginMarkedContainerContent(GOMarkedContainerContent* object) { return ChangeBeginContent(object); }
int32_t GOVDefaultChange::ChangeBeginMarkedContainer(GOMarkedContainer* object) { return ChangeContentObject(object); }
int32_t GOVDefaultChange::ChangeMark(GOMark* object) { return ChangeContentObject(object); }
// Answers 0 instead of climbing further, because the other half of each caller already goes up to
// ChangeObject, which is thus called once per image.
int32_t GOVDefaultChange::ChangeImageInterface(GOImageInterface*) { return 0; }
int32_t GOVDefaultChange::ChangeInlinePS(GOInlinePS* object) { return ChangeContentObject(object); }
// The bitwise | joins the two answers and, unlike ||, runs both hooks even if the first has
// changed something. With 2 from the interface and 1 from the element the result is 3: a report
// and a logged change. C++ leaves open which operand runs first, so overrides must not depend on
// the order.
int32_t GOVDefaultChange::ChangeInlineImage(GOInlineImage* object) { return ChangeImageInterface(static_cast<GOImageInterface*>(object)) | ChangeElement(object); }
int32_t GOVDefaultChange::ChangeImage(GOImage* object) { return ChangeXObject(object) | ChangeImageInterface(static_cast<GOImageInterface*>(object)); }
int32_t GOVDefaultChange::ChangeText(GOText* object) { return ChangeTextBase(static_cast<GOTextBase*>(object)) | ChangeElement(object); }
// Skips ChangeElement and ChangePathBase, so overrides of those two see whole paths but not single
// subpaths.
int32_t GOVDefaultChange::ChangeSubPath(GOSubPath* object) { return ChangeContentObject(object); }
int32_t GOVDefaultChange::ChangePSXObject(GOPSXObject* object) { return ChangeXObject(object); }
int32_t GOVDefaultChange::ChangePath(GOPath* object) { return ChangePathBase(static_cast<GOPathBase*>(object)) | ChangeElement(object); }
int32_t GOVDefaultChange::ChangeBeginPageContent(GOPageContent* object) { return ChangeBeginContent(object); }
// A page goes straight to ChangeObject. An override of ChangeBeginContent is called for the page
// contents, not for the page.
int32_t GOVDefaultChange::ChangeBeginPage(GOPage* object) { return ChangeObject(object); }
int32_t GOVDefaultChange::ChangeDocument(GODocument* object) { return ChangeObject(object); }
// The end of the forwarding chains. The 0 means neither a report nor a logged change, so an action
// without overrides passes over the document without a trace.
int32_t GOVDefaultChange::ChangeObject(GOObject*) { return 0; }
int32_t GOVDefaultChange::ChangeBeginFormContent(GOFormContent* object) { return ChangeBeginContent(object); }
int32_t GOVDefaultChange::ChangeBeginForm(GOForm* object) { return ChangeXObject(object); }
int32_t GOVDefaultChange::ChangeXObject(GOXObject* object) { return ChangeElement(object); }
// Texts, paths, shadings, inline images and XObjects, forms among them, meet here, which makes
// this the hook to override for a change that applies to painted elements in general.
int32_t GOVDefaultChange::ChangeElement(GOElement* object) { return ChangeContentObject(object); }
int32_t GOVDefaultChange::ChangeTextBase(GOTextBase*) { return 0; }
int32_t GOVDefaultChange::ChangePathBase(GOPathBase*) { return 0; }
int32_t GOVDefaultChange::ChangeContentObject(GOContentObject* object) { return ChangeObject(object); }
int32_t GOVDefaultChange::ChangeBeginContent(GOContent* object) { return ChangeObject(object); }
// Shares ChangeTextBase with painted text but then climbs through the clipping object, not the
// element. An override of ChangeTextBase thus affects clip text too, while one of ChangeElement
// leaves it alone.
int32_t GOVDefaultChange::ChangeClipText(GOClipText* object) { return ChangeTextBase(static_cast<GOTextBase*>(object)) | ChangeClippingObject(object); }
int32_t GOVDefaultChange::ChangeClipPath(GOClipPath* object) { return ChangePathBase(static_cast<GOPathBase*>(object)) | ChangeClippingObject(object); }
int32_t GOVDefaultChange::ChangeClippingObject(GOClippingObject* object) { return ChangeContentObject(object); }
// Marked clip sequences and text clipping groups both count as clipping groups at their begin, and
// from there as clipping objects.
int32_t GOVDefaultChange::ChangeBeginMarkedClipSequence(GOMarkedClipSequence* object) { return ChangeBeginClippingGroup(object); }
int32_t GOVDefaultChange::ChangeBeginTextClippingGroup(GOTextClippingGroup* object) { return ChangeBeginClippingGroup(object); }
int32_t GOVDefaultChange::ChangeBeginClippingGroup(GOClippingGroup* object) { return ChangeClippingObject(object); }
int32_t GOVDefaultChange::ChangeEndTilingPatternContent(GOTilingPatternContent* object) { return ChangeEndContent(object); }
int32_t GOVDefaultChange::ChangeEndFormResource(GOFormResource*) { return 0; }
// Does not go on to ChangeFontResource, so an override of that hook runs once for a Type 3 font,
// at its begin.
int32_t GOVDefaultChange::ChangeEndType3FontResource(GOType3FontResource*) { return 0; }
int32_t GOVDefaultChange::ChangeEndType3GlyphContent(GOType3GlyphContent* object) { return ChangeEndContent(object); }
int32_t GOVDefaultChange::ChangeEndMarkedContainerContent(GOMarkedContainerContent* object) { return ChangeEndContent(object); }
int32_t GOVDefaultChange::ChangeEndMarkedContainer(GOMarkedContainer*) { return 0; }
int32_t GOVDefaultChange::ChangeEndPageContent(GOPageContent* object) { return ChangeEndContent(object); }
int32_t GOVDefaultChange::ChangeEndPage(GOPage*) { return 0; }
int32_t GOVDefaultChange::ChangeEndDocument(GODocument*) { return 0; }
int32_t GOVDefaultChange::ChangeEndFormContent(GOFormContent* object) { return ChangeEndContent(object); }
int32_t GOVDefaultChange::ChangeEndForm(GOForm*) { return 0; }
// Stops here without calling ChangeObject. An override of ChangeObject is therefore reached for a
// content at its begin only; work that must wait until the children have been visited belongs in
// an override of this hook.
int32_t GOVDefaultChange::ChangeEndContent(GOContent*) { return 0; }
int32_t GOVDefaultChange::ChangeEndMarkedClipSequence(GOMarkedClipSequence* object) { return ChangeEndClippingGroup(object); }
int32_t GOVDefaultChange::ChangeEndTextClippingGroup(GOTextClippingGroup* object) { return ChangeEndClippingGroup(object); }
// The shared end for clipping groups, marked clip sequences and text clipping groups. Like the end
// of contents it does not climb to ChangeObject, so a general override is not applied a second
// time.
int32_t GOVDefaultChange::ChangeEndClippingGroup(GOClippingGroup*) { return 0; }
