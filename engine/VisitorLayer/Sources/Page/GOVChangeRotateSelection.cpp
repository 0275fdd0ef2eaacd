/*
 * Turns the selected objects of a page together about one common point, so their positions
 * relative to each other are kept. BeginPage drops the turn of the previous page, ChangeBeginPage
 * works out the matrix for the current one, and Turn applies that same matrix to each element,
 * clip path and clip text. The page must therefore be met before its objects. The shared state is
 * fTurn, which counts only while fHasTurn is true.
 */
#include "GOVChangeRotateSelection.h"

#include "GAnchorPoint.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingObject.h"
#include "GOContentObject.h"
#include "GOElement.h"
#include "GOFormContent.h"
#include "GOPageContent.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GValue.h"
#include "GrValueNumber.h"

namespace {

constexpr uint32_t kGOVChangeRotateSelectionCategory = 0x4000;
constexpr int32_t kGOVChangeRotateSelectionName = 4310672;
constexpr int32_t kGOVChangeRotateSelectionMessage = 4310673;
constexpr int32_t kGOVChangeRotateSelectionCornerWords = 4310270;
constexpr int32_t kGOVChangeRotateSelectionBoxWords = 4308604;

}  // namespace

// The anchor point and the box are both int32_t and stand side by side, so swapping them compiles
// without complaint. The stored keys follow another order: box, anchor point, degrees, page
// rotation.
GOVChangeRotateSelection::GOVChangeRotateSelection(double degrees, int32_t sourceAnchorPoint, int32_t sourceBox,
                                                   bool usePageRotation)
    : fSourceBox(sourceBox),
      fSourceAnchorPoint(sourceAnchorPoint),
      fDegrees(degrees),
      fUsePageRotation(usePageRotation) {
    for (int32_t kind : {GOPageContent::kKind, GOFormContent::kKind, GOClippingObject::kKind})
        GetStrategy().AddTypes(GOTypeSet(kind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVChangeRotateSelectionCategory);
    PublishParameters();
}

// The matrix and its flag are not copied: they belong to the page being visited, and the copy
// works out its own in ChangeBeginPage.
GOVChangeRotateSelection::GOVChangeRotateSelection(const GOVChangeRotateSelection& other)
    : GOVObjectMatrixChange(other),
      fSourceBox(other.fSourceBox),
      fSourceAnchorPoint(other.fSourceAnchorPoint),
      fDegrees(other.fDegrees),
      fUsePageRotation(other.fUsePageRotation) {
    PublishParameters();
}

void GOVChangeRotateSelection::Register() {
    GOVRegistry::RegisterPrototype(new GOVChangeRotateSelection(90, 0, GOPage::kCropBox, true));
}

void GOVChangeRotateSelection::GetName(GString& out) const {
    GStringTable::GetString(kGOVChangeRotateSelectionName, out);
}

void GOVChangeRotateSelection::GetDescription(GString& out) const { GetName(out); }

void GOVChangeRotateSelection::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fSourceBox);
    stored.PutLong(2, fSourceAnchorPoint);
    stored.PutDouble(3, fDegrees);
    stored.PutBool(4, fUsePageRotation);
}

void GOVChangeRotateSelection::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, 1, fSourceBox);
    GOVDocumentSupport::LoadLong(stored, 2, fSourceAnchorPoint);
    GOVPageBoxSupport::LoadDouble(stored, 3, fDegrees);
    GOVPageBoxSupport::LoadBool(stored, 4, fUsePageRotation);
    // Needed after the fields are loaded, so that the published parameters do not keep the earlier
    // settings.
    UpdateParameters();
}

// One list serves both publishing and updating, which keeps names and value types the same in the
// two. A new parameter must also be added by hand to ApplyParameters, SaveParameters and
// LoadParameters.
#define OV_ROTATE_SELECTION_PARAMETERS(Put)                        \
    Put(GBuffer("SourceBox"), GValue(fSourceBox));                 \
    Put(GBuffer("SourceAnchorPoint"), GValue(fSourceAnchorPoint)); \
    Put(GBuffer("Degrees"), GValue(fDegrees));                     \
    Put(GBuffer("UsePageRotation"), GValue(fUsePageRotation));

