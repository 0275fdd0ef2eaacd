/*
 * Reduces an annotation's subtype to a single bit and tests it against a mask, so one step can
 * pick several types at once. Most of the code keeps stored masks compatible: saving finds the
 * lowest format number that reproduces the mask, and loading completes the mask for the format it
 * was written in before the parameter is refreshed.
 */
#include "GOVSelectAnnotation.h"

#include "GADict.h"
#include "GAName.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVSelAnnotName = 494540;
constexpr uint32_t kGOVSelAnnotCategory = 3072u;
// The types that formats 1 and 2 did not know.
constexpr int32_t kGOVSelAnnotAfterFormat1 = 0x1ff0000;
// These are bits 19 to 24. The mask above covers bits 16 to 24 and so contains this one, which is
// why format 1 is tried first.
constexpr int32_t kGOVSelAnnotAfterFormat2 = 0x1f80000;
}  // namespace

int32_t GOVAnnotationTypeBit(const GOAnnotation& annotation) {
    GAObject subtype;
    annotation.GetDict().Get(subtype, GName("Subtype"));
    // A missing or non-name subtype counts as an "other" type, so bit 30 of the mask decides about
    // it.
    if (subtype.GetType() != kGAName) return GOAnnotation::kCustomCode;
    GBuffer name;
    GAName(subtype).GetString(name);
    return GOAnnotation::SubtypeCode(name);
}

GOVSelectAnnotation::GOVSelectAnnotation(int32_t mask) : fMask(mask) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVSelAnnotCategory);
    SetGroupingClass(kGroupAnywhere);
    PublishParameters();
}

void GOVSelectAnnotation::Register() { GOVRegistry::RegisterPrototype(new GOVSelectAnnotation(-1)); }

// A format fits only when MaskOfFormat would give the same mask back. With bit 30 set the newer
// types must all be set, without it all clear. The mask 0x40000 has no bit 30 and a bit in 16 to
// 24, but none in 19 to 24, so it is stored as format 2.
int32_t GOVSelectAnnotation::StoredFormat(int32_t mask) {
    if (mask & kOtherTypes) {
        if ((mask & kGOVSelAnnotAfterFormat1) == kGOVSelAnnotAfterFormat1) return 1;
        if ((mask & kGOVSelAnnotAfterFormat2) == kGOVSelAnnotAfterFormat2) return 2;
        return 3;
    }
    if ((mask & kGOVSelAnnotAfterFormat1) == 0) return 1;
    if ((mask & kGOVSelAnnotAfterFormat2) == 0) return 2;
    return 3;
}

int32_t GOVSelectAnnotation::MaskOfFormat(int32_t mask, int32_t format) {
    // Any format other than 2 and 3 is read as format 1. The mask 0x40040000 under format 2 has
    // bit 30, so bits 19 to 24 are added and it becomes 0x41FC0000.
    const int32_t unknown = format == 2 ? kGOVSelAnnotAfterFormat2 : format == 3 ? 0 : kGOVSelAnnotAfterFormat1;
    return (mask & kOtherTypes) ? (mask | unknown) : (mask & ~unknown);
}

GOVisitorBase* GOVSelectAnnotation::Clone() const {
    GOVSelectAnnotation* clone = new GOVSelectAnnotation(*this);
    clone->PublishParameters();
    return clone;
}

void GOVSelectAnnotation::GetName(GString& out) const { GStringTable::GetString(kGOVSelAnnotName, out); }
void GOVSelectAnnotation::GetDescription(GString& out) const { GStringTable::GetString(kGOVSelAnnotName, out); }

void GOVSelectAnnotation::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fMask);
    GOVDocumentSupport::StoreVersion(stored, StoredFormat(fMask));
}

void GOVSelectAnnotation::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeLong(stored, 1, fMask);
    // The mask has to be completed before it is published, so that field and parameter agree.
    fMask = MaskOfFormat(fMask, GetStoredVersion(stored));
    UpdateParameters();
}

void GOVSelectAnnotation::PublishParameters() { SetParameter(GBuffer("AnnotationTypes"), GValue(fMask)); }
void GOVSelectAnnotation::UpdateParameters() { ReplaceParameter(GBuffer("AnnotationTypes"), GValue(fMask)); }
void GOVSelectAnnotation::ApplyParameters() { GOVDocumentSupport::ReadParameter(*this, "AnnotationTypes", fMask); }

bool GOVSelectAnnotation::SelectAnnotation(GOAnnotation* object) {
    // A mask of 0 selects nothing, and the prototype's -1 selects every type.
    return object && (GOVAnnotationTypeBit(*object) & fMask) != 0;
}
