/*
 * Pastes clones of a shared table of sample objects onto the pages it runs on, then rotates,
 * scales and positions them through further visitor steps. AppendExpansion lays out that program:
 * old last-added flags are cleared, a clone of the visitor inserts and flags the copies, and the
 * later steps select by that flag and transform what they find. The flag links inserting to
 * transforming, so the clearing has to come first. The settings live in fields, are mirrored into
 * named parameters, and are kept in a value dictionary, with the objects themselves in a container
 * file.
 */
#include "GOVAddArbitraryObject.h"

#include <cmath>
#include <memory>

#include "GBuffer.h"
#include "GMatrixBase.h"
#include "GNumerics.h"
#include "GOCloneStrategyMergeRes.h"
#include "GOContainerFile.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVChangeMatrix.h"
#include "GOVChangeMove.h"
#include "GOVChangePosition.h"
#include "GOVChangeRotateSelection.h"
#include "GOVPageBoxSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectContentsFromForm.h"
#include "GOVSelectLastAdded.h"
#include "GOVSelectOperator.h"
#include "GOVSetLastAdded.h"
#include "GOValueDict.h"
#include "GPtrTable.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVAddArbitraryName = 410270;
constexpr int32_t kGOVAddArbitraryDescription = 410271;
constexpr uint32_t kGOVAddArbitraryCertify = 0x0C01F080;
constexpr int32_t kGOVAddArbitraryMessage = 4308104;
constexpr int32_t kGOVAddArbitraryLine = 308104;
constexpr int32_t kGOVAddArbitraryNoSample = 471830;
const char* const kGOVAddArbitraryContainerName = "AddArbitraryObject";

// Turns a plain number, which may come from stored data or a parameter, into the page model's
// type. A number below kMediaBox or above kBleedBox becomes the crop box, so the cast never yields
// a value outside that range.
GOPage::PageBoxType GOVAddArbitraryBox(int32_t box) {
    return box >= GOPage::kMediaBox && box <= GOPage::kBleedBox ? static_cast<GOPage::PageBoxType>(box)
                                                                 : GOPage::kCropBox;
}
}  // namespace

GOVAddArbitraryObject::GOVAddArbitraryObject() {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVAddArbitraryCertify);
    PublishParameters();
}

GOVAddArbitraryObject::GOVAddArbitraryObject(const GOVAddArbitraryObject& other)
    : GOVDefaultAdd(other),
      fForeground(other.fForeground),
      fRelativeToObject(other.fRelativeToObject),
      fRelativeToPage(other.fRelativeToPage),
      fDeltaX(other.fDeltaX),
      fDeltaY(other.fDeltaY),
      fDegrees(other.fDegrees),
      fPageBox(other.fPageBox),
      fScale(other.fScale),
      fObjects(other.fObjects) {
    PublishParameters();
}

GOVAddArbitraryObject::~GOVAddArbitraryObject() = default;

void GOVAddArbitraryObject::Register() { GOVRegistry::RegisterPrototype(new GOVAddArbitraryObject()); }

void GOVAddArbitraryObject::GetName(GString& out) const { GStringTable::GetString(kGOVAddArbitraryName, out); }

void GOVAddArbitraryObject::GetDescription(GString& out) const {
    GStringTable::GetString(kGOVAddArbitraryDescription, out);
}

// Tests only that a table is set. A table with no entries passes here, and AddBeginPage then
// inserts nothing and returns 0.
bool GOVAddArbitraryObject::IsReady(GString& message) {
    if (fObjects) return true;
    GStringTable::GetString(kGOVAddArbitraryNoSample, message);
    return false;
}

void GOVAddArbitraryObject::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    const GOPage::PageBoxType box = GOVAddArbitraryBox(fPageBox);
    // The flags are cleared on everything first; otherwise objects added by an earlier action
    // would be selected below and transformed along with the new copies. The pop takes the
    // select-all off the selection stack again.
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    AppendStep(out, new GOVSetLastAdded(false));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kPop));
    AppendStep(out, Clone());
    // Two selections, the flagged objects and the contents outside forms, are joined by kAnd into
    // one. The transforming steps work on that one, and the pop at the end removes it, so pushes
    // and pops must stay balanced when steps are added.
    AppendStep(out, new GOVSelectLastAdded());
    AppendStep(out, new GOVSelectContentsFromForm(1));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kAnd));
    // Rotation and scaling come before the move because they change the bounds that the alignment
    // has to work with. The offset comes last, so it counts from the aligned place. The rotate and
    // move helpers are temporaries used just to append their own steps.
    GOVChangeRotateSelection(fDegrees, fRelativeToPage, fPageBox, true).AppendExpansion(out);
    // The scale is kept in percent and the matrix needs a factor: 50 gives 0.5, and 100 gives 1,
    // which leaves the size alone.
    const double s = fScale / 100;
    AppendStep(out, new GOVChangeMatrix(GMatrixBase<double>(s, 0, 0, s, 0, 0), false, GOPage::kCropBox,
                                        GOVChangeMatrix::kIdentity));
    GOVChangeMove(fRelativeToObject, fRelativeToPage, fPageBox, true).AppendExpansion(out);
    AppendStep(out, new GOVChangePosition(fDeltaX, fDeltaY, box));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kPop));
}

