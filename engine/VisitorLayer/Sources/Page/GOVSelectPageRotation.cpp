/*
 * Answers once per page, when the page begins, by comparing two normalized angles, and hands that
 * stored answer to the objects that follow through fLastResult. SelectObject therefore depends on
 * being called after the SelectBeginPage of its own page. The angle travels between the field, the
 * stored dictionary and the "Rotate" parameter through the save, load and parameter methods.
 */
#include "GOVSelectPageRotation.h"

#include "GBuffer.h"
#include "GOPage.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVSelectPageRotationName = 494250;
constexpr int32_t kGOVSelectPageRotationDescription = 494251;
constexpr uint32_t kGOVSelectPageRotationCategory = 0x0C01FFE0u;

}  // namespace

// The remainder keeps the sign of the dividend, so one added turn is enough: -450 % 360 is -90,
// which becomes 270, while -360 gives 0 and stays 0.
int32_t GOVSelectPageRotation::Normalized(int32_t degrees) {
    const int32_t rest = degrees % 360;
    return rest < 0 ? rest + 360 : rest;
}

GOVSelectPageRotation::GOVSelectPageRotation(int32_t rotate) : fRotate(rotate) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVSelectPageRotationCategory);
    SetGroupingClass(kGroupAnywhere);
}

GOVSelectPageRotation::GOVSelectPageRotation(const GOVSelectPageRotation& other)
    : GOVDefaultSelect(other), fRotate(other.fRotate), fLastResult(other.fLastResult) {
    PublishParameters();
}

void GOVSelectPageRotation::Register() { GOVRegistry::RegisterPrototype(new GOVSelectPageRotation(0)); }

void GOVSelectPageRotation::GetName(GString& out) const { GStringTable::GetString(kGOVSelectPageRotationName, out); }

void GOVSelectPageRotation::GetDescription(GString& out) const {
    out = GOVDocumentSupport::FormatText(kGOVSelectPageRotationDescription, GString(fRotate));
}

void GOVSelectPageRotation::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fRotate); }

void GOVSelectPageRotation::LoadParameters(const GOValueDict& stored) {
    stored.GetLong(1, fRotate);
    UpdateParameters();
}

void GOVSelectPageRotation::PublishParameters() { SetParameter(GBuffer("Rotate"), GValue(fRotate)); }

void GOVSelectPageRotation::UpdateParameters() { ReplaceParameter(GBuffer("Rotate"), GValue(fRotate)); }

void GOVSelectPageRotation::ApplyParameters() { GOVDocumentSupport::ReadParameter(*this, "Rotate", fRotate); }

bool GOVSelectPageRotation::SelectBeginPage(GOPage* page) {
    fLastResult = page && Normalized(page->GetRotate()) == Normalized(fRotate);
    return fLastResult;
}

bool GOVSelectPageRotation::SelectObject(GOObject*) { return fLastResult; }

// Clears the answer left by the last page of a previous document, so nothing visited before the
// next SelectBeginPage inherits it.
bool GOVSelectPageRotation::SelectDocument(GODocument*) {
    fLastResult = false;
    return false;
}

bool GOVSelectPageRotation::SelectEndDocument(GODocument*) { return false; }
