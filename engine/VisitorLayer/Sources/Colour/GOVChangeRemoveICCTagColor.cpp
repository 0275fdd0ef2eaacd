/*
 * Replaces ICCBased colour spaces by the grey, RGB or CMYK device space that suits the profile, or
 * by a Lab space built from the profile's white and black points. ChangeColorSpaceResource picks
 * the replacement, keeps it in fMade and hands it to the walk's strategy; the shading, image, text
 * and path handlers then report through ReportReplacedResources. fState sets which colours the
 * strategy passes on, so SetState, LoadParameters and ApplyParameters call ApplyState after
 * changing it. FinishRun drops the replacements, so they must not be needed after the run.
 */
#include "GOVChangeRemoveICCTagColor.h"

#include <memory>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GBuffer.h"
#include "GException.h"
#include "GICCProfileReader.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOEngineColorSpaces.h"
#include "GOICCSpace.h"
#include "GOObjectFactory.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVUntagName = 400445;
constexpr int32_t kGOVUntagMessage = 4308113;
constexpr int32_t kGOVUntagReport = 308113;
constexpr uint32_t kGOVUntagCategory = 0x1000u;
// Written into stored parameters, so a new number would leave settings saved earlier without their
// state.
constexpr int32_t kGOVUntagKeyState = 1;
const char* const kGOVUntagStateParameter = "State";

struct GOVUntagXYZ {
    double x;
    double y;
    double z;
};

// Reads four bytes, high byte first; the caller must have checked that they exist. Each byte is
// widened before the shift because a high byte of 0x80 or more would overflow a signed int.
uint32_t GOVUntagWord(const uint8_t* at) {
    return (static_cast<uint32_t>(at[0]) << 24) | (static_cast<uint32_t>(at[1]) << 16) |
           (static_cast<uint32_t>(at[2]) << 8) | static_cast<uint32_t>(at[3]);
}

// The XYZ number of a tag of the profile's bytes ('XYZ ' type, three
// s15Fixed16 numbers); false when the tag is missing or does not fit.
bool GOVUntagReadXYZ(const GBuffer& profile, uint32_t signature, GOVUntagXYZ& out) {
    const auto* bytes = profile.Data();
    // A negative length counts as zero; converted directly it would become a huge unsigned size
    // and defeat the bounds checks below.
    const uint64_t size = static_cast<uint64_t>(profile.Length() > 0 ? profile.Length() : 0);
    // 132 bytes are the 128-byte header and the four-byte tag count read next.
    if (!bytes || size < 132) return false;
    const uint64_t count = GOVUntagWord(bytes + 128);
    // Dividing the remaining size keeps the whole tag table inside the buffer. With 156 bytes,
    // (156 - 132) / 12 allows two entries, and a count of 3 is refused.
    if (count > (size - 132) / 12) return false;
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* entry = bytes + 132 + 12 * i;
        if (GOVUntagWord(entry) != signature) continue;
        const uint64_t offset = GOVUntagWord(entry + 4);
        const uint64_t length = GOVUntagWord(entry + 8);
        // An XYZ tag needs 20 bytes: type, four reserved bytes and three four-byte numbers. The
        // offset is compared with the size first, since the unsigned subtraction would wrap for an
        // offset past the end.
        if (length < 20 || offset > size || size - offset < 20) return false;
        const uint8_t* tag = bytes + offset;
        if (GOVUntagWord(tag) != GICCProfileReader::Signature("XYZ ")) return false;
        double values[3];
        // The cast to a signed integer keeps negative numbers negative. The word 0x0000F6D6 is
        // 63190, and 63190 / 65536 gives about 0.9642.
        for (int32_t c = 0; c < 3; ++c)
            values[c] = static_cast<int32_t>(GOVUntagWord(tag + 8 + 4 * c)) / 65536.0;
        // The result is written on success alone, so a caller can preset a default and ignore the
        // return value, as GOVUntagLabArray does.
        out = GOVUntagXYZ{values[0], values[1], values[2]};
        return true;
    }
    return false;
}

