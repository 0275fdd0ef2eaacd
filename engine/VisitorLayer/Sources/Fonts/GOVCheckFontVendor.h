#pragma once
// Reports fonts by their vendor (identity 3188): isNot 0 the fonts of the
// vendor, 1 the others, fonts whose vendor cannot be read among them. The
// vendor of an embedded TrueType or OpenType program is the one of its OS/2
// table (letter case and blanks around it do not count); a Type 1 or CFF
// program is the vendor's when its notice names the vendor. Unembedded
// fonts and Type 3 fonts have no program to read it from. An empty vendor
// names no vendor: nothing is reported.
#include <cstdint>
#include <string>

#include "GOVFontCheck.h"
#include "GString.h"

class GOVCheckFontVendor : public GOVFontCheck {
public:
    static constexpr int32_t kIdentity = 3188;
    GOVCheckFontVendor(const GString& vendor, int32_t isNot);
    GOVCheckFontVendor(const GOVCheckFontVendor& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;

    // The vendor under key 0, the flag under key 1; both as "CheckFontData"
    // (the vendor and whether fonts must be from it, that is isNot).
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;

    bool JudgesFontAlone() const override { return true; }
    int32_t Judge(GOFontResource* font, GOTextBase* text) override;

    const GString& GetVendor() const { return fVendor; }
    int32_t GetIsNot() const { return fIsNot; }

    enum Match : int32_t { kOther = 0, kSame = 1, kUnreadable = 2 };
    // Whether a program of the vendor id (sfnt) or notice (Type 1, CFF) is
    // the vendor's; an sfnt id wins over a notice.
    static int32_t MatchVendor(const std::string& vendor, bool isSfnt, const std::string& vendorID,
                               const std::string& notice);

private:
    GString fVendor;
    int32_t fIsNot;
};
