#pragma once
// Selects objects by their fill and stroke overprint flags (identity
// 2103). Every examined side that applies to the object must have the
// selected state, and at least one must apply: paths and text have both
// sides, the other elements only the fill side; a form XObject is never
// selected by its own flags.
#include <cstdint>
#include <string>

#include "GOVDefaultSelect.h"

class GOVSelectByOverprint : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 2103;
    // The constructor's value that leaves a side unexamined.
    static constexpr int32_t kLeaveAlone = 999;

    // Each side: 999 not examined, 1 selected when it overprints, any
    // other value selected when it does not.
    GOVSelectByOverprint(int32_t fill, int32_t stroke);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    bool IsReady(GString& message) override;

    // Key 1: bit 0 the fill state, 1 the fill check, 2 the stroke state,
    // 3 the stroke check.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectPath(GOPath* object) override;
    bool SelectText(GOText* object) override;
    bool SelectElement(GOElement* object) override;
    bool SelectBeginForm(GOForm* object) override;

    bool GetFillCheck() const { return fFillCheck; }
    bool GetFillState() const { return fFillState; }
    bool GetStrokeCheck() const { return fStrokeCheck; }
    bool GetStrokeState() const { return fStrokeState; }
    // The constructor's arguments that give these settings, "(1, 999)".
    std::string DescribeArguments() const;

private:
    bool SelectPainted(bool filled, bool fillOverprint, bool stroked, bool strokeOverprint) const;

    bool fFillCheck = true;
    bool fFillState = true;
    bool fStrokeCheck = true;
    bool fStrokeState = true;
};
