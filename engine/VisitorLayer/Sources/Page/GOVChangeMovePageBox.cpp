/*
 * Moves one page box without touching the content or resizing the box. The move type picks how the
 * distance is found: by lining up an anchor point with the same anchor of another box, by bringing
 * the lower-left corner to a given point, or by a fixed offset. Offset computes that distance
 * without changing the page, and ChangeBeginPage checks it and writes the shifted box back. Box
 * kinds and corners are kept as given and brought into range where they are used. The fields are
 * mirrored as parameters, so code that changes a field calls UpdateParameters afterwards.
 */
#include "GOVChangeMovePageBox.h"

#include <cmath>

#include "GAnchorPoint.h"
#include "GBuffer.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVPageBoxSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPositionSupport.h"
#include "GRectBase.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUnits.h"
#include "GValue.h"
#include "GrValueBool.h"

namespace {

// The same value as the 0x4020 used by GOVChangeMoveBoxToOrigin, written in decimal.
constexpr uint32_t kGOVMovePageBoxCategory = 16416;
constexpr int32_t kGOVMovePageBoxName = 4310311;
// Descriptions and messages by move type 0, 1, 2.
constexpr int32_t kGOVMovePageBoxDescriptions = 4310312;
// The move type is added to the base id, so type 2 uses message 4310686; the three ids must stay
// consecutive and in move type order.
constexpr int32_t kGOVMovePageBoxMessages = 4310684;
constexpr int32_t kGOVMovePageBoxBoxWords = 4308604;
constexpr int32_t kGOVMovePageBoxCornerWords = 4310270;
constexpr double kGOVMovePageBoxTolerance = 0.001;

// Out-of-range kinds become 1 and out-of-range corners become 0, which keeps the computed word ids
// inside their tables and gives the box lookups a known kind.
int32_t GOVMovePageBoxKind(int32_t box) { return box >= GOPage::kMediaBox && box <= GOPage::kBleedBox ? box : 1; }
int32_t GOVMovePageBoxCorner(int32_t corner) { return corner >= 0 && corner <= 8 ? corner : 0; }

// A displayed direction turned into page axes.
GPointBase<double> GOVMovePageBoxTurned(double x, double y, int32_t degrees) {
    // Used for points and offsets the user gives as seen on the displayed page. Offset passes 0
    // degrees when page rotation is not to be used.
    GPointBase<double> p(x, y);
    p.Transform(GOVPageBoxSupport::Rotation(degrees));
    return p;
}

}  // namespace

GOVChangeMovePageBox::GOVChangeMovePageBox(int32_t sourceBox, int32_t targetBox, int32_t anchorPoint)
    : fSourceBox(sourceBox), fTargetBox(targetBox), fAnchorPoint(anchorPoint) {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVMovePageBoxCategory);
    PublishParameters();
}

// Copies the settings field by field, so a new setting has to be added here as well as to saving,
// loading, the parameter list and ApplyParameters.
GOVChangeMovePageBox::GOVChangeMovePageBox(const GOVChangeMovePageBox& other)
    : GOVDefaultChange(other),
      fMoveType(other.fMoveType),
      fSourceBox(other.fSourceBox),
      fTargetBox(other.fTargetBox),
      fAnchorPoint(other.fAnchorPoint),
      fNewOrigin(other.fNewOrigin),
      fUseRotation(other.fUseRotation),
      fXTranslation(other.fXTranslation),
      fYTranslation(other.fYTranslation) {
    PublishParameters();
}

void GOVChangeMovePageBox::Register() {
    // The registered prototype lines up the lower-left corner of the bleed box with that of the
    // media box.
    GOVRegistry::RegisterPrototype(new GOVChangeMovePageBox(GOPage::kBleedBox, GOPage::kMediaBox, 1));
}

void GOVChangeMovePageBox::GetName(GString& out) const { GStringTable::GetString(kGOVMovePageBoxName, out); }

// Builds a sentence from the current settings, naming only the values its move type uses; the
// argument order has to fit the placeholders of each text.
void GOVChangeMovePageBox::GetDescription(GString& out) const {
    const GString source = GStringTable::GetString(kGOVMovePageBoxBoxWords + GOVMovePageBoxKind(fSourceBox));
    switch (fMoveType) {
        case kToAnchor: {
            const GString corner = GStringTable::GetString(kGOVMovePageBoxCornerWords + GOVMovePageBoxCorner(fAnchorPoint));
            const GString target = GStringTable::GetString(kGOVMovePageBoxBoxWords + GOVMovePageBoxKind(fTargetBox));
            out = GOVDocumentSupport::FormatText(kGOVMovePageBoxDescriptions, source, corner, target);
            return;
        }
        case kToOrigin:
            out = GOVDocumentSupport::FormatText(kGOVMovePageBoxDescriptions + 1, source,
                                                 GUnits::FormatLengthWithUnit(fNewOrigin.x, 4),
                                                 GUnits::FormatLengthWithUnit(fNewOrigin.y, 4));
            return;
        case kByOffset:
            out = GOVDocumentSupport::FormatText(kGOVMovePageBoxDescriptions + 2, source,
                                                 GUnits::FormatLengthWithUnit(fXTranslation, 4),
                                                 GUnits::FormatLengthWithUnit(fYTranslation, 4));
            return;
        default:
            // An unknown move type has no text of its own, so the plain name is used.
            GetName(out);
    }
}

