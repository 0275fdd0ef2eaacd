#pragma once
// Engine texts and the document model's texts in tests: the model's text of
// an engine text (its codes, adjustments, text state, the text matrix with
// the horizontal scaling, and the element's page matrix as its own
// transformation), and the way back into an engine text.
#include <memory>

#include "ClipConversion.h"
#include "ContentClasses.h"
#include "FontManager.h"
#include "GMatrixBase.h"
#include "GOFontResource.h"
#include "GOText.h"
#include "GOTextBase.h"

namespace textenginetest {

using EngineMatrix = GMatrixBase<double>;

// Null when the engine text has no font or the font list makes none of it.
inline std::unique_ptr<KvelDoc::Text> MakeModelText(GOTextBase& engine, KvelFont::FontManager& fonts,
                                                    const EngineMatrix& page) {
    GOFontResource* resource = engine.GetFont();
    if (resource == nullptr) return nullptr;
    KvelDoc::Text::FontRef font = fonts.GetFontForResource(resource);
    if (!font) return nullptr;
    std::unique_ptr<KvelDoc::Text> text(KvelDoc::ConvertText(engine, font));
    const EngineMatrix& tm = engine.GetTextMatrix();
    KvelObj::Transformation matrix(tm.a, tm.b, tm.c, tm.d, tm.e * 1000, tm.f * 1000);
    matrix *= KvelObj::Transformation(engine.GetHorizontalScaling(), 0, 0, 1, 0, 0);
    text->SetTextMatrix(matrix);
    text->SetTransformation(
        KvelObj::Transformation(page.a, page.b, page.c, page.d, page.e * 1000, page.f * 1000),
        KvelDoc::Transformable::kEverything);
    return text;
}

// The engine text takes the text's font, state, codes and adjustments, and
// its text matrix with the engine's horizontal scaling taken out again.
inline void WriteModelText(const KvelDoc::Text& text, GOText& engine) {
    KvelDoc::FillEngineText(text, engine);
    KvelObj::Transformation matrix = text.GetTextMatrix();
    const double h = engine.GetHorizontalScaling();
    if (h != 1 && h != 0) matrix *= KvelObj::Transformation(1 / h, 0, 0, 1, 0, 0);
    engine.SetTextMatrix(EngineMatrix(matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx / 1000, matrix.ty / 1000));
}

}  // namespace textenginetest
