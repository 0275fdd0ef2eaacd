#pragma once
// "Check for flipped objects": reports the objects that GOVSelectFlipped
// picks (a mirroring matrix of their own). It has no settings of its own.
#include <cstdint>

#include "GOVObjectSelectionCheck.h"

class GOVCheckFlipped : public GOVObjectSelectionCheck {
public:
    static constexpr int32_t kIdentity = 1127;

    GOVCheckFlipped();
    GOVCheckFlipped(const GOVCheckFlipped& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckFlipped(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
};
