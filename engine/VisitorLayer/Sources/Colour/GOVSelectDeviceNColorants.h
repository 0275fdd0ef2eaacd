#pragma once
// Selects the paths, texts, images and shadings painted in a DeviceN space
// (NChannel included; Indexed and pattern spaces stand for the space under
// them) with a colorant that is neither a process colorant nor defined in
// the space's "Colorants" dictionary. A space without process components of
// its own takes those of the document's output intent; a document without
// one counts as CMYK.
#include <cstdint>

#include "GOVDeviceNSpaceSelect.h"

class GOColorSpaceResource;

class GOVSelectDeviceNColorants : public GOVDeviceNSpaceSelect {
public:
    static constexpr int32_t kIdentity = 4372;

    GOVSelectDeviceNColorants();
    GOVSelectDeviceNColorants(const GOVSelectDeviceNColorants& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;

    bool SelectDocument(GODocument* object) override;

    bool HasUndefinedColorant(GOColorSpaceResource* space) const;
    bool MatchesSpace(GOColorSpaceResource* space) const override { return HasUndefinedColorant(space); }
    int32_t GetOutputIntentKind() const { return fKind; }
    void SetOutputIntentKind(int32_t kind) { fKind = kind; }

private:
    int32_t fKind;
};
