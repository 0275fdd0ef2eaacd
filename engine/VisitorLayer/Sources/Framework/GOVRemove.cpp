/*
 * Removes selected objects from a document as a visitor walks it. The Visit and End methods give
 * RemoveSelected the object, a Remove hook and a Log call; it logs, runs the hook, and reports a
 * change when the hook answers 1. The second class supplies default hooks that hand an object on
 * to the hook of a more general kind and finally answer 0, so a subclass overrides the hook at the
 * level it needs. That class also makes the object ids for removed content, from a box and a
 * serial number.
 */
#include "GOVRemove.h"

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
#include "GInstanceNumber.h"
#include "GOContext.h"
#include "GOTypeSet.h"
#include "GOVChangeLogger.h"
#include "GrObjectID.h"
#include "GrRemovedContentObjectID.h"
#include "GrReportDatabase.h"

GOVRemove::~GOVRemove() = default;

// Starts from a default rectangle, so nothing of the caller's old value survives. A sub path is
// asked for its own bounding box, while other objects go through ObjectBox. RemoveSelected and
// MakeObjectID both measure here, so the logged box and the box in an id follow the same rule.
void GOVRemove::RemovedBox(GOObject* object, GRectBase<double>& out) {
    out = GRectBase<double>();
    if (GOSubPath* subPath = dynamic_cast<GOSubPath*>(object))
        subPath->GetBoundingBox(out);
    else
        ObjectBox(object, out);
}

// Takes one visited object through the whole removal: filter, measure, log, remove, report. A null
// or unselected object is left alone without a log entry. Both callables run at most once and
// before the return, so the references their lambdas capture stay valid. With boxed true the
// change is reported together with the box the object had, otherwise as a plain change.
template <class Hook, class Log>
void GOVRemove::RemoveSelected(GOObject* object, bool boxed, Hook hook, Log log) {
    if (!object || !object->IsSelected()) return;
    GRectBase<double> box;
    // Measured now because the object may be gone after the hook; the steps below work from this
    // copy.
    if (boxed) RemovedBox(object, box);
    // The log call is given the object, so it too has to come before the hook. It is made whether
    // or not the hook then removes anything.
    if (GetLevel() != 1 && GrReportDatabase::GetCurrent()) log();
    // The hook may delete the object: it is not touched afterwards.
    if (hook() != 1) return;
    // Reached only when the hook answered exactly 1. An override that removes something but
    // answers 2 would leave the change unreported.
    if (!boxed) {
        GetChangeLogger()->LogChange(this);
        return;
    }
    // Converted once, so the box logger and the change logger receive the same rectangle.
    GOContext::TransformRect(box, 0, false);
    // The removed object leaves no box behind, so the second rectangle given to both loggers is a
    // default one.
    const GRectBase<double> empty;
    // The box logger can be null, since GOVLayerStop sets it so; the change logger is still told
    // below.
    if (GOVBBoxLogger* boxes = GetBBoxLogger()) boxes->LogBoxes(box, empty);
    GetChangeLogger()->LogBoxChange(this, box, empty);
}

