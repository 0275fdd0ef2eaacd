#pragma once
// Selects the image and form XObjects that carry OPI information: their own
// "OPI" dictionary, or that of a form the walk has entered around them
// (identity 2087). Paths, text and every other kind are not selected; a
// form's end is not either.
#include <cstdint>

#include "GADict.h"
#include "GOVDefaultSelect.h"

class GOXObject;

class GOVSelectObjectsWithOPI : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 2087;

    GOVSelectObjectsWithOPI();
    GOVSelectObjectsWithOPI(const GOVSelectObjectsWithOPI& other) = default;

    static void Register();
    // The OPI dictionary that applies to an image or form: its own when it
    // is a dictionary, else that of the innermost entered form that has
    // one; invalid when there is none.
    static GADict ApplyingOPIDict(GOXObject* object);

    GOVisitorBase* Clone() const override { return new GOVSelectObjectsWithOPI(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectXObject(GOXObject* object) override;
};
