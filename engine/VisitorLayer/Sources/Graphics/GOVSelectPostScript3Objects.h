#pragma once
// Selects the content objects that a PostScript device can only render at
// LanguageLevel 3: smooth shadings painted with "sh"; objects painted in a
// DeviceN colour space (also as the base of an Indexed space), images
// included; and images masked by an explicit mask image or a colour-key
// range (image types 3 and 4); paths and text filled or stroked with a
// shading pattern (PatternType 2), which is a smooth shading too. Soft masks are transparency, which no
// PostScript level renders, and are not selected here.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOColorSpaceResource;
class GOElement;

class GOVSelectPostScript3Objects : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4227;

    GOVSelectPostScript3Objects();
    static void Register();
    GOVisitorBase* Clone() const override { return new GOVSelectPostScript3Objects(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    bool SelectElement(GOElement* object) override { return NeedsLevel3(object); }

    // Whether the element needs LanguageLevel 3.
    static bool NeedsLevel3(GOElement* element);
    // A DeviceN space, or an Indexed space over one.
    static bool IsDeviceN(GOColorSpaceResource* space);
    // A space that a LanguageLevel 2 device cannot paint in: DeviceN or a
    // shading pattern.
    static bool NeedsLevel3Space(GOColorSpaceResource* space);
};