// The family takes no part in an unknown operator: it goes on to the content-object visit, as in
// every visitor.
void GOVRemove::VisitUnknownObject(GOUnknownObject* object) { GOVisitorBase::VisitUnknownObject(object); }
// Like the visits below, this one does not call the visit of a more general kind, so one visit
// leads to one pass through RemoveSelected. The step to more general kinds is taken by the Remove
// hooks instead.
void GOVRemove::VisitAnnotation(GOAnnotation* object) {
    RemoveSelected(object, false, [&] { return RemoveAnnotation(object); }, [&] { LogAnnotation(object); });
}
// Containers do nothing at Begin and are handled at End. Removing one here could delete the
// content that the walk is about to go through.
void GOVRemove::BeginTilingPatternContent(GOTilingPatternContent*) {}
void GOVRemove::VisitImageResource(GOImageResource* object) {
    RemoveSelected(object, false, [&] { return RemoveImageResource(object); }, [&] { LogImageResource(object); });
}
// A form resource counts as a container although its opening call is a Visit: its removal waits
// for EndFormResource.
void GOVRemove::VisitFormResource(GOFormResource*) {}
void GOVRemove::VisitXObjectResource(GOXObjectResource* object) {
    RemoveSelected(object, false, [&] { return RemoveXObjectResource(object); }, [&] { LogXObjectResource(object); });
}
void GOVRemove::VisitShadingResource(GOShadingResource* object) {
    RemoveSelected(object, false, [&] { return RemoveShadingResource(object); }, [&] { LogShadingResource(object); });
}
void GOVRemove::VisitPropertiesResource(GOPropertiesResource* object) {
    RemoveSelected(object, false, [&] { return RemovePropertiesResource(object); }, [&] { LogPropertiesResource(object); });
}
// Type 3 glyphs are content with Begin and End calls of their own, so this font waits for its End
// call, while the other font kinds are handled at their visit.
void GOVRemove::BeginType3FontResource(GOType3FontResource*) {}
void GOVRemove::VisitType1FontResource(GOType1FontResource* object) {
    RemoveSelected(object, false, [&] { return RemoveType1FontResource(object); }, [&] { LogType1FontResource(object); });
}
void GOVRemove::VisitType0FontResource(GOType0FontResource* object) {
    RemoveSelected(object, false, [&] { return RemoveType0FontResource(object); }, [&] { LogType0FontResource(object); });
}
void GOVRemove::VisitTrueTypeFontResource(GOTrueTypeFontResource* object) {
    RemoveSelected(object, false, [&] { return RemoveTrueTypeFontResource(object); }, [&] { LogTrueTypeFontResource(object); });
}
void GOVRemove::VisitMMFontResource(GOMMFontResource* object) {
    RemoveSelected(object, false, [&] { return RemoveMMFontResource(object); }, [&] { LogMMFontResource(object); });
}
void GOVRemove::VisitFontResource(GOFontResource* object) {
    RemoveSelected(object, false, [&] { return RemoveFontResource(object); }, [&] { LogFontResource(object); });
}
void GOVRemove::VisitExtGStateResource(GOExtGStateResource* object) {
    RemoveSelected(object, false, [&] { return RemoveExtGStateResource(object); }, [&] { LogExtGStateResource(object); });
}
void GOVRemove::VisitColorSpaceResource(GOColorSpaceResource* object) {
    RemoveSelected(object, false, [&] { return RemoveColorSpaceResource(object); }, [&] { LogColorSpaceResource(object); });
}
void GOVRemove::VisitResource(GOResource* object) {
    RemoveSelected(object, false, [&] { return RemoveResource(object); }, [&] { LogResource(object); });
}
void GOVRemove::BeginType3GlyphContent(GOType3GlyphContent*) {}
// Shadings, images, text and paths cover an area, so they pass true and the loggers learn which
// area was vacated. Marks and compatibility operators paint nothing and pass false.
void GOVRemove::VisitShading(GOShading* object) {
    RemoveSelected(object, true, [&] { return RemoveShading(object); }, [&] { LogShading(object); });
}
void GOVRemove::VisitEndCompatibility(GOEndCompatibility* object) {
    RemoveSelected(object, false, [&] { return RemoveEndCompatibility(object); }, [&] { LogEndCompatibility(object); });
}
void GOVRemove::VisitBeginCompatibility(GOBeginCompatibility* object) {
    RemoveSelected(object, false, [&] { return RemoveBeginCompatibility(object); }, [&] { LogBeginCompatibility(object); });
}
void GOVRemove::BeginMarkedContainerContent(GOMarkedContainerContent*) {}
void GOVRemove::BeginMarkedContainer(GOMarkedContainer*) {}
void GOVRemove::VisitMark(GOMark* object) {
    RemoveSelected(object, false, [&] { return RemoveMark(object); }, [&] { LogMark(object); });
}
void GOVRemove::VisitInlinePS(GOInlinePS* object) {
    RemoveSelected(object, false, [&] { return RemoveInlinePS(object); }, [&] { LogInlinePS(object); });
}
void GOVRemove::VisitInlineImage(GOInlineImage* object) {
    RemoveSelected(object, true, [&] { return RemoveInlineImage(object); }, [&] { LogInlineImage(object); });
}
void GOVRemove::VisitImage(GOImage* object) {
    RemoveSelected(object, true, [&] { return RemoveImage(object); }, [&] { LogImage(object); });
}
void GOVRemove::VisitText(GOText* object) {
    RemoveSelected(object, true, [&] { return RemoveText(object); }, [&] { LogText(object); });
}
// A sub path can be removed without the rest of its path; its box comes from the GOSubPath branch
// of RemovedBox.
void GOVRemove::VisitSubPath(GOSubPath* object) {
    RemoveSelected(object, true, [&] { return RemoveSubPath(object); }, [&] { LogSubPath(object); });
}
void GOVRemove::VisitPSXObject(GOPSXObject* object) {
    RemoveSelected(object, true, [&] { return RemovePSXObject(object); }, [&] { LogPSXObject(object); });
}
void GOVRemove::VisitPath(GOPath* object) {
    RemoveSelected(object, true, [&] { return RemovePath(object); }, [&] { LogPath(object); });
}
void GOVRemove::BeginPageContent(GOPageContent*) {}
void GOVRemove::BeginPage(GOPage*) {}
// This and EndDocument are both empty, so even a selected document gets no log entry and no hook
// call here.
void GOVRemove::VisitDocument(GODocument*) {}
void GOVRemove::VisitObject(GOObject* object) {
    RemoveSelected(object, false, [&] { return RemoveObject(object); }, [&] { LogObject(object); });
}
void GOVRemove::BeginFormContent(GOFormContent*) {}
void GOVRemove::BeginForm(GOForm*) {}
void GOVRemove::VisitXObject(GOXObject* object) {
    RemoveSelected(object, true, [&] { return RemoveXObject(object); }, [&] { LogXObject(object); });
}
void GOVRemove::VisitElement(GOElement* object) {
    RemoveSelected(object, true, [&] { return RemoveElement(object); }, [&] { LogElement(object); });
}
// Nothing happens for the two base kinds; the visits of text, paths, clip text and clip paths do
// the work.
void GOVRemove::VisitTextBase(GOTextBase*) {}
void GOVRemove::VisitPathBase(GOPathBase*) {}
// Unknown operators arrive here as well, so a selected one reaches RemoveContentObject and is
// reported without a box.
void GOVRemove::VisitContentObject(GOContentObject* object) {
    RemoveSelected(object, false, [&] { return RemoveContentObject(object); }, [&] { LogContentObject(object); });
}
void GOVRemove::BeginContent(GOContent*) {}
void GOVRemove::VisitClipText(GOClipText* object) {
    RemoveSelected(object, true, [&] { return RemoveClipText(object); }, [&] { LogClipText(object); });
}
void GOVRemove::VisitClipPath(GOClipPath* object) {
    RemoveSelected(object, true, [&] { return RemoveClipPath(object); }, [&] { LogClipPath(object); });
}
void GOVRemove::VisitClippingObject(GOClippingObject* object) {
    RemoveSelected(object, false, [&] { return RemoveClippingObject(object); }, [&] { LogClippingObject(object); });
}
void GOVRemove::BeginMarkedClipSequence(GOMarkedClipSequence*) {}
void GOVRemove::BeginTextClippingGroup(GOTextClippingGroup*) {}
void GOVRemove::BeginClippingGroup(GOClippingGroup*) {}
// The End calls, except EndDocument, do what the Begin calls put off. The selection is read at
// this moment, so a container whose selection changed while its content was visited is judged by
// the latest state.
void GOVRemove::EndTilingPatternContent(GOTilingPatternContent* object) {
    RemoveSelected(object, false, [&] { return RemoveTilingPatternContent(object); }, [&] { LogTilingPatternContent(object); });
}
void GOVRemove::EndFormResource(GOFormResource* object) {
    RemoveSelected(object, false, [&] { return RemoveFormResource(object); }, [&] { LogFormResource(object); });
}
void GOVRemove::EndType3FontResource(GOType3FontResource* object) {
    RemoveSelected(object, false, [&] { return RemoveType3FontResource(object); }, [&] { LogType3FontResource(object); });
}
void GOVRemove::EndType3GlyphContent(GOType3GlyphContent* object) {
    RemoveSelected(object, false, [&] { return RemoveType3GlyphContent(object); }, [&] { LogType3GlyphContent(object); });
}
void GOVRemove::EndMarkedContainerContent(GOMarkedContainerContent* object) {
    RemoveSelected(object, false, [&] { return RemoveMarkedContainerContent(object); }, [&] { LogContent(object); });
}
void GOVRemove::EndMarkedContainer(GOMarkedContainer* object) {
    RemoveSelected(object, false, [&] { return RemoveMarkedContainer(object); }, [&] { LogMarkedContainer(object); });
}
void GOVRemove::EndPageContent(GOPageContent* object) {
    RemoveSelected(object, false, [&] { return RemovePageContent(object); }, [&] { LogPageContent(object); });
}
void GOVRemove::EndPage(GOPage* object) {
    RemoveSelected(object, false, [&] { return RemovePage(object); }, [&] { LogPage(object); });
}
void GOVRemove::EndDocument(GODocument*) {}
void GOVRemove::EndFormContent(GOFormContent* object) {
    RemoveSelected(object, false, [&] { return RemoveFormContent(object); }, [&] { LogFormContent(object); });
}
// The one container reported with a box. The box is measured here, after the form's content was
// visited, and not at BeginForm.
void GOVRemove::EndForm(GOForm* object) {
    RemoveSelected(object, true, [&] { return RemoveForm(object); }, [&] { LogForm(object); });
}
void GOVRemove::EndContent(GOContent* object) {
    RemoveSelected(object, false, [&] { return RemoveContent(object); }, [&] { LogContent(object); });
}
void GOVRemove::EndMarkedClipSequence(GOMarkedClipSequence* object) {
    RemoveSelected(object, false, [&] { return RemoveMarkedClipSequence(object); }, [&] { LogMarkedClipSequence(object); });
}
void GOVRemove::EndTextClippingGroup(GOTextClippingGroup* object) {
    RemoveSelected(object, false, [&] { return RemoveTextClippingGroup(object); }, [&] { LogTextClippingGroup(object); });
}
void GOVRemove::EndClippingGroup(GOClippingGroup* object) {
    RemoveSelected(object, false, [&] { return RemoveClippingGroup(object); }, [&] { LogClippingGroup(object); });
}

