/*
 * Gives paths, text and image masks one chosen fill colour, stroke colour or both. The state
 * selects the side: 2 fill, 3 stroke, 4 both, and other values change nothing. Each chosen colour
 * exists twice, as the lasting setting and as a run copy; PrepareRun makes the copy in the current
 * document, and the change methods read only the copy. A stored colour that cannot be loaded is
 * shown as black and flagged as missing, which keeps IsReady false until another colour is chosen.
 */
#include "GOVChangeColorUI.h"

#include "GBuffer.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpecValue.h"
#include "GOColorValue.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOImageInterface.h"
#include "GOObjectFactory.h"
#include "GOPath.h"
#include "GOSoftMaskContent.h"
#include "GOText.h"
#include "GOTintValue.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVChangeColorName = 410200;
// Indexed by state minus 1, and the text numbers do not follow the state order: state 1 takes
// 410204 and state 2 takes 410201.
constexpr int32_t kGOVChangeColorStateTexts[] = {410204, 410201, 410202, 410203};
constexpr int32_t kGOVChangeColorInvalid = 494110;
constexpr int32_t kGOVChangeColorMessage = 4308127;
constexpr int32_t kGOVChangeColorReport = 308127;
constexpr uint32_t kGOVChangeColorCertify = 0x1000u;
constexpr int32_t kGOVChangeColorKeyState = 1;
constexpr int32_t kGOVChangeColorKeyFillMode = 2;
constexpr int32_t kGOVChangeColorKeyStrokeMode = 3;
// First key for the colours, 15 below the largest int32_t and so well away from the small keys
// above. Saving and loading must start from the same key.
constexpr int32_t kGOVChangeColorColorKey = 2147483632;
const char* const kGOVChangeColorStateParameter = "State";
const char* const kGOVChangeColorFillParameter = "FillColor";
const char* const kGOVChangeColorStrokeParameter = "StrokeColor";

// DeviceGray 0: what a slot whose colour object is gone reads as.
GOColorSpec GOVChangeColorBlack() {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    // Without a factory the slot stays without a space, which IsReady rejects as well.
    if (!factory) return GOColorSpec();
    return GOColorSpec(factory->GetDeviceGraySpace(), new GOTintValue(0.0));
}

}  // namespace

GOVChangeColorUI::GOVChangeColorUI() {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    // Taken out after the wide set is added; the other way round the addition could bring it back.
    GetStrategy().RemoveTypes(GOTypeSet(GOSoftMaskContent::kKind));
    WalkPatternCells();
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVChangeColorCertify);
}

// The delegated constructor has already published the default values, so the parameters are
// updated once the colour and state are set. The run copy is not filled here: PrepareRun must come
// before the first change.
GOVChangeColorUI::GOVChangeColorUI(const GOColorSpec& color, bool fill) : GOVChangeColorUI() {
    if (fill) {
        fFill = color;
        fState = 2;
    } else {
        fStroke = color;
        fState = 3;
    }
    UpdateParameters();
}

// The run copies are left out because they may belong to another run's document. A clone therefore
// needs its own PrepareRun, or a setter, before it changes anything.
GOVChangeColorUI::GOVChangeColorUI(const GOVChangeColorUI& other)
    : GOVDefaultChange(other),
      fState(other.fState),
      fFill(other.fFill),
      fStroke(other.fStroke),
      fFillMode(other.fFillMode),
      fStrokeMode(other.fStrokeMode),
      fFillStored(other.fFillStored),
      fStrokeStored(other.fStrokeStored),
      fFillMissing(other.fFillMissing),
      fStrokeMissing(other.fStrokeMissing) {}

GOVChangeColorUI::~GOVChangeColorUI() = default;

void GOVChangeColorUI::Register() { GOVRegistry::RegisterPrototype(new GOVChangeColorUI()); }

