#pragma once
// The content of one glyph of a Type 3 font.
#include "GOContent.h"

class GOType3GlyphContent : public GOContent {
public:
    using GOContent::GOContent;

    static constexpr int32_t kKind = 8;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
