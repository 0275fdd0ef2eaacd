#pragma once
// Selects the paths, texts, images and shadings painted in a DeviceN space
// (NChannel included; Indexed and pattern spaces stand for the space under
// them) with a colorant that is neither a process colorant nor defined in
// the space's "Colorants" dictionary. A space without process components of
// its own takes those of the document's output intent; a document without
// one counts as CMYK.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOColorSpaceResource;

class GOVSelectDeviceNColorants : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4372;

    GOVSelectDeviceNColorants();
    GOVSelectDeviceNColorants(const GOVSelectDeviceNColorants& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;

    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    bool SelectDocument(GODocument* object) override;
    bool SelectPath(GOPath* object) override;
    bool SelectText(GOText* object) override;
    bool SelectImageBase(GOImageInterface* object) override;
    bool SelectShading(GOShading* object) override;

    bool HasUndefinedColorant(GOColorSpaceResource* space) const;
    int32_t GetOutputIntentKind() const { return fKind; }
    void SetOutputIntentKind(int32_t kind) { fKind = kind; }

private:
    int32_t fKind;
};