void GOVChangeRotateSelection::PublishParameters() { OV_ROTATE_SELECTION_PARAMETERS(SetParameter) }

void GOVChangeRotateSelection::UpdateParameters() { OV_ROTATE_SELECTION_PARAMETERS(ReplaceParameter) }

#undef OV_ROTATE_SELECTION_PARAMETERS

void GOVChangeRotateSelection::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "SourceBox", fSourceBox);
    GOVDocumentSupport::ReadParameter(*this, "SourceAnchorPoint", fSourceAnchorPoint);
    GOVDocumentSupport::ReadParameter(*this, "Degrees", fDegrees);
    GOVDocumentSupport::ReadParameter(*this, "UsePageRotation", fUsePageRotation);
}

void GOVChangeRotateSelection::SetUpMessages() {
    SetMessage(kGOVChangeRotateSelectionMessage);
    // Anchor points run from 0 to 8, each with its own word: 4 gives 4310270 + 4 = 4310274.
    // Anything else falls back to the first word, so the id stays within the nine.
    const int32_t corner = fSourceAnchorPoint >= 0 && fSourceAnchorPoint <= 8 ? fSourceAnchorPoint : 0;
    SetRecordValue(GBuffer("AnchorPoint"), kGOVChangeRotateSelectionCornerWords + corner);
    const int32_t box = fSourceBox >= GOPage::kMediaBox && fSourceBox <= GOPage::kBleedBox ? fSourceBox : 1;
    SetRecordValue(GBuffer("BoxType"), kGOVChangeRotateSelectionBoxWords + box);
    // One angle holds for the whole run, so it is set here once, and the Log methods below add no
    // value to their hits.
    GOVPageBoxSupport::PutRunValue(GetConfiguration(), "Angle", GAutoPtr<GrValue>(new GrValueNumber(fDegrees)));
}

// Hands over a copy, so the expansion does not share this object's settings or page state.
void GOVChangeRotateSelection::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    GOVPageBoxSupport::AppendOnSelectedPages(out, Clone());
}

void GOVChangeRotateSelection::LogContentObject(GOContentObject*) { LogHit(); }

void GOVChangeRotateSelection::LogClippingObject(GOClippingObject*) { LogHit(); }

void GOVChangeRotateSelection::BeginPage(GOPage* page) {
    // A page that is not selected turns nothing, whatever the last one did.
    fHasTurn = false;
    GOVObjectMatrixChange::BeginPage(page);
}

int32_t GOVChangeRotateSelection::ChangeBeginPage(GOPage* page) {
    if (!page) return 0;
    // With UsePageRotation the anchor point is chosen with the page's /Rotate taken into account;
    // with 0 it is taken on the unrotated box. The angle of the turn itself is fDegrees either
    // way.
    const int32_t r = fUsePageRotation ? page->GetRotate() : 0;
    const GPointBase<double> p = GAnchorPoint(page->GetBox(fSourceBox, true), fSourceAnchorPoint, r);
    // With the anchor at (300, 400) and 90 degrees, a point at (400, 400) moves to (300, 500).
    // Objects far from the anchor thus travel further than near ones.
    fTurn = RotationAbout(p.x, p.y, fDegrees);
    // A matrix that cannot be used leaves the flag false, and the objects of this page are then
    // left alone.
    fHasTurn = GOVPageBoxSupport::IsUsableMatrix(fTurn);
    // The page is not reported.
    return 0;
}

int32_t GOVChangeRotateSelection::Turn(GOContentObject* object) {
    if (!fHasTurn) return 0;
    // The setting is a plain number that may come from stored data or a parameter, so it is
    // brought into the range of the enum before the cast. The test relies on kMediaBox being the
    // lowest and kBleedBox the highest value accepted.
    const int32_t box = fSourceBox >= GOPage::kMediaBox && fSourceBox <= GOPage::kBleedBox ? fSourceBox : 1;
    return Apply(object, fTurn, static_cast<GOPage::PageBoxType>(box));
}

int32_t GOVChangeRotateSelection::ChangeElement(GOElement* object) { return Turn(object); }

int32_t GOVChangeRotateSelection::ChangeClipPath(GOClipPath* object) { return Turn(object); }

int32_t GOVChangeRotateSelection::ChangeClipText(GOClipText* object) { return Turn(object); }
