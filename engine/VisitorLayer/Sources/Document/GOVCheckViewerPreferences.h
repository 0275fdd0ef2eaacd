#pragma once
// Check of the viewer preferences PDF/X allows (identity 4317): in a
// document where some page has a BleedBox of its own, each of ViewArea,
// ViewClip, PrintArea and PrintClip that names a box other than the bleed
// box or the media box is recorded with the box and the preference; each
// marks the PDF/X category failed when the check is one of its rules.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckViewerPreferences : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4317;

    GOVCheckViewerPreferences();
    GOVCheckViewerPreferences(const GOVCheckViewerPreferences& other);

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;

    void LogDocument(GODocument* document) override;

    // Whether a page's own dictionary holds a BleedBox array (inherited
    // boxes do not count); false when the pages cannot be read.
    static bool HasPageWithOwnBleedBox(GODocument& document);
};
