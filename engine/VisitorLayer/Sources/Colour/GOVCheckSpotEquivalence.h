#pragma once
// Reports every use of a Separation colour space whose definition (PDF
// object: alternate space and tint transform, references followed) is not
// equivalent to the first Separation of the same colorant name met in the
// run. A DeviceN space takes part through the Separation spaces its
// Colorants entry gives. Names are compared as written, byte for byte; the
// first definition of a name stays the one later uses are compared with.
// Every hit marks the shared compliance flag failed.
#include <cstdint>

#include "GBuffer.h"
#include "GDict.h"
#include "GOVSpotConsistencyCheck.h"
#include "GSharedObject.h"

class GOColorSpaceResource;

class GOVCheckSpotEquivalence : public GOVSpotConsistencyCheck {
public:
    static constexpr int32_t kIdentity = 4377;

    GOVCheckSpotEquivalence();
    // The copy starts with no names remembered.
    GOVCheckSpotEquivalence(const GOVCheckSpotEquivalence& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;

    void SetUpMessages() override;
    bool IsInconsistent(GOColorSpaceResource* space) override;
    int32_t GetRememberedCount() const { return fFirst.Count(); }

private:
    bool IsInconsistentSeparation(GOColorSpaceResource* separation);

    GDict<GBuffer, GSharedObject<GOColorSpaceResource>> fFirst;
};
