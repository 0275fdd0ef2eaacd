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
// the elements whose graphics state sets a halftone PDF/X does not accept,
// mode 2 those PDF/A-2 does not accept: the same, except that a type 5
// halftone may screen any colorant, spot colours too (ISO 19005-2 6.2.5
// asks for types 1 and 5 and no HalftoneName alone). A mode other than 1 is
// stored under key 0.
class GOVSelectExtGState : public GOVDefaultSelect {
public:
    explicit GOVSelectExtGState(int32_t mode = 1);
    // The prototype is the halftone mode.
    static void Register();
    GOVisitorBase* Clone() const override { return new GOVSelectExtGState(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    bool SelectElement(GOElement* object) override;
    int32_t GetMode() const { return fMode; }

    // Whether PDF/X accepts the halftone (a missing one included); with
    // `anyColorant`, whether PDF/A-2 does.
    static bool IsPDFXHalftone(const GAObject& halftone, bool anyColorant = false);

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
