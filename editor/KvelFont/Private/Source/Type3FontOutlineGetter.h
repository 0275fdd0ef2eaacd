#pragma once
// The outline of a Type 3 glyph: a visitor of the glyph procedure's content
// that collects the outlines of what it paints, in the procedure's own
// space (the font matrix is not applied), in the editor's lengths.
#include <memory>

#include "GODefaultExHandler.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"

class GOType3FontResource;

namespace KvelObj {
class Compound;
}

namespace KvelFont {

class Type3FontOutlineGetter : public GOVDefault {
public:
    Type3FontOutlineGetter();
    ~Type3FontOutlineGetter() override;

    void VisitInlineImage(GOInlineImage* image) override;
    void VisitPath(GOPath* path) override;

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    // The collected outlines, or none; the caller owns them.
    KvelObj::Compound* GetOutline();

    // The outline of the glyph procedure of a one-byte code; none when the
    // font has no procedure for it or the procedure paints nothing that
    // contributes.
    static KvelObj::Compound* OutlineOfCode(GOType3FontResource& font, int32_t code);

private:
    KvelObj::Compound& Outline();

    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
    KvelObj::Compound* fOutline = nullptr;
};

}  // namespace KvelFont
