#pragma once
// How a blendable object is composited onto what lies below it. A value is
// shared by every object that uses it and is not changed once in use: the
// With... operations make a changed copy.
#include <cstdint>
#include <memory>
#include <string>

#include "ColorList.h"
#include "Geometry.h"

namespace KvelDoc {
class FormContent;
}
namespace KvelImg {
class PictureSource;
}

namespace KvelBlend {

// What a mask needs of the document model's copy context: the content and
// picture of a mask for the target document, and a new empty mask content.
class CloneContext {
public:
    virtual ~CloneContext() = default;
    virtual std::shared_ptr<KvelDoc::FormContent> CopyMaskForm(const std::shared_ptr<KvelDoc::FormContent>& form) = 0;
    virtual std::shared_ptr<KvelImg::PictureSource> CopyMaskPicture(
        const std::shared_ptr<KvelImg::PictureSource>& picture) = 0;
    virtual std::shared_ptr<KvelDoc::FormContent> MakeEmptyMaskForm() = 0;
};

// Stored in documents and switched on by the compositor: the values are fixed.
enum BlendMode : int32_t {
    Normal = 0,
    Multiply = 1,
    Screen = 2,
    Overlay = 3,
    SoftLight = 4,
    HardLight = 5,
    ColorDodge = 6,
    ColorBurn = 7,
    Darken = 8,
    Lighten = 9,
    Difference = 10,
    Exclusion = 11,
    Hue = 12,
    Saturation = 13,
    Color = 14,
    Luminosity = 15,
    DifferenceAll = 16,
};

// The PDF name of a mode ("Normal" for a value outside the table), and the
// mode of a PDF name: "Compatible" and names of no mode read as Normal.
const char* BlendModeToPdfName(int32_t mode);
BlendMode BlendModeFromPdfName(const std::string& name);

class Transparency {
public:
    enum Kind : int32_t { Plain = 0, Soft = 1, Stencil = 2 };

    Transparency();
    Transparency(BlendMode mode, const float& fillOpacity, const float& strokeOpacity, bool isolated, bool knockout,
                 bool alphaIsShape);
    Transparency(const Transparency& other) = default;
    Transparency& operator=(const Transparency&) = delete;
    virtual ~Transparency();

    // A value of the same class for the context's target document.
    virtual std::shared_ptr<Transparency> Clone(CloneContext& context) const;
    // Called only by the equality operators, with a value of the same kind.
    virtual bool IsEqual(const Transparency& other) const;

    Kind GetKind() const { return fKind; }
    BlendMode GetBlendMode() const { return fBlendMode; }
    float GetFillOpacity() const { return fFillOpacity; }
    float GetStrokeOpacity() const { return fStrokeOpacity; }
    bool IsIsolated() const { return fIsolated; }
    bool IsKnockout() const { return fKnockout; }
    bool IsAlphaIsShape() const { return fAlphaIsShape; }

    void SetBlendMode(BlendMode mode) { fBlendMode = mode; }
    void SetFillOpacity(const float& opacity) { fFillOpacity = opacity; }
    void SetStrokeOpacity(const float& opacity) { fStrokeOpacity = opacity; }
    void SetIsolated(bool value) { fIsolated = value; }
    void SetKnockout(bool value) { fKnockout = value; }
    void SetAlphaIsShape(bool value) { fAlphaIsShape = value; }

    // Plain, normal and opaque beyond 0.99999; never for a mask.
    bool IsFillOpaque() const;
    bool IsStrokeOpaque() const;

protected:
    Transparency(Kind kind, BlendMode mode, const float& fillOpacity, const float& strokeOpacity, bool isolated,
                 bool knockout, bool alphaIsShape);

private:
    Kind fKind;
    BlendMode fBlendMode;
    float fFillOpacity;
    float fStrokeOpacity;
    bool fIsolated;
    bool fKnockout;
    bool fAlphaIsShape;
};

// A mask made from artwork: its luminosity (or alpha) restricts the object.
class SoftMask : public Transparency {
public:
    SoftMask(BlendMode mode, const float& fillOpacity, const float& strokeOpacity, bool isolated, bool knockout,
             bool alphaIsShape, const std::shared_ptr<KvelDoc::FormContent>& source,
             const KvelColor::TintList& backdrop, bool alpha, bool inverted);
    // The mask content is the one the context gives for the target.
    SoftMask(const SoftMask& source, CloneContext& context);
    std::shared_ptr<Transparency> Clone(CloneContext& context) const override;
    bool IsEqual(const Transparency& other) const override;