void GOVAddArbitraryObject::SaveParameters(GOValueDict& stored) {
    stored.PutBool(1, fForeground);
    stored.PutLong(2, fRelativeToObject);
    stored.PutLong(3, fRelativeToPage);
    stored.PutDouble(4, fDeltaX);
    stored.PutDouble(5, fDeltaY);
    stored.PutDouble(6, fDegrees);
    stored.PutMatrix(7, GMatrixBase<double>());
    // The lowest version that can hold the settings is written. Scale 100 with page box 2 gives
    // version 1; scale 100 with page box 3 gives version 2 and adds key 8; scale 50 gives version
    // 3 and adds keys 8 and 9, whatever the page box.
    int32_t version = 1;
    if (!GIsEqualDouble(fScale, 100, 1.6e-05, false)) {
        version = 3;
        stored.PutLong(8, fPageBox);
        stored.PutDouble(9, fScale);
    } else if (fPageBox != 2) {
        version = 2;
        stored.PutLong(8, fPageBox);
    }
    GTable<int32_t> versions;
    versions.Append(version);
    stored.PutLongTable(kKeyVersions, versions);
    GOContainerFile* container = GetValueContainer();
    // With nothing to store, or nowhere to store it, the key is removed, so that a dictionary
    // saved before does not go on naming an older set of objects.
    if (!fObjects || !container) {
        stored.Remove(kObjectsKey);
        return;
    }
    GBuffer name(kGOVAddArbitraryContainerName);
    // A name already in the dictionary is used again, so saving twice stores under the same
    // container entry. Only a first save asks the container for a unique name, starting from the
    // fixed one.
    if (stored.Has(kObjectsKey)) {
        stored.GetBytes(kObjectsKey, name);
    } else {
        container->MakeUniqueId(name);
        stored.PutBytes(kObjectsKey, name, true);
    }
    GPtrTable<GOContentObject> objects(false);
    // Null entries and objects that are not content objects fail the cast and are left out of what
    // is stored.
    for (int32_t i = 0; i < fObjects->Count(); ++i)
        if (auto* object = dynamic_cast<GOContentObject*>((*fObjects)[i])) objects.Append(object);
    container->StoreObjects(name, objects);
}

void GOVAddArbitraryObject::LoadParameters(const GOValueDict& stored) {
    fPageBox = 2;
    const int32_t version = GetStoredVersion(stored);
    // A version outside 0 to 3 leaves the other fields as they were, with the page box back at 2.
    // The parameters are still refreshed, so that they agree with the fields.
    if (version < 0 || version > 3) {
        UpdateParameters();
        return;
    }
    GOVPageBoxSupport::LoadBool(stored, 1, fForeground);
    stored.GetLong(2, fRelativeToObject);
    stored.GetLong(3, fRelativeToPage);
    GOVPageBoxSupport::LoadDouble(stored, 4, fDeltaX);
    GOVPageBoxSupport::LoadDouble(stored, 5, fDeltaY);
    GOVPageBoxSupport::LoadDouble(stored, 6, fDegrees);
    // Key 8 counts only from version 2 on, the versions that write it. A key left in the
    // dictionary by an earlier save is therefore ignored when the version says 1.
    if (version >= 2 && !stored.GetLong(8, fPageBox)) fPageBox = 2;
    if (version == 3) GOVPageBoxSupport::LoadDouble(stored, 9, fScale);
    // The old table is let go before fetching, so a dictionary without objects, or a missing
    // container, ends with none and IsReady reports it. The fetched objects go into a new table
    // rather than the old one, which clones of this visitor may still share.
    fObjects = GOObjectTableRef();
    GBuffer name;
    GOContainerFile* container = GetValueContainer();
    if (container && stored.GetBytes(kObjectsKey, name)) {
        GPtrTable<GOContentObject> fetched(false);
        container->FetchObjectsToScratch(name, fetched);
        GOObjectTableRef table(new GOObjectTable());
        for (int32_t i = 0; i < fetched.Count(); ++i) table->Append(fetched[i]);
        fObjects = table;
    }
    UpdateParameters();
}

// Called by the constructors, while LoadParameters calls UpdateParameters. A parameter added here
// needs the same name and field there and in ApplyParameters, or the field and its parameter drift
// apart.
void GOVAddArbitraryObject::PublishParameters() {
    SetParameter(GBuffer("Foreground"), GValue(fForeground));
    SetParameter(GBuffer("RelativeToObject"), GValue(fRelativeToObject));
    SetParameter(GBuffer("RelativeToPage"), GValue(fRelativeToPage));
    SetParameter(GBuffer("RelativeToPageBox"), GValue(fPageBox));
    SetParameter(GBuffer("DeltaX"), GValue(fDeltaX));
    SetParameter(GBuffer("DeltaY"), GValue(fDeltaY));
    SetParameter(GBuffer("Degrees"), GValue(fDegrees));
    SetParameter(GBuffer("Scale"), GValue(fScale));
    SetParameter(GBuffer("Objects"), GValue(fObjects));
}