GAArray GOVUntagNumbers(const GADoc& document, const GOVUntagXYZ& xyz) {
    GAArray array(document, kGADirect);
    for (double value : {xyz.x, xyz.y, xyz.z}) array.Append(GANumber(document, value, kGADirect));
    return array;
}

// [/Lab << /Range [-128 127 -128 127] /BlackPoint .. /WhitePoint .. >>] with
// the profile's points; a profile without them gets the D50 white and a
// black of zero, the points of the profile connection space.
GAArray GOVUntagLabArray(const GADoc& document, GOICCSpace* space) {
    GOVUntagXYZ white{0.9642, 1.0, 0.8249};
    GOVUntagXYZ black{0, 0, 0};
    std::unique_ptr<GICCProfileReader> reader(LoadICCProfile(space));
    if (reader && reader->HasProfile()) {
        const GBuffer& bytes = reader->GetData();
        // Each point is read on its own: a profile with a white point but no black point keeps the
        // zero black set above.
        GOVUntagReadXYZ(bytes, GICCProfileReader::Signature("wtpt"), white);
        GOVUntagReadXYZ(bytes, GICCProfileReader::Signature("bkpt"), black);
    }
    const GADict dict(document, kGADirect);
    GAArray range(document, kGADirect);
    for (double value : {-128.0, 127.0, -128.0, 127.0}) range.Append(GANumber(document, value, kGADirect));
    dict.Put(GName("Range"), range);
    dict.Put(GName("BlackPoint"), GOVUntagNumbers(document, black));
    dict.Put(GName("WhitePoint"), GOVUntagNumbers(document, white));
    // The outer array is the one indirect object; the name, the dictionary and its numbers are
    // direct objects inside it.
    GAArray array(document, kGAIndirect);
    array.Append(GAName(document, GBuffer("Lab"), kGADirect));
    array.Append(dict);
    return array;
}

}  // namespace

// Both the page content and the ICC spaces are asked for: the spaces are replaced, the content
// objects are reported. fState must be set before it is published and applied.
GOVChangeRemoveICCTagColor::GOVChangeRemoveICCTagColor(int32_t state) : fState(state) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    GetStrategy().AddTypes(GOTypeSet(GOICCSpace::kKind));
    WalkPatternCells();
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVUntagCategory);
    ApplyState(GetStrategy(), fState);
}

// fMade is left out on purpose of the copied state: a clone begins with no replacements from
// another run.
GOVChangeRemoveICCTagColor::GOVChangeRemoveICCTagColor(const GOVChangeRemoveICCTagColor& other)
    : GOVDefaultChange(other), fState(other.fState) {}

GOVChangeRemoveICCTagColor::~GOVChangeRemoveICCTagColor() = default;

void GOVChangeRemoveICCTagColor::Register() { GOVRegistry::RegisterPrototype(new GOVChangeRemoveICCTagColor()); }

GOVisitorBase* GOVChangeRemoveICCTagColor::Clone() const {
    GOVChangeRemoveICCTagColor* clone = new GOVChangeRemoveICCTagColor(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeRemoveICCTagColor::GetName(GString& out) const { GStringTable::GetString(kGOVUntagName, out); }

// State 0 clears both flags, 2 sets the first alone, 3 the second alone; 1 and every other value
// set both.
void GOVChangeRemoveICCTagColor::ApplyState(GOProcessingStrategyDefault& strategy, int32_t state) {
    strategy.SetVisitsResources(state != 0 && state != 3);
    strategy.SetSecondFlag(state != 0 && state != 2);
}

void GOVChangeRemoveICCTagColor::SetState(int32_t state) {
    fState = state;
    UpdateParameters();
    ApplyState(GetStrategy(), fState);
}

// State 1 is the default and is stored as version 1 without a key. State 3, for example, is stored
// as version 2 with the value 3.
void GOVChangeRemoveICCTagColor::SaveParameters(GOValueDict& stored) {
    if (fState == 1) {
        GOVDocumentSupport::StoreVersion(stored, 1);
        return;
    }
    stored.PutLong(kGOVUntagKeyState, fState);
    GOVDocumentSupport::StoreVersion(stored, 2);
}

void GOVChangeRemoveICCTagColor::LoadParameters(const GOValueDict& stored) {
    // Version 1 carries no state, so the default has to be set first; otherwise an earlier state
    // of this object would survive the load.
    fState = 1;
    if (GetStoredVersion(stored) == 2) GOVDocumentSupport::TakeLong(stored, kGOVUntagKeyState, fState);
    UpdateParameters();
    ApplyState(GetStrategy(), fState);
}

void GOVChangeRemoveICCTagColor::PublishParameters() {
    SetParameter(GBuffer(kGOVUntagStateParameter), GValue(fState));
}

void GOVChangeRemoveICCTagColor::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVUntagStateParameter), GValue(fState));
}

