#pragma once
// "Check for skewed objects": reports the objects that GOVSelectSkewed
// picks. It has no settings of its own.
#include <cstdint>

#include "GOVObjectSelectionCheck.h"

class GOVCheckSkewed : public GOVObjectSelectionCheck {
public:
    static constexpr int32_t kIdentity = 1125;

    GOVCheckSkewed();
    GOVCheckSkewed(const GOVCheckSkewed& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckSkewed(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
};
