#pragma once
// Selects the objects added last (user-mark bit 0x2), identity 2082.
#include "GOVDefaultSelect.h"

class GOVRegistrationBlock;

class GOVSelectLastAdded : public GOVDefaultSelect {
public:
    static constexpr uint32_t kLastAdded = 0x2;
    static constexpr int32_t kIdentity = 2082;

    GOVSelectLastAdded();
    // The registration of its one prototype.
    static GOVRegistrationBlock* MakeRegistration();
    GOVisitorBase* Clone() const override { return new GOVSelectLastAdded(*this); }
    void GetName(GString& out) const override;
    bool SelectObject(GOObject* object) override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
};
