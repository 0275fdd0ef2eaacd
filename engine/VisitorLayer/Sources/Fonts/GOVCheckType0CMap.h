#pragma once
// Reports composite fonts whose CMap PDF/A does not allow (identity 4601):
// a CMap named that is not one of the predefined CMaps; an embedded CMap
// whose dictionary's WMode differs from its program's, or that uses a CMap
// other than a predefined one; a CMap whose Registry and Ordering differ
// from the CIDFont's, the Identity CMaps excepted. An embedded CMap whose
// program does not parse is reported as not checkable. The mode is stored
// (key 0); mode 2 holds PDF/A-1's stricter rule, under which every CMap but
// Identity-H and Identity-V is embedded: no other one is named, by the font
// or as the CMap an embedded one uses, and an embedded CMap may use another
// embedded one. Every other mode judges alike.
#include <cstdint>
#include <string>

#include "GOVFontCheck.h"

class GOVCheckType0CMap : public GOVFontCheck {
public:
    static constexpr int32_t kIdentity = 4601;
    explicit GOVCheckType0CMap(int32_t mode);
    GOVCheckType0CMap(const GOVCheckType0CMap& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;

    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;

    int32_t Judge(GOFontResource* font, GOTextBase* text) override;
    bool JudgesFontAlone() const override { return true; }

    int32_t GetMode() const { return fMode; }
    // One of the predefined CMaps; `ordering` gets its character collection
    // ("Identity" for the Identity CMaps).
    static bool IsPredefinedCMap(const std::string& name, std::string& ordering);

private:
    int32_t fMode;
};