// This setter and those below republish at once; otherwise ApplyParameters would later overwrite
// the new field with the old parameter value.
void GOVChangeMovePageBox::SetMoveType(int32_t type) {
    fMoveType = type;
    UpdateParameters();
}

void GOVChangeMovePageBox::SetNewOrigin(const GPointBase<double>& origin) {
    fNewOrigin = origin;
    UpdateParameters();
}

void GOVChangeMovePageBox::SetTranslation(double x, double y) {
    fXTranslation = x;
    fYTranslation = y;
    UpdateParameters();
}

void GOVChangeMovePageBox::SetUseRotation(bool on) {
    fUseRotation = on;
    UpdateParameters();
}

void GOVChangeMovePageBox::SaveParameters(GOValueDict& stored) {
    stored.PutLong(0, fMoveType);
    stored.PutLong(1, fSourceBox);
    stored.PutLong(2, fTargetBox);
    stored.PutLong(3, fAnchorPoint);
    stored.PutDouble(4, fNewOrigin.x);
    stored.PutDouble(5, fNewOrigin.y);
    stored.PutBool(6, fUseRotation);
    stored.PutDouble(7, fXTranslation);
    stored.PutDouble(8, fYTranslation);
}

// Keys 0 to 8 must match SaveParameters. Both coordinates of the origin have their own key, so the
// numbering does not follow the number of fields.
void GOVChangeMovePageBox::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, 0, fMoveType);
    GOVDocumentSupport::LoadLong(stored, 1, fSourceBox);
    GOVDocumentSupport::LoadLong(stored, 2, fTargetBox);
    GOVDocumentSupport::LoadLong(stored, 3, fAnchorPoint);
    GOVPageBoxSupport::LoadDouble(stored, 4, fNewOrigin.x);
    GOVPageBoxSupport::LoadDouble(stored, 5, fNewOrigin.y);
    GOVPageBoxSupport::LoadBool(stored, 6, fUseRotation);
    GOVPageBoxSupport::LoadDouble(stored, 7, fXTranslation);
    GOVPageBoxSupport::LoadDouble(stored, 8, fYTranslation);
    UpdateParameters();
}

// The casts give each parameter its published type. ApplyParameters reads the boxes and the anchor
// through locals of the same enum types, so a type changed here has to change there too.
#define OV_MOVE_PAGE_BOX_PARAMETERS(Put)                                               \
    Put(GBuffer("MoveType"), GValue(fMoveType));                                       \
    Put(GBuffer("SourceBox"), GValue(static_cast<GOPage::PageBoxType>(fSourceBox)));   \
    Put(GBuffer("TargetBox"), GValue(static_cast<GOPage::PageBoxType>(fTargetBox)));   \
    Put(GBuffer("AnchorPoint"), GValue(static_cast<GPositionSupport::Position>(fAnchorPoint))); \
    Put(GBuffer("NewOrigin"), GValue(fNewOrigin));                                     \
    Put(GBuffer("UseRotation"), GValue(fUseRotation));                                 \
    Put(GBuffer("XTranslation"), GValue(fXTranslation));                               \
    Put(GBuffer("YTranslation"), GValue(fYTranslation));

void GOVChangeMovePageBox::PublishParameters() { OV_MOVE_PAGE_BOX_PARAMETERS(SetParameter) }

void GOVChangeMovePageBox::UpdateParameters() { OV_MOVE_PAGE_BOX_PARAMETERS(ReplaceParameter) }

#undef OV_MOVE_PAGE_BOX_PARAMETERS

void GOVChangeMovePageBox::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "MoveType", fMoveType);
    auto source = static_cast<GOPage::PageBoxType>(fSourceBox);
    GOVDocumentSupport::ReadParameter(*this, "SourceBox", source);
    fSourceBox = source;
    auto target = static_cast<GOPage::PageBoxType>(fTargetBox);
    GOVDocumentSupport::ReadParameter(*this, "TargetBox", target);
    fTargetBox = target;
    auto anchor = static_cast<GPositionSupport::Position>(fAnchorPoint);
    GOVDocumentSupport::ReadParameter(*this, "AnchorPoint", anchor);
    fAnchorPoint = anchor;
    GOVDocumentSupport::ReadParameter(*this, "NewOrigin", fNewOrigin);
    GOVDocumentSupport::ReadParameter(*this, "UseRotation", fUseRotation);
    GOVDocumentSupport::ReadParameter(*this, "XTranslation", fXTranslation);
    GOVDocumentSupport::ReadParameter(*this, "YTranslation", fYTranslation);
}

