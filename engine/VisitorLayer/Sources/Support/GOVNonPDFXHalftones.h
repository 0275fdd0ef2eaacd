#pragma once
// Halftones that PDF/X does not accept, and the fix that removes them from
// the graphics state of content elements. A halftone is not accepted when
// it has a HalftoneName, a type other than 1 or 5, or is of type 5 with a
// component that has a HalftoneName, is not of type 1, or is for a
// colorant other than Red, Green, Blue, Cyan, Magenta, Yellow, Black, Gray
// or Default. The name /Default (the device's own halftone) is accepted.
#include <cstdint>

#include "GAObject.h"
#include "GOVChange.h"
#include "GOVDefaultSelect.h"

class GOElement;

// Selection by graphics-state attributes (identity 2091); mode 1 selects
// the elements whose graphics state sets a halftone PDF/X does not accept.
class GOVSelectExtGState : public GOVDefaultSelect {
public:
    explicit GOVSelectExtGState(int32_t mode = 1);
    // The prototype is the halftone mode.
    static void Register();
    GOVisitorBase* Clone() const override { return new GOVSelectExtGState(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectElement(GOElement* object) override;

    // Whether PDF/X accepts the halftone (a missing one included).
    static bool IsPDFXHalftone(const GAObject& halftone);

private:
    int32_t fMode;
};

// Fix that removes the halftones PDF/X does not accept (identity 4314).
class GOVChangeRemoveNonPDFXHT : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4314;
    GOVChangeRemoveNonPDFXHT();
    static void Register();
    GOVisitorBase* Clone() const override { return new GOVChangeRemoveNonPDFXHT(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    // The family offers every selected graphic element here.
    int32_t ChangeElement(GOElement* object) override;

private:
    GOVSelectExtGState fSelection{1};
};
