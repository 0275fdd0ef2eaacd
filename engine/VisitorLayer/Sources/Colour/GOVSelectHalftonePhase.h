#pragma once
// Selects the elements painted with a halftone phase (an "HTP" other than
// 0 0), of the kinds its purpose names: 0x800 paths, 0x4000 text, 0x8000
// images and inline images, 0x4ffc00 every element. With 0x4ffc00 it also
// selects the document, at its end, when an ExtGState reachable from the
// page tree has the key "HTP", whether or not any content applies it.
#include <cstdint>

#include "GOVPurposeSelect.h"

class GADoc;

class GOVSelectHalftonePhase : public GOVPurposeSelect {
public:
    static constexpr int32_t kEveryElement = 0x4ffc00;

    explicit GOVSelectHalftonePhase(int32_t purpose = kEveryElement) : GOVPurposeSelect(-1, purpose, 0x1f000u) {}
    GOVisitorBase* Clone() const override;

    bool SelectEndDocument(GODocument* object) override;

    // The ExtGStates with the key "HTP" reachable from the document's
    // page tree.
    static int32_t CountDocumentPhases(const GADoc& doc);

protected:
    bool Examines(const GOElement& element) const override;
    bool CarriesParameter(const GOElement& element) const override;
};
