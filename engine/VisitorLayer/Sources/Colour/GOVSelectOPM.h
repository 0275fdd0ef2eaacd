#pragma once
// Selects overprinting objects by their overprint mode (identity 3241): an
// object whose fill (or stroke, as chosen) overprints is a candidate, and
// it is selected when its mode equals the chosen mode, or differs from it
// when that is asked. Whether the object is actually filled or stroked is
// not looked at; images and shading operators have only a fill side.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOVSelectOPM : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 3241;

    GOVSelectOPM(bool selectFill, bool selectStroke, int32_t opmState, bool selectIfNotEqual);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;

    // Keys 1 the mode, 2 the inequality, 3 and 4 the sides; stored as
    // version 1 with both sides and equality, 2 with both sides, else 3.
    int32_t GetVersion() const override { return 3; }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectPath(GOPath* object) override;
    bool SelectText(GOText* object) override;
    bool SelectImageBase(GOImageInterface* object) override;
    bool SelectShading(GOShading* object) override;

    bool GetSelectFill() const { return fSelectFill; }
    bool GetSelectStroke() const { return fSelectStroke; }
    int32_t GetOPMState() const { return fOPMState; }
    bool GetSelectIfNotEqual() const { return fSelectIfNotEqual; }

private:
    bool ModeMatches(const GOElement& element) const;
    bool SelectPainted(const GOElement& element) const;

    bool fSelectFill;
    bool fSelectStroke;
    int32_t fOPMState;
    bool fSelectIfNotEqual;
};
