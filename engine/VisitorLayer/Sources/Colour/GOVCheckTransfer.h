#pragma once
// Reports transfer functions by purpose: 0 any object, 1 text and line
// art, 2 images (identities 1168 to 1170) report the elements that have
// one; 3 and 4 (4329, 4415) report the document once when an ExtGState
// its pages reach has one, 4 leaving out a "TR2" of /Default. Its selection
// is a GOVSelectTransfer of the purpose. A run reports elements or the
// document, never both; each hit marks the shared compliance flag failed.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVPurposeCheck.h"

class GOVCheckTransfer : public GOVPurposeCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    explicit GOVCheckTransfer(int32_t purpose);
    static void Register();
    GOVisitorBase* Clone() const override;
    // -1 for a purpose it does not know.
    static int32_t IdentityOf(int32_t purpose);

    void LogDocumentEnd() override;
    bool GetElementHitRecorded() const { return fElementHitRecorded; }

protected:
    void Hit() override;
    void WriteOtherLine(int32_t word, int32_t purpose) override;

private:
    bool fElementHitRecorded = false;
};
