#pragma once
// The base of the font checks that judge by a PDF/A level: 0 PDF/A-1a,
// 1 PDF/A-1b, 2 PDF/A-2a, 3 PDF/A-2b, 4 PDF/A-2u; a level outside 0 to 4
// counts as PDF/A-1. The level is stored under key 0 and published as
// "PDFAVersion".
#include <cstdint>

#include "GOVFontCheck.h"

class GOVPDFALevelCheck : public GOVFontCheck {
public:
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    int32_t GetPDFALevel() const { return fLevel; }
    // PDF/A-2 (levels 2 to 4).
    bool IsPartTwo() const { return fLevel >= 2 && fLevel <= 4; }

protected:
    GOVPDFALevelCheck(int32_t identity, int32_t hitMessage, int32_t notCheckableMessage, int32_t level);
    GOVPDFALevelCheck(const GOVPDFALevelCheck& other) = default;

private:
    int32_t fLevel;
};
