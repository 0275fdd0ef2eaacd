#pragma once
// The fix "Remove PostScript" (identity 1041): deletes selected inline
// PostScript (the PS operator) and PostScript XObjects from page content and
// annotation appearances, each with a record "Removed embedded PostScript
// fragments". The box logger is not told of these removals; the change
// logger is, so that a certified document's edit log holds them.
#include <cstdint>

#include "GOVRemove.h"

class GOContentObject;

class GOVRemovePSX : public GOVDefaultRemoveBase {
public:
    static constexpr int32_t kIdentity = 1041;

    GOVRemovePSX();
    GOVRemovePSX(const GOVRemovePSX& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVRemovePSX(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SetUpMessages() override;
    int32_t GetActionID() const override { return kIdentity; }

    int32_t RemoveInlinePS(GOInlinePS* object) override;
    int32_t RemovePSXObject(GOPSXObject* object) override;

private:
    // Answers 5: removed, with the change logger told here.
    int32_t RemovePostScript(GOContentObject* object, bool boxed);
};
