#pragma once
// Selects the paths, texts, images and shadings painted in a DeviceN space
// (Indexed and pattern spaces stand for the space under them) whose process
// colour space does not fit the document's output intent: a process space
// named for another colour model, or given as anything but a name, or an
// NChannel space without a process dictionary. Nothing is selected in a
// document without an output intent.
#include <cstdint>

#include "GOVDeviceNSpaceSelect.h"

class GOColorSpaceResource;

class GOVSelectDeviceNProcessCS : public GOVDeviceNSpaceSelect {
public:
    static constexpr int32_t kIdentity = 4373;

    GOVSelectDeviceNProcessCS();
    GOVSelectDeviceNProcessCS(const GOVSelectDeviceNProcessCS& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;

    bool SelectDocument(GODocument* object) override;

    // How a colour space's process colour space fares under an output-intent
    // kind: fine, named for another model or an array (a mismatch), of
    // another type (invalid), or an NChannel space without a process
    // dictionary.
    enum Verdict : int32_t { kFine = 0, kMismatch = 1, kInvalid = 2, kNoProcess = 3 };
    static Verdict Judge(GOColorSpaceResource* space, int32_t kind);
    bool HasWrongProcessSpace(GOColorSpaceResource* space) const;
    bool MatchesSpace(GOColorSpaceResource* space) const override { return HasWrongProcessSpace(space); }
    int32_t GetOutputIntentKind() const { return fKind; }
    void SetOutputIntentKind(int32_t kind) { fKind = kind; }

private:
    int32_t fKind;
};
