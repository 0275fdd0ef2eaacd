#pragma once
// Reports embedded fonts that lack a glyph for a code the selected text
// shows (identity 4324): a glyph name the program does not have, a code
// its cmap does not map, a CID or glyph index beyond the program. A font
// whose program does not parse, or a composite font whose CMap is not
// loaded, is reported as not checkable. It may be set to leave out text
// that paints nothing. "CheckRemovedBySubsetting" is kept and stored (key 0) for the
// editors; the judgement does not depend on it.
#include <cstdint>

#include "GOVFontCheck.h"

class GOVCheckMissingCharacters : public GOVFontCheck {
public:
    static constexpr int32_t kIdentity = 4324;
    GOVCheckMissingCharacters();
    GOVCheckMissingCharacters(const GOVCheckMissingCharacters& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;

    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    int32_t Judge(GOFontResource* font, GOTextBase* text) override;
    bool ConcernsRendering() const override { return true; }

    bool GetCheckRemovedBySubsetting() const { return fCheckRemovedBySubsetting != 0; }

private:
    int32_t fCheckRemovedBySubsetting = 0;
};
