/*
 * Turns the visits of a walk into log calls: nearly every hook asks ShouldReport and, on yes,
 * hands the object to the log operation of its kind. A check may own a selection, another visitor
 * whose steps are placed before the check when it is expanded into a list, so that the selected
 * state of the objects is settled by the time the check's hooks read it. The default check adds a
 * processing strategy and an exception handler, and ties the selection's handler to itself
 * whenever the selection is set or copied.
 */
#include "GOVCheck.h"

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
#include "GOPDFXSupport.h"
#include "GOTypeSet.h"
#include "GOVSelectOperator.h"
#include "GrReportDatabase.h"

// The selection is cloned, not shared, because each check deletes its own in the destructor; a
// shared pointer would be freed twice.
GOVCheck::GOVCheck(const GOVCheck& other) : GOVisitorBase(other) {
    if (other.fSelection) fSelection = other.fSelection->Clone();
}

GOVCheck::~GOVCheck() { delete fSelection; }

// With a selection, the check becomes a bracketed sequence: kDuplicate, the steps of the
// selection, kAnd, a clone of the check, kPop. The order matters. The check has to come after kAnd
// to see the combined selection, and before kPop, which closes what kDuplicate opened. A selection
// that expands to two steps therefore gives six in all. The selection appends its own expansion,
// so it can bring further steps with it.
void GOVCheck::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    if (!fSelection) {
        GOVisitorBase::AppendExpansion(out);
        return;
    }
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kDuplicate));
    fSelection->AppendExpansion(out);
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kAnd));
    // The list gets a clone, so the visitor that runs is a separate object from this check.
    AppendStep(out, Clone());
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kPop));
}

// Besides the hit, a document finding marks a partial PDF/X check as failed. The cast finds out at
// run time whether this check is also of that type; for other checks it gives null and the hit is
// all that happens.
void GOVCheck::LogDocument(GODocument*) {
    LogHit();
    if (auto* partial = dynamic_cast<GOPDFXSupport::GOPartialPDFXCheck*>(this)) partial->SetFailed();
}

// The common gate of the hooks. Null and unselected objects are refused first, whatever the level.
// With a current report database, a check of level 2 answers true at once, while one of level 1
// goes on to the last test. Without a database every level goes on to it, and only a linked
// partial PDF/X check still answers true.
bool GOVCheck::ShouldReport(GOObject* object) const {
    if (!object || !object->IsSelected()) return false;
    if (GetLevel() != 1 && GrReportDatabase::GetCurrent()) return true;
    // A check that decides a standard's compliance judges also when it
    // records nothing: its verdict reaches the version-key fix through the
    // shared flag, and a silent check must not let a failing document pass.
    const auto* partial = dynamic_cast<const GOPDFXSupport::GOPartialPDFXCheck*>(this);
    return partial && partial->IsLinked();
}

