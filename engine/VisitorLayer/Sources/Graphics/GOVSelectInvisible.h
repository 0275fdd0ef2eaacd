#pragma once
// Selects the objects that paint nothing: text and paths that are neither
// filled nor stroked (text in rendering mode 3, a path ended by "n"). Text
// that only clips is a clip object, not text, and is never selected. The
// text and path tests are the public selection hooks, so that a check or a
// removal can ask about one object.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOVSelectInvisible : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4202;

    GOVSelectInvisible();
    static void Register();
    GOVisitorBase* Clone() const override { return new GOVSelectInvisible(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    bool SelectText(GOText* object) override;
    bool SelectPath(GOPath* object) override;
};
