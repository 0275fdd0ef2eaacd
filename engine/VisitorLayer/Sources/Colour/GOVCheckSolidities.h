#pragma once
// Reports every use of a DeviceN colour space whose mixing hints give a
// colorant a solidity that differs by more than 0.1 from the one an
// earlier DeviceN space gave the same colorant name (as written, byte for
// byte). A "Default" entry stands for the colorants the space names no
// solidity for. The first solidity of a name stays the one later uses are
// compared with; one space gives at most one hit, which marks the shared
// compliance flag failed.
#include <cstdint>

#include "GBuffer.h"
#include "GDict.h"
#include "GOVSpotConsistencyCheck.h"

class GOColorSpaceResource;

class GOVCheckSolidities : public GOVSpotConsistencyCheck {
public:
    static constexpr int32_t kIdentity = 4375;
    static constexpr double kTolerance = 0.1;

    GOVCheckSolidities();
    // The copy starts with no names remembered.
    GOVCheckSolidities(const GOVCheckSolidities& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;

    void SetUpMessages() override;
    bool IsInconsistent(GOColorSpaceResource* space) override;
    // The remembered solidity of the colorant; false when none.
    bool GetSolidity(const GBuffer& colorant, double& out) const { return fFirst.Get(colorant, out); }

private:
    // Compares one solidity with the remembered one, remembering it when new.
    bool Differs(const GBuffer& colorant, double solidity);

    GDict<GBuffer, double> fFirst;
};