// Runs opposite to UpdateParameters: the published parameter is read back into fState, and the
// strategy has to follow.
void GOVChangeRemoveICCTagColor::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, kGOVUntagStateParameter, fState);
    ApplyState(GetStrategy(), fState);
}

void GOVChangeRemoveICCTagColor::SetUpMessages() { SetMessage(kGOVUntagMessage); }

bool GOVChangeRemoveICCTagColor::WriteRecordReport(XAReportRecordCursor& record) {
    return WriteFixedRecord(record, kGOVUntagReport);
}

void GOVChangeRemoveICCTagColor::FinishRun() {
    fMade.RemoveAll();
    GOVDefaultChange::FinishRun();
}

// Returns 3 when the space was replaced and 0 when it stays. A space without a suitable
// replacement is left alone and not logged.
int32_t GOVChangeRemoveICCTagColor::ChangeColorSpaceResource(GOColorSpaceResource* space) {
    if (!space || space->GetColorSpaceType() != GOColorSpaceResource::kICCBased) return 0;
    auto* icc = static_cast<GOICCSpace*>(space);
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) return 0;
    GOColorSpaceResource* replacement = nullptr;
    switch (GetICCEngineModel(icc)) {
        case 10: replacement = factory->GetDeviceGraySpace(); break;
        case 11: replacement = factory->GetDeviceRGBSpace(); break;
        case 12: replacement = factory->GetDeviceCMYKSpace(); break;
        case 13: replacement = factory->CreateColorSpace(GOVUntagLabArray(space->GetObject().GetDoc(), icc), false); break;
        // For other engine models the number of components decides: 1, 3 or 4 choose grey, RGB or
        // CMYK. Any other number, such as 2, leaves replacement null.
        default: {
            int32_t n = 0;
            try {
                n = icc->GetComponentCount();
            } catch (const GException&) {
                // A profile whose component count cannot be obtained is treated as having none, so
                // one bad space does not end the walk.
                n = 0;
            }
            if (n == 1) replacement = factory->GetDeviceGraySpace();
            if (n == 3) replacement = factory->GetDeviceRGBSpace();
            if (n == 4) replacement = factory->GetDeviceCMYKSpace();
            break;
        }
    }
    if (!replacement) return 0;
    // The table holds the replacement until FinishRun, beyond the end of this call, while the walk
    // works with it.
    fMade.Append(GSharedObject<GOColorSpaceResource>(replacement));
    GetWalkStrategy()->ReplaceResource(space, replacement, false);
    LogHit();
    return 3;
}

// The content handlers ignore their argument, because the replacing was done when the colour space
// itself was visited.
int32_t GOVChangeRemoveICCTagColor::ChangeShading(GOShading*) { return ReportReplacedResources(); }
int32_t GOVChangeRemoveICCTagColor::ChangeImageInterface(GOImageInterface*) { return ReportReplacedResources(); }
int32_t GOVChangeRemoveICCTagColor::ChangeText(GOText*) { return ReportReplacedResources(); }
int32_t GOVChangeRemoveICCTagColor::ChangePath(GOPath*) { return ReportReplacedResources(); }