void GOVAddArbitraryObject::UpdateParameters() {
    ReplaceParameter(GBuffer("Foreground"), GValue(fForeground));
    ReplaceParameter(GBuffer("RelativeToObject"), GValue(fRelativeToObject));
    ReplaceParameter(GBuffer("RelativeToPage"), GValue(fRelativeToPage));
    ReplaceParameter(GBuffer("RelativeToPageBox"), GValue(fPageBox));
    ReplaceParameter(GBuffer("DeltaX"), GValue(fDeltaX));
    ReplaceParameter(GBuffer("DeltaY"), GValue(fDeltaY));
    ReplaceParameter(GBuffer("Degrees"), GValue(fDegrees));
    ReplaceParameter(GBuffer("Scale"), GValue(fScale));
    ReplaceParameter(GBuffer("Objects"), GValue(fObjects));
}

void GOVAddArbitraryObject::ApplyParameters() {
    // One reader serves fields of different types: decay_t strips the reference from the field's
    // type, and the result picks the type tag to compare with. A parameter that is missing or of
    // another type leaves its field unchanged.
    auto read = [this](const char* name, auto& field) {
        const GValue* value = FindParameter(GBuffer(name));
        using Field = std::decay_t<decltype(field)>;
        if (value && value->GetType() == GValueTypeOf<Field>::kType) value->GetValue(field);
    };
    read("Foreground", fForeground);
    read("RelativeToObject", fRelativeToObject);
    read("RelativeToPage", fRelativeToPage);
    read("RelativeToPageBox", fPageBox);
    read("DeltaX", fDeltaX);
    read("DeltaY", fDeltaY);
    read("Degrees", fDegrees);
    read("Scale", fScale);
    read("Objects", fObjects);
}

void GOVAddArbitraryObject::SetUpMessages() { SetMessage(kGOVAddArbitraryMessage); }

bool GOVAddArbitraryObject::WriteRecordReport(XAReportRecordCursor& record) {
    return WriteFixedRecord(record, kGOVAddArbitraryLine);
}

int32_t GOVAddArbitraryObject::AddBeginPage(GOPage* page, GOVAddedObjects& added) {
    if (!page || !fObjects) return 0;
    GODocument* document = page->GetDocument();
    GOContent* content = page->GetContent();
    if (!document || !content) return 0;
    GOCloneStrategyMergeRes merge(document->GetGADoc());
    GTable<GOContentObject*> copies;
    for (int32_t i = 0; i < fObjects->Count(); ++i) {
        GOObject* made = (*fObjects)[i] ? (*fObjects)[i]->Clone(merge) : nullptr;
        GOContentObject* copy = dynamic_cast<GOContentObject*>(made);
        if (!copy) {
            // A null entry or failed clone also comes through here, where deleting null does
            // nothing. A clone of another kind has not been given to the page, so it must be freed
            // at this point.
            delete made;
            continue;
        }
        // Marked as added last; the selection stays as it was.
        copy->SetFlags(GOVSetLastAdded::kLastAddedFlag);
        copies.Append(copy);
    }
    if (fForeground) {
        for (int32_t i = 0; i < copies.Count(); ++i) content->Append(copies[i]);
    } else {
        // Going backwards keeps the stacking order: for A, B, C the inserts at 0 are C, then B,
        // then A, which leaves A, B, C in front of the old first object in the list. Going
        // forwards would reverse them.
        for (int32_t i = copies.Count() - 1; i >= 0; --i) content->InsertAt(0, copies[i]);
    }
    for (int32_t i = 0; i < copies.Count(); ++i) added.Append(copies[i]);
    // The copies turn with the page, so that they stand upright as shown.
    const double a = page->GetRotate() * M_PI / 180;
    // Read in PDF matrix order, a page rotation of 90 gives about (0, 1, -1, 0, 0, 0), which takes
    // (1, 0) to (0, 1). That is a quarter turn anticlockwise, the opposite of the clockwise turn a
    // PDF viewer applies to the page.
    const GMatrixBase<double> turn(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0);
    GOVSelectLastAdded last;
    GOVSelectContentsFromForm outsideForms(1);
    GOVSelectOperator both(GOVSelectOperator::kAnd);
    GOVChangeMatrix change(turn, false, GOPage::kCropBox, GOVChangeMatrix::kIdentity);
    GOVSelectOperator pop(GOVSelectOperator::kPop);
    GOVisitorBase* const steps[] = {&last, &outsideForms, &both, &change, &pop};
    // This small program runs at once on this page, so the upright turn is done before the
    // rotation, scale and move of the expansion. It finds the copies by the flag set above.
    // Rotations of 0 or 360 need no turn, and the 5 must match the length of the array.
    if (page->GetRotate() % 360 != 0) GOVPageBoxSupport::RunSteps(page, steps, 5);
    // An empty table gets this far without inserting anything, and must not be logged as an
    // addition.
    if (fObjects->Count() == 0) return 0;
    LogInstance();
    return 1;
}