// The pattern of the hooks below: since the gate refuses null, a log operation called from here
// gets an object that exists and is selected.
void GOVCheck::VisitUnknownObject(GOUnknownObject* object) {
    if (ShouldReport(object)) LogUnknownObject(object);
}
void GOVCheck::VisitAnnotation(GOAnnotation* object) {
    if (ShouldReport(object)) LogAnnotation(object);
}
void GOVCheck::BeginTilingPatternContent(GOTilingPatternContent* object) {
    if (ShouldReport(object)) LogTilingPatternContent(object);
}
void GOVCheck::VisitImageResource(GOImageResource* object) {
    if (ShouldReport(object)) LogImageResource(object);
}
void GOVCheck::VisitFormResource(GOFormResource* object) {
    if (ShouldReport(object)) LogFormResource(object);
}
void GOVCheck::VisitXObjectResource(GOXObjectResource* object) {
    if (ShouldReport(object)) LogXObjectResource(object);
}
void GOVCheck::VisitShadingResource(GOShadingResource* object) {
    if (ShouldReport(object)) LogShadingResource(object);
}
void GOVCheck::VisitPropertiesResource(GOPropertiesResource* object) {
    if (ShouldReport(object)) LogPropertiesResource(object);
}
void GOVCheck::BeginType3FontResource(GOType3FontResource* object) {
    if (ShouldReport(object)) LogType3FontResource(object);
}
void GOVCheck::VisitType1FontResource(GOType1FontResource* object) {
    if (ShouldReport(object)) LogType1FontResource(object);
}
void GOVCheck::VisitType0FontResource(GOType0FontResource* object) {
    if (ShouldReport(object)) LogType0FontResource(object);
}
void GOVCheck::VisitTrueTypeFontResource(GOTrueTypeFontResource* object) {
    if (ShouldReport(object)) LogTrueTypeFontResource(object);
}
void GOVCheck::VisitMMFontResource(GOMMFontResource* object) {
    if (ShouldReport(object)) LogMMFontResource(object);
}
void GOVCheck::VisitFontResource(GOFontResource* object) {
    if (ShouldReport(object)) LogFontResource(object);
}
void GOVCheck::VisitExtGStateResource(GOExtGStateResource* object) {
    if (ShouldReport(object)) LogExtGStateResource(object);
}
void GOVCheck::VisitColorSpaceResource(GOColorSpaceResource* object) {
    if (ShouldReport(object)) LogColorSpaceResource(object);
}
// Resources pass through the same selection gate as page objects, unlike in the change family,
// where they are offered whatever their selection.
void GOVCheck::VisitResource(GOResource* object) {
    if (ShouldReport(object)) LogResource(object);
}
void GOVCheck::BeginType3GlyphContent(GOType3GlyphContent* object) {
    if (ShouldReport(object)) LogType3GlyphContent(object);
}
void GOVCheck::VisitShading(GOShading* object) {
    if (ShouldReport(object)) LogShading(object);
}
void GOVCheck::VisitEndCompatibility(GOEndCompatibility* object) {
    if (ShouldReport(object)) LogEndCompatibility(object);
}
void GOVCheck::VisitBeginCompatibility(GOBeginCompatibility* object) {
    if (ShouldReport(object)) LogBeginCompatibility(object);
}
// Logged through the general LogContent, whereas page, form, glyph and pattern contents each have
// a log operation of their own.
void GOVCheck::BeginMarkedContainerContent(GOMarkedContainerContent* object) {
    if (ShouldReport(object)) LogContent(object);
}
void GOVCheck::BeginMarkedContainer(GOMarkedContainer* object) {
    if (ShouldReport(object)) LogMarkedContainer(object);
}
void GOVCheck::VisitMark(GOMark* object) {
    if (ShouldReport(object)) LogMark(object);
}
void GOVCheck::VisitInlinePS(GOInlinePS* object) {
    if (ShouldReport(object)) LogInlinePS(object);
}
void GOVCheck::VisitInlineImage(GOInlineImage* object) {
    if (ShouldReport(object)) LogInlineImage(object);
}
void GOVCheck::VisitImage(GOImage* object) {
    if (ShouldReport(object)) LogImage(object);
}
void GOVCheck::VisitText(GOText* object) {
    if (ShouldReport(object)) LogText(object);
}
void GOVCheck::VisitSubPath(GOSubPath* object) {
    if (ShouldReport(object)) LogSubPath(object);
}
void GOVCheck::VisitPSXObject(GOPSXObject* object) {
    if (ShouldReport(object)) LogPSXObject(object);
}
void GOVCheck::VisitPath(GOPath* object) {
    if (ShouldReport(object)) LogPath(object);
}
void GOVCheck::BeginPageContent(GOPageContent* object) {
    if (ShouldReport(object)) LogPageContent(object);
}
void GOVCheck::BeginPage(GOPage* object) {
    if (ShouldReport(object)) LogPage(object);
}
void GOVCheck::VisitDocument(GODocument* object) {
    if (ShouldReport(object)) LogDocument(object);
}
void GOVCheck::VisitObject(GOObject* object) {
    if (ShouldReport(object)) LogObject(object);
}
void GOVCheck::BeginFormContent(GOFormContent* object) {
    if (ShouldReport(object)) LogFormContent(object);
}
void GOVCheck::BeginForm(GOForm* object) {
    if (ShouldReport(object)) LogForm(object);
}
void GOVCheck::VisitXObject(GOXObject* object) {
    if (ShouldReport(object)) LogXObject(object);
}
void GOVCheck::VisitElement(GOElement* object) {
    if (ShouldReport(object)) LogElement(object);
}
// These two general hooks log nothing; texts and paths are logged from the hooks of their concrete
// kinds, such as VisitText, VisitPath and VisitClipPath.
void GOVCheck::VisitTextBase(GOTextBase*) {}
void GOVCheck::VisitPathBase(GOPathBase*) {}
void GOVCheck::VisitContentObject(GOContentObject* object) {
    if (ShouldReport(object)) LogContentObject(object);
}
void GOVCheck::BeginContent(GOContent* object) {
    if (ShouldReport(object)) LogContent(object);
}
void GOVCheck::VisitClipText(GOClipText* object) {
    if (ShouldReport(object)) LogClipText(object);
}
void GOVCheck::VisitClipPath(GOClipPath* object) {
    if (ShouldReport(object)) LogClipPath(object);
}
void GOVCheck::VisitClippingObject(GOClippingObject* object) {
    if (ShouldReport(object)) LogClippingObject(object);
}
void GOVCheck::BeginMarkedClipSequence(GOMarkedClipSequence* object) {
    if (ShouldReport(object)) LogMarkedClipSequence(object);
}
void GOVCheck::BeginTextClippingGroup(GOTextClippingGroup* object) {
    if (ShouldReport(object)) LogTextClippingGroup(object);
}
void GOVCheck::BeginClippingGroup(GOClippingGroup* object) {
    if (ShouldReport(object)) LogClippingGroup(object);
}
// Containers are logged when they begin, so their end hooks stay empty; logging here as well would
// count one object twice.
void GOVCheck::EndTilingPatternContent(GOTilingPatternContent*) {}
void GOVCheck::EndFormResource(GOFormResource*) {}
void GOVCheck::EndType3FontResource(GOType3FontResource*) {}
void GOVCheck::EndType3GlyphContent(GOType3GlyphContent*) {}
void GOVCheck::EndMarkedContainerContent(GOMarkedContainerContent*) {}
void GOVCheck::EndMarkedContainer(GOMarkedContainer*) {}
void GOVCheck::EndPageContent(GOPageContent*) {}
void GOVCheck::EndPage(GOPage*) {}
// The one end hook that acts. It lets a check give a verdict that needs the whole walk, under the
// same gate as VisitDocument, so a selected document can lead to both LogDocument and
// LogDocumentEnd.
void GOVCheck::EndDocument(GODocument* object) {
    if (ShouldReport(object)) LogDocumentEnd();
}
void GOVCheck::EndFormContent(GOFormContent*) {}
void GOVCheck::EndForm(GOForm*) {}
void GOVCheck::EndContent(GOContent*) {}
void GOVCheck::EndMarkedClipSequence(GOMarkedClipSequence*) {}
void GOVCheck::EndTextClippingGroup(GOTextClippingGroup*) {}
void GOVCheck::EndClippingGroup(GOClippingGroup*) {}

