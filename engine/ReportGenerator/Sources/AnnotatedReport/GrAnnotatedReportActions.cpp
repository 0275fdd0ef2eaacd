/*
 * Builds the PDF action dictionaries that bookmarks carry. MakeAction lays down the type and kind,
 * and the other makers add the one key their kind needs. Actions that switch highlights get their
 * groups from the layers object and are kept for reuse, while page and web actions are made anew
 * on each call.
 */
#include "GrAnnotatedReportActions.h"

#include <cmath>

#include "GAArray.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GSharedObject.h"
#include "GrAnnotatedReportLayers.h"

GrAnnotatedReportActions::GrAnnotatedReportActions(GODocument* document, GrAnnotatedReportLayers* layers)
    : fDocument(document), fLayers(layers), fItemActions(7) {}

GrAnnotatedReportActions::~GrAnnotatedReportActions() = default;

GADict GrAnnotatedReportActions::MakeAction(const char* kind) {
    const GADoc& doc = fDocument->GetGADoc();
    GADict action(doc, kGAIndirect);
    action.Put(GName("Type"), GAName(doc, GBuffer("Action"), kGADirect));
    action.Put(GName("S"), GAName(doc, GBuffer(kind), kGADirect));
    return action;
}

GADict GrAnnotatedReportActions::MakeURIAction(const GBuffer& address) {
    GADict action = MakeAction("URI");
    action.Put(GName("URI"), GAString(fDocument->GetGADoc(), address, kGADirect));
    return action;
}

GADict GrAnnotatedReportActions::MakeGoToAction(int32_t page) {
    const GADoc& doc = fDocument->GetGADoc();
    // GetPage counts from 0, so page 1 asks for index 0. Page 0, which stands for the whole
    // document, must not come here.
    GSharedObject<GOPage> target = fDocument->GetPage(page - 1);
    const GRectBase<double> media = target->GetBox(GOPage::kMediaBox, false);
    GAArray destination(doc, kGADirect);
    destination.Append(target->GetDict());
    destination.Append(GAName(doc, GBuffer("XYZ"), kGADirect));
    // A MediaBox from 0 0 to 612 792 gives [page /XYZ 0 792 null]; the empty object is the null.
    for (double coordinate : {media.left, media.top})
        destination.Append(std::isfinite(coordinate) ? GAObject(GANumber(doc, coordinate, kGADirect)) : GAObject());
    destination.Append(GAObject());
    GADict action = MakeAction("GoTo");
    action.Put(GName("D"), destination);
    return action;
}

GADict GrAnnotatedReportActions::MakeSetOCGStateAction(const GADict& group) {
    const GADoc& doc = fDocument->GetGADoc();
    // Only the group to switch on is named. PreserveRB is not written and defaults to true, which
    // lets the radio group turn the others off.
    GAArray state(doc, kGAIndirect);
    state.Append(GAName(doc, GBuffer("ON"), kGADirect));
    state.Append(group);
    GADict action = MakeAction("SetOCGState");
    action.Put(GName("State"), state);
    return action;
}

GADict GrAnnotatedReportActions::GetHideAction() {
    if (!fHideAction.IsValid()) fHideAction = MakeSetOCGStateAction(fLayers->GetEmptyGroup());
    return fHideAction;
}

GADict GrAnnotatedReportActions::GetItemAction(const GrReportItem& item) {
    // The key is the item's address, so an equal copy of an item would get an action of its own.
    if (const GADict* made = fItemActions.Lookup(&item)) return *made;
    const GADict action = MakeSetOCGStateAction(fLayers->GetItemGroup(item));
    fItemActions.Set(&item, action);
    return action;
}

GADict GrAnnotatedReportActions::MakeShowItemAction(const GrReportItem& item, int32_t page) {
    GADict action = MakeGoToAction(page);
    // The GoTo part is new for each bookmark, but Next holds the item's shared action.
    action.Put(GName("Next"), GetItemAction(item));
    return action;
}
