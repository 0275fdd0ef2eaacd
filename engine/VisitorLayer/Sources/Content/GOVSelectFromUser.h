#pragma once
// Selects the objects that the user marked (user-mark bit 0x1). Made by the
// tools that restrict a run to the user's selection; it has no identity and
// is never registered.
#include "GOVDefaultSelect.h"

class GOVSelectFromUser : public GOVDefaultSelect {
public:
    static constexpr uint32_t kUserSelection = 0x1;

    GOVSelectFromUser() = default;
    // A new default one (the logging settings are not carried over).
    GOVisitorBase* Clone() const override { return new GOVSelectFromUser(); }
    bool SelectObject(GOObject* object) override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
};
