#pragma once
// Text used as a clip (rendering modes 4 to 7): the glyph outlines of a
// text part, painted nowhere, clipping what follows. It keeps the
// transformation in force where the text was shown.
#include "GMatrixBase.h"
#include "GOClippingObject.h"
#include "GOTextBase.h"

class GOClipText : public GOClippingObject, public GOTextBase {
public:
    // No string, the default graphics state's matrix.
    GOClipText();
    // A copy of `text` under the default graphics state's matrix.
    explicit GOClipText(const GOTextBase& text);
    GOClipText(const GOTextBase& text, const GMatrixBase<double>& matrix);
    GOClipText(const GOClipText& other);
    GOClipText(const GOClipText& other, GOCloneStrategy& strategy);
    GOClipText& operator=(const GOClipText&) = delete;

    static constexpr int32_t kKind = 26;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    // The text part's box and glyph test: a clip text clips to its glyphs.
    void GetBoundingBox(GRectBase<double>& out) const override { GOTextBase::GetBoundingBox(out); }
    bool IntersectsQuad(const GQuad& region, bool filled) const override { return HitTestGlyphs(region, filled); }
    using GOClippingObject::IntersectsQuad;
    void GetMatrix(GMatrixBase<double>& out) const override { out = fMatrix; }
    void SetMatrix(const GMatrixBase<double>& matrix) override;
    GOContentObject* GetOwner() override { return this; }
    GOObject* GetOwnerObject() override { return this; }
    bool IsSelected() const override { return GOClippingObject::IsSelected(); }
    void Changed() override { NotifyChange(); }

private:
    GMatrixBase<double> fMatrix;
};
