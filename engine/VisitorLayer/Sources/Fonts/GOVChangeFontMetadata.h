#pragma once
// Fix that mends the metadata of the fonts of the selected text (identity
// 4751): a well-formed XMP packet behind filters is stored unfiltered, and
// a Metadata entry that is no readable, well-formed XMP packet is removed
// (such an entry shows nothing a reader could use).
#include <cstdint>

#include "GOVFontFix.h"

class GOVChangeFontMetadata : public GOVFontFix {
public:
    static constexpr int32_t kIdentity = 4751;
    GOVChangeFontMetadata();
    GOVChangeFontMetadata(const GOVChangeFontMetadata& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;

    int32_t Fix(GOFontResource* font, GOTextBase* text, int32_t& leftMessage) override;
};