GOVDefaultRemoveBase::GOVDefaultRemoveBase() : fHandler(this) {
    fStrategy.AddTypes(GOTypeSet(GOMarkedContainerContent::kKind));
}

// Written out because fHandler is constructed with this: a plain memberwise copy would take over
// the handler made for the other object. The strategy is copied with its types, so the marked
// container kind need not be added again. Serial and flag carry over, so the copy keeps using the
// same number until its own NextRemoval.
GOVDefaultRemoveBase::GOVDefaultRemoveBase(const GOVDefaultRemoveBase& other)
    : GOVRemove(other), fStrategy(other.fStrategy), fHandler(this), fSerial(other.fSerial),
      fHasRemoved(other.fHasRemoved) {}

GOVDefaultRemoveBase::~GOVDefaultRemoveBase() = default;

// Ids made after this call carry the new serial until the next call. The flag tells MakeObjectID
// whether fSerial was ever set, so no serial value has to be reserved for that.
void GOVDefaultRemoveBase::NextRemoval() {
    fHasRemoved = true;
    fSerial = GNextSerialNumber();
}

// Makes the id for whatever is current in the context. A current content object gives its
// converted box. Without one, an annotation on top of the stack leaves the work to the base class.
// With neither, the id is made from a default rectangle.
void GOVDefaultRemoveBase::MakeObjectID(GAutoPtr<GrObjectID>& out) {
    GRectBase<double> box;
    if (GOContentObject* current = GOContext::CurrentElement()) {
        RemovedBox(current, box);
        // The same conversion as in RemoveSelected, so a box in an id can be compared with a
        // logged one.
        GOContext::TransformRect(box, 0, false);
    } else if (!GOContext::AnnotationStack().IsEmpty() &&
               GOContext::AnnotationStack()[GOContext::AnnotationStack().Count() - 1]) {
        // The last stack entry decides: with three annotations that is index 2. If that entry is
        // null, control goes on to the default rectangle below.
        GOVRemove::MakeObjectID(out);
        return;
    }
    // Before the first NextRemoval there is no serial to give, so the id rests on the box alone.
    if (fHasRemoved)
        out = GAutoPtr<GrObjectID>(new GrRemovedContentObjectID(box, fSerial));
    else
        out = GAutoPtr<GrObjectID>(new GrRemovedContentObjectID(box));
}