GOVisitorBase* GOVChangeColorUI::Clone() const {
    GOVChangeColorUI* clone = new GOVChangeColorUI(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeColorUI::GetName(GString& out) const { GStringTable::GetString(kGOVChangeColorName, out); }

void GOVChangeColorUI::GetDescription(GString& out) const {
    // The range check guards the table index; a state outside 1 to 4 gets an empty description.
    if (fState >= 1 && fState <= 4)
        GStringTable::GetString(kGOVChangeColorStateTexts[fState - 1], out);
    else
        out = GString();
}

// Only slots that were stored with a colour are checked, whichever side the state selects; a slot
// that never had one passes. The missing flag is needed besides the space test because the black
// shown in place of a lost colour does have a space.
bool GOVChangeColorUI::IsReady(GString& message) {
    const bool badFill = fFillStored && (!fFill.HasColorSpace() || fFillMissing);
    const bool badStroke = fStrokeStored && (!fStroke.HasColorSpace() || fStrokeMissing);
    if (!badFill && !badStroke) return true;
    GStringTable::GetString(kGOVChangeColorInvalid, message);
    return false;
}

void GOVChangeColorUI::PrepareRun() {
    GOVDefaultChange::PrepareRun();
    GODocument* document = GOContext::CurrentDocument();
    // The setting itself is not touched, so the next run can copy it afresh into a different
    // document. Without a current document the setting is used directly.
    fRunFill = document ? GOVDocumentSupport::CopyColorInto(fFill, document->GetGADoc()) : fFill;
    fRunStroke = document ? GOVDocumentSupport::CopyColorInto(fStroke, document->GetGADoc()) : fStroke;
}

void GOVChangeColorUI::SetState(int32_t state) {
    fState = state;
    UpdateParameters();
}

void GOVChangeColorUI::SetFillColor(const GOColorSpec& color) {
    fFill = color;
    // The run copy is set too, so the new colour takes effect without another PrepareRun. An
    // explicit choice also ends the missing state of the slot.
    fRunFill = color;
    fFillMissing = false;
    UpdateParameters();
}

void GOVChangeColorUI::SetStrokeColor(const GOColorSpec& color) {
    fStroke = color;
    fRunStroke = color;
    fStrokeMissing = false;
    UpdateParameters();
}

void GOVChangeColorUI::SaveParameters(GOValueDict& stored) {
    stored.PutLong(kGOVChangeColorKeyState, fState);
    stored.PutLong(kGOVChangeColorKeyFillMode, fFillMode);
    stored.PutLong(kGOVChangeColorKeyStrokeMode, fStrokeMode);
    // The key goes in as a variable of its own, since the helper takes it together with the
    // colours; the constant stays the fixed starting point.
    int32_t key = kGOVChangeColorColorKey;
    SaveFillStrokeColors(stored, GetValueContainer(), key, GBuffer("2009"), fFill, fFill.HasColorSpace(), fStroke,
                         fStroke.HasColorSpace());
}

void GOVChangeColorUI::LoadParameters(const GOValueDict& stored) {
    // State, modes and colours are reset before reading, so that values from an earlier load do
    // not show through where the stored set has no entry.
    fState = 1;
    GOVDocumentSupport::TakeLong(stored, kGOVChangeColorKeyState, fState);
    fFillMode = 1;
    fStrokeMode = 1;
    GOVDocumentSupport::TakeLong(stored, kGOVChangeColorKeyFillMode, fFillMode);
    GOVDocumentSupport::TakeLong(stored, kGOVChangeColorKeyStrokeMode, fStrokeMode);
    fFill = GOColorSpec();
    fStroke = GOColorSpec();
    fFillStored = false;
    fStrokeStored = false;
    int32_t key = kGOVChangeColorColorKey;
    LoadFillStrokeColors(stored, GetValueContainer(), key, fFill, fFillStored, fStroke, fStrokeStored);
    // The flags must be worked out before black is filled in, because afterwards both slots have a
    // space and the loss could no longer be seen.
    fFillMissing = fFillStored && !fFill.HasColorSpace();
    fStrokeMissing = fStrokeStored && !fStroke.HasColorSpace();
    if (fFillMissing) fFill = GOVChangeColorBlack();
    if (fStrokeMissing) fStroke = GOVChangeColorBlack();
    fRunFill = fFill;
    fRunStroke = fStroke;
    UpdateParameters();
}

void GOVChangeColorUI::PublishParameters() {
    SetParameter(GBuffer(kGOVChangeColorStateParameter), GValue(fState));
    SetParameter(GBuffer(kGOVChangeColorFillParameter), GValue(fFill));
    SetParameter(GBuffer(kGOVChangeColorStrokeParameter), GValue(fStroke));
}

void GOVChangeColorUI::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVChangeColorStateParameter), GValue(fState));
    ReplaceParameter(GBuffer(kGOVChangeColorFillParameter), GValue(fFill));
    ReplaceParameter(GBuffer(kGOVChangeColorStrokeParameter), GValue(fStroke));
}