void GOVChangeMovePageBox::SetUpMessages() {
    // An unknown move type borrows the message of type 0, although Offset gives it no movement at
    // all.
    const bool known = fMoveType >= kToAnchor && fMoveType <= kByOffset;
    SetMessage(kGOVMovePageBoxMessages + (known ? fMoveType : 0));
    SetRecordValue(GBuffer("BoxType"), kGOVMovePageBoxBoxWords + GOVMovePageBoxKind(fSourceBox));
    // The values of all three move types are recorded whatever the current type is, so each
    // message finds the ones it mentions.
    SetRecordValue(GBuffer("BoxTypeTarget"), kGOVMovePageBoxBoxWords + GOVMovePageBoxKind(fTargetBox));
    SetRecordValue(GBuffer("AnchorPoint"), kGOVMovePageBoxCornerWords + GOVMovePageBoxCorner(fAnchorPoint));
    GrRecordConfiguration* configuration = GetConfiguration();
    GOVPageBoxSupport::PutRunValue(configuration, "PositionX", GOVPageBoxSupport::LengthValue(fNewOrigin.x));
    GOVPageBoxSupport::PutRunValue(configuration, "PositionY", GOVPageBoxSupport::LengthValue(fNewOrigin.y));
    GOVPageBoxSupport::PutRunValue(configuration, "TranslationX", GOVPageBoxSupport::LengthValue(fXTranslation));
    GOVPageBoxSupport::PutRunValue(configuration, "TranslationY", GOVPageBoxSupport::LengthValue(fYTranslation));
    GOVPageBoxSupport::PutRunValue(configuration, "UsePageRotation",
                                   GAutoPtr<GrValue>(new GrValueBool(fUseRotation)));
}

void GOVChangeMovePageBox::LogPage(GOPage*) { LogHit(); }

// Gives the distance in page axes, and (0, 0) for a null page or an unknown move type, which
// ChangeBeginPage then treats as nothing to do.
GPointBase<double> GOVChangeMovePageBox::Offset(GOPage* page) const {
    if (!page) return GPointBase<double>(0, 0);
    const GRectBase<double> source = page->GetBox(GOVMovePageBoxKind(fSourceBox), false);
    // Rotation 0 makes anchors and offsets refer to the unrotated page; otherwise "lower left"
    // means the corner seen there on the displayed page.
    const int32_t r = fUseRotation ? page->GetRotate() : 0;
    switch (fMoveType) {
        case kToAnchor: {
            const GRectBase<double> target = page->GetBox(GOVMovePageBoxKind(fTargetBox), false);
            // Both boxes use the same anchor and rotation. With a target of (0, 0) to (600, 800),
            // a source of (20, 30) to (580, 770) and the lower-left anchor at rotation 0, the
            // offset is (-20, -30); with the upper-right anchor it is (20, 30).
            const GPointBase<double> t = GAnchorPoint(target, fAnchorPoint, r);
            const GPointBase<double> s = GAnchorPoint(source, fAnchorPoint, r);
            return GPointBase<double>(t.x - s.x, t.y - s.y);
        }
        case kToOrigin: {
            // Corner 1 is the lower left, whatever fAnchorPoint says. At rotation 0, a corner at
            // (20, 30) and a new origin of (5, 5) give (-15, -25).
            const GPointBase<double> p = GAnchorPoint(source, 1, r);
            const GPointBase<double> to = GOVMovePageBoxTurned(fNewOrigin.x, fNewOrigin.y, r);
            return GPointBase<double>(to.x - p.x, to.y - p.y);
        }
        // The source box plays no part in this distance, so running the change again shifts the
        // box again, unlike the other two types, which settle once the target is reached.
        case kByOffset: return GOVMovePageBoxTurned(fXTranslation, fYTranslation, r);
        default: return GPointBase<double>(0, 0);
    }
}

int32_t GOVChangeMovePageBox::ChangeBeginPage(GOPage* page) {
    if (!page) return 0;
    const GPointBase<double> d = Offset(page);
    // A box with an unbounded side has no place to move to.
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) return 0;
    // Both parts must be under 0.001 for the page to be left alone and unreported: (0.0005, 0.2)
    // still moves the box. The finite check has to come first, since a NaN would fail this
    // comparison and reach the box.
    if (std::fabs(d.x) < kGOVMovePageBoxTolerance && std::fabs(d.y) < kGOVMovePageBoxTolerance) return 0;
    const int32_t kind = GOVMovePageBoxKind(fSourceBox);
    // Uses the same kind and flag as Offset, so the box that is shifted is the one that was
    // measured.
    GRectBase<double> box = page->GetBox(kind, false);
    // Adding the same distance to opposite edges keeps width and height: (20, 30) to (580, 770)
    // moved by (-20, -30) becomes (0, 0) to (560, 740).
    box = GRectBase<double>(box.left + d.x, box.bottom + d.y, box.right + d.x, box.top + d.y);
    page->SetBox(kind, box, false);
    return 1;
}
