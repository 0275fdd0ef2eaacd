#pragma once
// Selects the objects whose ICC-based colour (Indexed spaces by their base)
// carries the very profile of the document's PDF/X output intent, compared
// by profile identifier, so that the same bytes in another stream, or with
// another rendering intent in the header, count as the same profile. An
// intent that only refers to its profile (DestOutputProfileRef) is compared
// by the digest of the whole profile against its "CheckSum". Without a
// usable PDF/X output intent nothing is selected.
#include <cstdint>

#include "GBuffer.h"
#include "GOVSelectColorSpaceBase.h"

class GOVSelectICCDiffOutputIntent : public GOVSelectColorSpaceBase {
public:
    static constexpr int32_t kIdentity = 4408;

    GOVSelectICCDiffOutputIntent(bool selectFill, bool selectStroke);
    GOVSelectICCDiffOutputIntent(const GOVSelectICCDiffOutputIntent& other);
    // The prototype looks at fill and stroke.
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;

    // Reads the reference from the document's output intent.
    bool SelectDocument(GODocument* object) override;
    bool SelectColorSpace(GOColorSpaceResource* space) override;

    // The reference read at the document: the profile identifier, or the
    // intent's check sum; empty when there is none.
    const GBuffer& GetReference() const { return fReference; }
    bool ComparesWholeProfile() const { return fByChecksum; }

private:
    GBuffer fReference;
    bool fByChecksum = false;
};
