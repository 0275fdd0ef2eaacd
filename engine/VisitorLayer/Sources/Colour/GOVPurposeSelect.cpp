/*
 * Filters elements in two stages: the purpose first decides by element kind, then the derived
 * class tests for its graphics-state parameter. The purpose lives in fPurpose and is mirrored in
 * the published "Purpose" parameter, so code that changes one has to bring the other into line.
 */
#include "GOVPurposeSelect.h"

#include "GBuffer.h"
#include "GOElement.h"
#include "GOImageInterface.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOValueDict.h"
#include "GValue.h"

// A negative identity leaves the number unset. The parameter is published here from fPurpose,
// which the initialiser has already filled.
GOVPurposeSelect::GOVPurposeSelect(int32_t identity, int32_t purpose, uint32_t category) : fPurpose(purpose) {
    if (identity >= 0) SetIdentityNumber(identity);
    PublishParameters();
    SetCertifyCategory(category);
    SetGroupingClass(kGroupAnywhere);
}

void GOVPurposeSelect::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fPurpose); }

void GOVPurposeSelect::LoadParameters(const GOValueDict& stored) {
    stored.GetLong(1, fPurpose);
    // Replaces the value published by the constructor, which would otherwise still show the old
    // purpose.
    UpdateParameters();
}

void GOVPurposeSelect::PublishParameters() { SetParameter(GBuffer("Purpose"), GValue(fPurpose)); }

void GOVPurposeSelect::UpdateParameters() { ReplaceParameter(GBuffer("Purpose"), GValue(fPurpose)); }

void GOVPurposeSelect::ApplyParameters() { GOVDocumentSupport::ReadParameter(*this, "Purpose", fPurpose); }

bool GOVPurposeSelect::IsText(const GOElement& element) {
    return element.GetTypeSet().Intersects(GOTypeSet(GOText::kKind));
}

bool GOVPurposeSelect::IsPath(const GOElement& element) {
    return element.GetTypeSet().Intersects(GOTypeSet(GOPath::kKind));
}

bool GOVPurposeSelect::IsImage(const GOElement& element) {
    return element.GetTypeSet().Intersects(GOTypeSet(GOImageInterface::kKind));
}

bool GOVPurposeSelect::IsShading(const GOElement& element) {
    return element.GetTypeSet().Intersects(GOTypeSet(GOShading::kKind));
}

// A shading passes for purpose 0 but not for 1 or 2; a derived class can override this to serve
// further purposes.
bool GOVPurposeSelect::Examines(const GOElement& element) const {
    switch (fPurpose) {
        case 0: return true;
        case 1: return IsText(element) || IsPath(element);
        case 2: return IsImage(element);
        default: return false;
    }
}

bool GOVPurposeSelect::SelectElement(GOElement* object) {
    // The order matters: the null test guards both dereferences, and the parameter is looked up
    // just for elements of an examined kind.
    return object && Examines(*object) && CarriesParameter(*object);
}