    std::shared_ptr<KvelDoc::FormContent> GetMaskSource() const { return fSource; }
    const KvelColor::TintList& GetBackdrop() const { return fBackdrop; }
    void SetBackdrop(const KvelColor::TintList& backdrop) { fBackdrop = backdrop; }
    bool IsAlpha() const { return fAlpha; }
    bool IsInverted() const { return fInverted; }
    void SetInverted(bool value) { fInverted = value; }

private:
    std::shared_ptr<KvelDoc::FormContent> fSource;
    KvelColor::TintList fBackdrop;
    bool fAlpha;
    bool fInverted;
};

// A one-bit picture mask placed in the object's space.
class StencilMask : public Transparency {
public:
    using Transformation = KvelObj::TransformationBase<KvelObj::PelmoraTransformationSystem>;

    StencilMask(const std::shared_ptr<KvelImg::PictureSource>& picture, const Transformation& transformation,
                bool inverted);
    StencilMask(const StencilMask& source, CloneContext& context);
    std::shared_ptr<Transparency> Clone(CloneContext& context) const override;
    bool IsEqual(const Transparency& other) const override;

    std::shared_ptr<KvelImg::PictureSource> GetMaskSource() const { return fPicture; }
    const Transformation& GetTransformation() const { return fTransformation; }
    void SetTransformation(const Transformation& transformation) { fTransformation = transformation; }
    bool IsInverted() const { return fInverted; }
    void SetInverted(bool value) { fInverted = value; }

private:
    std::shared_ptr<KvelImg::PictureSource> fPicture;
    Transformation fTransformation;
    bool fInverted;
};

std::shared_ptr<SoftMask> AsSoftMask(std::shared_ptr<Transparency> transparency);
std::shared_ptr<StencilMask> AsStencilMask(std::shared_ptr<Transparency> transparency);

// The same object is equal to itself; values of different kinds never are.
bool operator==(const Transparency& left, const Transparency& right);
bool operator!=(const Transparency& left, const Transparency& right);

// False for the modes that mix colourants across separations (10 to 16);
// an unknown mode counts as preserving.
bool IsInkPreservingBlendMode(uint32_t mode);

// Changed copies of a value (a new default one when there is none).
// A blend mode of -1 gives no transparency.
std::shared_ptr<Transparency> WithBlendMode(const std::shared_ptr<Transparency>& current, int32_t mode,
                                            CloneContext& context);
std::shared_ptr<Transparency> WithOpacity(const std::shared_ptr<Transparency>& current, float opacity,
                                          CloneContext& context);
std::shared_ptr<Transparency> WithIsolated(const std::shared_ptr<Transparency>& current, bool value,
                                           CloneContext& context);
std::shared_ptr<Transparency> WithKnockout(const std::shared_ptr<Transparency>& current, bool value,
                                           CloneContext& context);
std::shared_ptr<Transparency> WithAlphaIsShape(const std::shared_ptr<Transparency>& current, bool value,
                                               CloneContext& context);
// Applied to an object whose transparency is of the mask's kind or none.
std::shared_ptr<Transparency> WithStencilInverted(const std::shared_ptr<Transparency>& current, bool value,
                                                  CloneContext& context);
// The backdrop flips between 0 and 1 when the inverted state changes.
std::shared_ptr<Transparency> WithSoftMaskInverted(const std::shared_ptr<Transparency>& current, bool value,
                                                   CloneContext& context);
// A clipping mask shows nothing outside its artwork: backdrop 1 for a
// plain mask, 0 for an inverted one (and the reverse without clipping).
std::shared_ptr<Transparency> WithSoftMaskClipping(const std::shared_ptr<Transparency>& current, bool clip,
                                                   CloneContext& context);

}  // namespace KvelBlend
