#pragma once
// Reports ICC-based colour spaces whose "N" is not the number of colour
// components of their profile's data colour space (identity 4792): colour
// space resources (an Indexed or pattern space through its base) and the
// blending space of pages and form XObjects that are transparency groups.
// A profile whose data colour space is unknown, or that cannot be read,
// is left to the checks of damage. Every hit marks the shared compliance
// flag failed.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GBuffer;
class GOColorSpaceResource;

class GOVCheckICCComponents : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4792;

    GOVCheckICCComponents();
    GOVCheckICCComponents(const GOVCheckICCComponents& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override { return new GOVCheckICCComponents(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    void LogColorSpaceResource(GOColorSpaceResource* object) override;
    void LogPage(GOPage* object) override;
    void LogForm(GOForm* object) override;
    void LogDocument(GODocument*) override {}

    // The colour components of an ICC data colour space signature ("RGB ",
    // "CMYK", "3CLR" ...); 0 for one that is not known.
    static int32_t ComponentsOf(const GBuffer& signature);
    // Whether the space, or the ICC-based space under it, has an "N" other
    // than its profile's components.
    static bool Mismatches(GOColorSpaceResource* space);

private:
    void Test(GOColorSpaceResource* space);
};
