#pragma once
// Selection of the document whose access permission of the flag (1 print
// at any quality, 2 high-quality print, 3 print, 4 modify, 5 copy, 6
// annotate, 7 fill in forms, 8 accessibility, 9 assemble) is not in the
// required state (identity 4231).
#include <cstdint>

#include "GOVDocumentSelect.h"

class GOVSelectByDocPermissions : public GOVDocumentSelect {
public:
    static constexpr int32_t kIdentity = 4231;

    GOVSelectByDocPermissions(int32_t permission, bool state);
    GOVSelectByDocPermissions(const GOVSelectByDocPermissions& other) = default;

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    // Whether the permission bits grant the permission of the flag; flags
    // outside 1 to 9 count as not granted.
    static bool Grants(int32_t permissionBits, int32_t permission);

    int32_t GetPermission() const { return fPermission; }
    bool GetState() const { return fState; }

protected:
    bool Decide(GODocument& document) override;

private:
    int32_t fPermission;
    bool fState;
};
