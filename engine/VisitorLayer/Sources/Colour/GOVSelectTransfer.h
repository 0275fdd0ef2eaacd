#pragma once
// Selects by the transfer functions of the graphics state (identity 4204),
// by purpose: 0 text, paths, shading operators and images, 1 text and
// paths, 2 images (image XObjects and inline images) that have a transfer
// function; 3 and 4 select no element but the document, at its end, when
// an ExtGState reachable from its pages' resources and annotations has a
// transfer function ("TR", or a "TR2" that is not null), 4 leaving out a
// "TR2" of /Default.
#include <cstdint>

#include "GOVPurposeSelect.h"

class GADoc;
class GExtGStateFunction;

class GOVSelectTransfer : public GOVPurposeSelect {
public:
    static constexpr int32_t kIdentity = 4204;

    explicit GOVSelectTransfer(int32_t purpose = 0) : GOVPurposeSelect(kIdentity, purpose, 0x1000u) {}
    GOVisitorBase* Clone() const override;

    // Purposes up to 3 are stored as version 1.
    int32_t GetVersion() const override { return 2; }
    void SaveParameters(GOValueDict& stored) override;

    bool SelectEndDocument(GODocument* object) override;

    // Hands the function every ExtGState dictionary that the resources and
    // annotations of the document's pages reach; of the annotations only
    // the appearances of trap networks and printer's marks when
    // `printedAppearancesOnly` is set.
    static void ScanDocumentExtGStates(const GADoc& doc, GExtGStateFunction& function,
                                       bool printedAppearancesOnly = false);
    // The transfer functions of the ExtGStates that the pages of the
    // document reach, counted as the document purposes count them.
    static int32_t CountDocumentTransfers(const GADoc& doc, bool skipDefault);

protected:
    bool Examines(const GOElement& element) const override;
    bool CarriesParameter(const GOElement& element) const override;
};
