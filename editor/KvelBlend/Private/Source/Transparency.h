#pragma once
// How a blendable object is composited onto what lies below it. A value is
// shared by every object that uses it and is not changed once in use: the
// With... operations make a changed copy.
#include <cstdint>
#include <memory>

namespace KvelDoc {
class CopyContext;
}

namespace KvelBlend {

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
    virtual std::shared_ptr<Transparency> Clone(KvelDoc::CopyContext& context) const;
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

// The same object is equal to itself; values of different kinds never are.
bool operator==(const Transparency& left, const Transparency& right);
bool operator!=(const Transparency& left, const Transparency& right);

// False for the modes that mix colourants across separations (10 to 16);
// an unknown mode counts as preserving.
bool IsInkPreservingBlendMode(uint32_t mode);

// Changed copies of a value (a new default one when there is none).
// A blend mode of -1 gives no transparency.
std::shared_ptr<Transparency> WithBlendMode(const std::shared_ptr<Transparency>& current, int32_t mode,
                                            KvelDoc::CopyContext& context);
std::shared_ptr<Transparency> WithOpacity(const std::shared_ptr<Transparency>& current, float opacity,
                                          KvelDoc::CopyContext& context);
std::shared_ptr<Transparency> WithIsolated(const std::shared_ptr<Transparency>& current, bool value,
                                           KvelDoc::CopyContext& context);
std::shared_ptr<Transparency> WithKnockout(const std::shared_ptr<Transparency>& current, bool value,
                                           KvelDoc::CopyContext& context);
std::shared_ptr<Transparency> WithAlphaIsShape(const std::shared_ptr<Transparency>& current, bool value,
                                               KvelDoc::CopyContext& context);

}  // namespace KvelBlend