// These defaults remove nothing themselves. A Type 1 font goes from RemoveType1FontResource to
// RemoveFontResource, RemoveResource and RemoveObject, which answers 0, so RemoveSelected reports
// no change. An override anywhere on that path catches the kinds that pass through it.
int32_t GOVDefaultRemoveBase::RemoveTilingPatternContent(GOTilingPatternContent* object) { return RemoveContent(object); }
int32_t GOVDefaultRemoveBase::RemoveImageResource(GOImageResource* object) { return RemoveXObjectResource(object); }
int32_t GOVDefaultRemoveBase::RemoveFormResource(GOFormResource* object) { return RemoveXObjectResource(object); }
int32_t GOVDefaultRemoveBase::RemoveXObjectResource(GOXObjectResource* object) { return RemoveResource(object); }
int32_t GOVDefaultRemoveBase::RemoveShadingResource(GOShadingResource* object) { return RemoveResource(object); }
int32_t GOVDefaultRemoveBase::RemovePropertiesResource(GOPropertiesResource* object) { return RemoveResource(object); }
int32_t GOVDefaultRemoveBase::RemoveType3FontResource(GOType3FontResource* object) { return RemoveFontResource(object); }
int32_t GOVDefaultRemoveBase::RemoveType1FontResource(GOType1FontResource* object) { return RemoveFontResource(object); }
int32_t GOVDefaultRemoveBase::RemoveType0FontResource(GOType0FontResource* object) { return RemoveFontResource(object); }
int32_t GOVDefaultRemoveBase::RemoveTrueTypeFontResource(GOTrueTypeFontResource* object) { return RemoveFontResource(object); }
int32_t GOVDefaultRemoveBase::RemoveMMFontResource(GOMMFontResource* object) { return RemoveFontResource(object); }
// The five specific font kinds meet here, so one override serves them all unless a more specific
// hook is overridden too.
int32_t GOVDefaultRemoveBase::RemoveFontResource(GOFontResource* object) { return RemoveResource(object); }
int32_t GOVDefaultRemoveBase::RemoveExtGStateResource(GOExtGStateResource* object) { return RemoveResource(object); }
int32_t GOVDefaultRemoveBase::RemoveColorSpaceResource(GOColorSpaceResource* object) { return RemoveResource(object); }
int32_t GOVDefaultRemoveBase::RemoveResource(GOResource* object) { return RemoveObject(object); }
int32_t GOVDefaultRemoveBase::RemoveType3GlyphContent(GOType3GlyphContent* object) { return RemoveContent(object); }
int32_t GOVDefaultRemoveBase::RemoveShading(GOShading* object) { return RemoveElement(object); }
int32_t GOVDefaultRemoveBase::RemoveEndCompatibility(GOEndCompatibility* object) { return RemoveContentObject(object); }
int32_t GOVDefaultRemoveBase::RemoveBeginCompatibility(GOBeginCompatibility* object) { return RemoveContentObject(object); }
int32_t GOVDefaultRemoveBase::RemoveMarkedContainerContent(GOMarkedContainerContent* object) { return RemoveContent(object); }
int32_t GOVDefaultRemoveBase::RemoveMarkedContainer(GOMarkedContainer* object) { return RemoveContentObject(object); }
int32_t GOVDefaultRemoveBase::RemoveMark(GOMark* object) { return RemoveContentObject(object); }
// Called for images and inline images beside their own chains, which join only at RemoveElement;
// one override here serves both without touching other elements.
int32_t GOVDefaultRemoveBase::RemoveImageBase(GOImageInterface*) { return 0; }
int32_t GOVDefaultRemoveBase::RemoveInlinePS(GOInlinePS* object) { return RemoveContentObject(object); }
// The bitwise or runs both hooks whatever either answers, where a logical or could skip the
// second. Answers 0 and 1 give 1, and 1 and 1 stay 1, so a removal by either is reported; 2 and 1
// would give 3, which RemoveSelected takes as no change. C++ does not fix which operand runs
// first, so overrides must not count on an order.
int32_t GOVDefaultRemoveBase::RemoveInlineImage(GOInlineImage* object) { return RemoveImageBase(static_cast<GOImageInterface*>(object)) | RemoveElement(object); }
int32_t GOVDefaultRemoveBase::RemoveImage(GOImage* object) { return RemoveXObject(object) | RemoveImageBase(static_cast<GOImageInterface*>(object)); }
int32_t GOVDefaultRemoveBase::RemoveText(GOText* object) { return RemoveElement(object); }
// Ends at once: a sub path is not passed on to RemovePath or RemoveContentObject, so overrides of
// those are not called for a single sub path.
int32_t GOVDefaultRemoveBase::RemoveSubPath(GOSubPath*) { return 0; }
int32_t GOVDefaultRemoveBase::RemovePSXObject(GOPSXObject* object) { return RemoveXObject(object); }
int32_t GOVDefaultRemoveBase::RemovePath(GOPath* object) { return RemoveElement(object); }
int32_t GOVDefaultRemoveBase::RemovePageContent(GOPageContent* object) { return RemoveContent(object); }
int32_t GOVDefaultRemoveBase::RemovePage(GOPage* object) { return RemoveObject(object); }
// The end of the chain for resources, contents and pages. Content objects, clipping objects, sub
// paths and annotations end in hooks of their own, so an override here does not see them.
int32_t GOVDefaultRemoveBase::RemoveObject(GOObject*) { return 0; }
int32_t GOVDefaultRemoveBase::RemoveFormContent(GOFormContent* object) { return RemoveContent(object); }
int32_t GOVDefaultRemoveBase::RemoveForm(GOForm* object) { return RemoveContentObject(object); }
int32_t GOVDefaultRemoveBase::RemoveXObject(GOXObject* object) { return RemoveElement(object); }
int32_t GOVDefaultRemoveBase::RemoveElement(GOElement* object) { return RemoveContentObject(object); }
// Elements, marks, marked containers, forms, inline PostScript and compatibility operators end
// here. The chain does not go on to RemoveObject.
int32_t GOVDefaultRemoveBase::RemoveContentObject(GOContentObject*) { return 0; }
int32_t GOVDefaultRemoveBase::RemoveContent(GOContent* object) { return RemoveObject(object); }
int32_t GOVDefaultRemoveBase::RemoveClipText(GOClipText* object) { return RemoveClippingObject(object); }
int32_t GOVDefaultRemoveBase::RemoveClipPath(GOClipPath* object) { return RemoveClippingObject(object); }
// Clip text and clip paths come straight here, clipping groups by way of RemoveClippingGroup.
// Overriding RemoveContentObject therefore leaves clipping alone.
int32_t GOVDefaultRemoveBase::RemoveClippingObject(GOClippingObject*) { return 0; }
int32_t GOVDefaultRemoveBase::RemoveMarkedClipSequence(GOMarkedClipSequence* object) { return RemoveClippingGroup(object); }
int32_t GOVDefaultRemoveBase::RemoveTextClippingGroup(GOTextClippingGroup* object) { return RemoveClippingGroup(object); }
int32_t GOVDefaultRemoveBase::RemoveClippingGroup(GOClippingGroup* object) { return RemoveClippingObject(object); }
// No other hook leads here or is called from here, so removing annotations takes an override of
// this very method.
int32_t GOVDefaultRemoveBase::RemoveAnnotation(GOAnnotation*) { return 0; }
