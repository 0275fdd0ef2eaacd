#pragma once
// Reports fonts with a Metadata stream that is filtered or is no
// well-formed XMP packet (identity 4752): on the font dictionary, its
// descriptor, its program, and for a composite font its CIDFont and the
// CIDFont's descriptor and program.
#include <cstdint>

#include "GOVFontCheck.h"

class GOVCheckFontMetadata : public GOVFontCheck {
public:
    static constexpr int32_t kIdentity = 4752;
    GOVCheckFontMetadata();
    GOVCheckFontMetadata(const GOVCheckFontMetadata& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;

    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    int32_t Judge(GOFontResource* font, GOTextBase* text) override;
    bool JudgesFontAlone() const override { return true; }
};
