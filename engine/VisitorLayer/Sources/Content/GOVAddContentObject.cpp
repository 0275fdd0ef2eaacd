/*
 * Puts clones of a shared set of objects into the contents it visits, at the front or the back,
 * and flags them as last added. The expansion clears older flags and then runs a clone of the
 * visitor, which shares the objects but starts without a merge strategy. AddBeginContent creates
 * that strategy on the first content it can serve and keeps it for later ones, so one visitor is
 * bound to the document that was current at that moment.
 */
#include "GOVAddContentObject.h"

#include "GOCloneStrategyMergeRes.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOTypeSet.h"
#include "GOVSelectOperator.h"
#include "GOVSetLastAdded.h"
#include "GString.h"
#include "GStringTable.h"

namespace {
constexpr int32_t kGOVAddContentName = 471500;
constexpr uint32_t kGOVAddContentCategory = 0xc01f080;
constexpr int32_t kGOVAddContentMessage = 4309528;
constexpr int32_t kGOVAddContentFront = 4308542;
constexpr int32_t kGOVAddContentBack = 4308543;
// The selection operators of the expansion: push "selected", pop.
constexpr int32_t kGOVAddContentSelectAll = 1;
constexpr int32_t kGOVAddContentPop = 7;

GOVAddContentObject::Holder GOVAddContentHolding(GOPath* path) {
    GOVAddContentObject::Holder holder = std::make_shared<GOVAddContentObject::Objects>();
    holder->Append(path);
    return holder;
}
}  // namespace

GOVAddContentObject::Objects::~Objects() {
    for (GOContentObject* object : fObjects) delete object;
}

GOVAddContentObject::GOVAddContentObject(GOPath* path, int32_t position)
    : fObjects(GOVAddContentHolding(path)), fPosition(position) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetCertifyCategory(kGOVAddContentCategory);
}

GOVAddContentObject::GOVAddContentObject() : fObjects(std::make_shared<Objects>()) {
    GetStrategy().RemoveTypes(GOTypeSet(GOPage::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetCertifyCategory(kGOVAddContentCategory);
}

GOVAddContentObject::GOVAddContentObject(const GOVAddContentObject& other)
    : GOVDefaultAdd(other), fObjects(other.fObjects), fPosition(other.fPosition) {}

GOVAddContentObject::~GOVAddContentObject() = default;

void GOVAddContentObject::GetName(GString& out) const { GStringTable::GetString(kGOVAddContentName, out); }

void GOVAddContentObject::SetUpMessages() {
    SetMessage(kGOVAddContentMessage);
    SetRecordValue(GBuffer("Position"), fPosition == kInFront ? kGOVAddContentFront : kGOVAddContentBack);
}

void GOVAddContentObject::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    AppendStep(out, new GOVSelectOperator(kGOVAddContentSelectAll));
    AppendStep(out, new GOVSetLastAdded(false));
    AppendStep(out, new GOVSelectOperator(kGOVAddContentPop));
    AppendStep(out, Clone());
}

void GOVAddContentObject::SetObject(GOPath* path) { fObjects = GOVAddContentHolding(path); }

// An empty holder is ignored and the present objects stay, so this setter cannot leave the visitor
// without a table.
void GOVAddContentObject::SetObjects(const Holder& objects) {
    if (objects) fObjects = objects;
}

int32_t GOVAddContentObject::AddBeginContent(GOContent* container, GOVAddedObjects& added) {
    // Only the two positions place a copy anywhere; a copy made for another
    // would belong to nothing.
    if (!container || !fObjects || (fPosition != kInFront && fPosition != kBehind)) return 0;
    // Created on first use because the current document is asked for only while the visitor runs.
    // Without a document nothing is added and the strategy stays unset, so the next content tries
    // again.
    if (!fMerge) {
        GODocument* document = GOContext::CurrentDocument();
        if (!document) return 0;
        fMerge.reset(new GOCloneStrategyMergeRes(document->GetGADoc()));
    }
    for (GOContentObject* object : fObjects->Get()) {
        if (!object) continue;
        GOObject* made = object->Clone(*fMerge);
        GOContentObject* copy = dynamic_cast<GOContentObject*>(made);
        // A clone that is not a content object cannot be placed, and nobody else holds it, so it
        // is deleted here.
        if (!copy) {
            delete made;
            continue;
        }
        // The expansion cleared older flags beforehand, so steps that follow can pick out exactly
        // these copies by this one.
        copy->SetFlags(GOVSetLastAdded::kLastAddedFlag);
        if (fPosition == kBehind)
            container->InsertAt(0, copy);
        else
            container->Append(copy);
        added.Append(copy);
    }
    LogInstance();
    return 1;
}