// The strategy is told to include the contents of marked containers as well as its default types.
GOVDefaultCheck::GOVDefaultCheck() : fHandler(this) {
    fStrategy.AddTypes(GOTypeSet(GOMarkedContainerContent::kKind));
}

// The strategy is copied with its added types, but the handler is built anew, because a copied one
// would still refer to the other check. The base part comes first, so the cloned selection already
// exists when its handler is redirected in the body.
GOVDefaultCheck::GOVDefaultCheck(const GOVDefaultCheck& other)
    : GOVCheck(other), fStrategy(other.fStrategy), fHandler(this) {
    AdoptSelectionFailures();
}

GOVDefaultCheck::~GOVDefaultCheck() = default;

// Takes ownership of the selection and deletes the previous one. Passing the current selection
// again changes nothing, which keeps it from being deleted while still in use. Null removes the
// selection, and the check then expands without the operator steps.
void GOVDefaultCheck::SetSelection(GOVisitorBase* selection) {
    if (selection == fSelection) return;
    delete fSelection;
    fSelection = selection;
    AdoptSelectionFailures();
}

// Points the selection's exception handler at this check, so that what it handles is attributed to
// the check and not to the helper visitor. It has to run each time fSelection gets a new object. A
// handler of another class, or none, fails the cast and is left as it is.
void GOVDefaultCheck::AdoptSelectionFailures() {
    if (!fSelection) return;
    if (GOVisitorExHandler* handler = dynamic_cast<GOVisitorExHandler*>(fSelection->GetExceptionHandler()))
        handler->SetVisitor(this);
}
