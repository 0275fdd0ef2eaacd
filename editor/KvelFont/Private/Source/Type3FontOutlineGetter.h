#pragma once
// The outline of a Type 3 glyph: a visitor of the glyph procedure's content
// that collects the outlines of what it paints, in the procedure's own
// space (the font matrix is not applied), in the editor's lengths.
#include <memory>

#include "GODefaultExHandler.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"

class GOSubPath;
class GOType3FontResource;
template <class T>
class GMatrixBase;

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

// The contours of a sub-path mapped by the matrix, one per piece (a move,
// a rectangle); none when it has no pieces.
KvelObj::Compound* SubPathToCompound(const GOSubPath& subPath, const GMatrixBase<double>& matrix);
// The outline of the stroke of the contours: both sides spread by half the
// line width (kept within the working area's span), with the PDF line join
// (a miter join passed as the kernel's mitred bevel), cap and miter limit.
KvelObj::Compound* StrokeOutline(KvelObj::Compound& contours, double lineWidth, int32_t lineJoin, int32_t lineCap,
                                 double miterLimit);

}  // namespace KvelFont
