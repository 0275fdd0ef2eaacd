#pragma once
// A tiling pattern's content.
#include "GOContent.h"

class GOTilingPatternContent : public GOContent {
public:
    using GOContent::GOContent;

    static constexpr int32_t kKind = 9;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