void GOVChangeColorUI::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, kGOVChangeColorStateParameter, fState);
    // The old colours are kept to tell a new choice from black that was merely read back. Reading
    // the same colour again leaves the flag set, and IsReady still refuses.
    const GOColorSpec fill = fFill, stroke = fStroke;
    GOVDocumentSupport::ReadParameter(*this, kGOVChangeColorFillParameter, fFill);
    GOVDocumentSupport::ReadParameter(*this, kGOVChangeColorStrokeParameter, fStroke);
    // A colour chosen in place of the stand-in of a missing one repairs the slot.
    if (fFill != fill) fFillMissing = false;
    if (fStroke != stroke) fStrokeMissing = false;
    fRunFill = fFill;
    fRunStroke = fStroke;
}

void GOVChangeColorUI::SetUpMessages() { SetMessage(kGOVChangeColorMessage); }

bool GOVChangeColorUI::WriteRecordReport(XAReportRecordCursor& record) {
    return WriteFixedRecord(record, kGOVChangeColorReport);
}

// A side changes only if the state selects it, the run copy has a space, the element paints that
// side and the colour differs. With state 4, a path that is filled in the chosen colour and has no
// stroke returns 0 and logs no hit. One hit covers both sides.
template <class Element>
int32_t GOVChangeColorUI::ChangeColors(Element* element) {
    if (!element) return 0;
    bool changed = false;
    if (fState == 3 || fState == 4) {
        if (fRunStroke.HasColorSpace() && element->IsStroked() && element->GetStrokeColor() != fRunStroke) {
            element->SetStrokeColor(fRunStroke);
            changed = true;
        }
    }
    if (fState == 2 || fState == 4) {
        if (fRunFill.HasColorSpace() && element->IsFilled() && element->GetFillColor() != fRunFill) {
            element->SetFillColor(fRunFill);
            changed = true;
        }
    }
    if (!changed) return 0;
    LogHit();
    return 3;
}

int32_t GOVChangeColorUI::ChangeText(GOText* object) { return ChangeColors(object); }
int32_t GOVChangeColorUI::ChangePath(GOPath* object) { return ChangeColors(object); }

int32_t GOVChangeColorUI::ChangeImageInterface(GOImageInterface* object) {
    // An image mask is painted with the fill colour, so state 3 does not affect it. Ordinary
    // images have colours of their own and are left alone.
    if (!object || !object->IsImageMask() || (fState != 2 && fState != 4)) return 0;
    if (!fRunFill.HasColorSpace()) return 0;
    GOColorSpec mask(object->GetMaskColor());
    // The value may be held apart from the mask colour. Without it the comparison below would see
    // a difference and report a change for a mask already in the chosen colour.
    if (!mask.GetValue() && object->GetMaskColorValue()) mask.SetValue(object->GetMaskColorValue()->Clone());
    if (mask == fRunFill) return 0;
    object->SetMaskColor(fRunFill);
    LogHit();
    return 3;
}
