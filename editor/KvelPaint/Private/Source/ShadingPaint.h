#pragma once
// Shading paints: a smooth colour blend. Linear (axial) and circular
// (radial) shadings own their geometry and colour function and are edited
// freely; every other shading of a PDF file is a default shading paint, a
// reference to the engine's shading, edited only as a whole. The shared
// base holds the background, the channel list that says which function
// output drives which separation, the bounding box and the shading the
// paint was read from.
#include <memory>

#include "ColorFunction.h"
#include "Paint.h"

class GOShading;

namespace KvelColor {
class ICCProfile;
}

namespace KvelPaint {

using Point = KvelObj::Point;
using PdfRectangle = KvelObj::RectangleBase<KvelObj::PdfCoordinateSystem>;
using Background = std::shared_ptr<const KvelColor::TintList>;

class ShadingPaint : public Paint {
public:
    // The channel list's separations with both of its flags.
    KvelColor::SeparationSet GetColorSpace() const override;

    const Background& GetBackground() const { return fBackground; }
    const KvelColor::ChannelList& GetChannelList() const { return fChannels; }
    const PdfRectangle& GetBoundingBox() const { return fBoundingBox; }
    // The engine's shading the paint was read from; never compared, and
    // not passed on to a changed paint.
    const GOShading* GetSource() const { return fSource; }

protected:
    ShadingPaint(Type type, const Transformation& transformation, const Background& background,
                 const KvelColor::ChannelList& channels, const PdfRectangle& box, const GOShading* source);
    // Transformation, background object, channel list and bounding box.
    bool IsEqualBase(const ShadingPaint& other) const;

private:
    Background fBackground;
    KvelColor::ChannelList fChannels;
    PdfRectangle fBoundingBox;
    const GOShading* fSource;
};

class ShadingPaintFactory : public PaintFactory {
public:
    Background& GetBackground() { return fBackground; }
    const Background& GetBackground() const { return fBackground; }
    KvelColor::ChannelList& GetChannelList() { return fChannels; }
    const KvelColor::ChannelList& GetChannelList() const { return fChannels; }
    PdfRectangle& GetBoundingBox() { return fBoundingBox; }
    const PdfRectangle& GetBoundingBox() const { return fBoundingBox; }
    const GOShading*& GetSource() { return fSource; }
    const GOShading* GetSource() const { return fSource; }

protected:
    // The identity transformation, no background, the empty box, no source.
    ShadingPaintFactory(Paint::Type type, const KvelColor::ChannelList& channels);
    // Everything but the source.
    explicit ShadingPaintFactory(const ShadingPaint& paint);

private:
    Background fBackground;
    KvelColor::ChannelList fChannels;
    PdfRectangle fBoundingBox;
    const GOShading* fSource = nullptr;
};

using ColorFunctionPointer = std::shared_ptr<const ColorFunction>;

class LinearShadingPaint : public ShadingPaint {
public:
    // std::logic_error without a colour function.
    LinearShadingPaint(const Transformation& transformation, const Background& background,
                       const KvelColor::ChannelList& channels, const PdfRectangle& box, const GOShading* source,
                       const Point& start, const Point& end, bool extendStart, bool extendEnd,
                       const ColorFunctionPointer& function);

    std::shared_ptr<PaintFactory> CreateFactory() const override;
    bool IsEqual(const Paint& other) const override;

    const Point& GetStart() const { return fStart; }
    const Point& GetEnd() const { return fEnd; }
    bool GetExtendStart() const { return fExtendStart; }
    bool GetExtendEnd() const { return fExtendEnd; }
    const ColorFunctionPointer& GetColorFunction() const { return fFunction; }

private:
    Point fStart;
    Point fEnd;
    bool fExtendStart;
    bool fExtendEnd;
    ColorFunctionPointer fFunction;
};

class CircularShadingPaint : public ShadingPaint {
public:
    // std::logic_error without a colour function.
    CircularShadingPaint(const Transformation& transformation, const Background& background,
                         const KvelColor::ChannelList& channels, const PdfRectangle& box, const GOShading* source,
                         const Point& startCenter, const Point& endCenter, int32_t startRadius, int32_t endRadius,
                         bool extendStart, bool extendEnd, const ColorFunctionPointer& function);

    std::shared_ptr<PaintFactory> CreateFactory() const override;
    bool IsEqual(const Paint& other) const override;

    const Point& GetStartCenter() const { return fStartCenter; }
    const Point& GetEndCenter() const { return fEndCenter; }
    int32_t GetStartRadius() const { return fStartRadius; }
    int32_t GetEndRadius() const { return fEndRadius; }
    bool GetExtendStart() const { return fExtendStart; }
    bool GetExtendEnd() const { return fExtendEnd; }
    const ColorFunctionPointer& GetColorFunction() const { return fFunction; }

private:
    Point fStartCenter;
    Point fEndCenter;
    int32_t fStartRadius;
    int32_t fEndRadius;
    bool fExtendStart;
    bool fExtendEnd;
    ColorFunctionPointer fFunction;
};

// A function-based or mesh shading, drawn from the engine's shading.
class DefaultShadingPaint : public ShadingPaint {
public:
    DefaultShadingPaint(Type type, const Transformation& transformation, const Background& background,
                        const KvelColor::ChannelList& channels, const PdfRectangle& box, const GOShading* source,
                        const GOShading* shading, const std::shared_ptr<KvelColor::ICCProfile>& profile,
                        const std::shared_ptr<const GOShading>& owned = nullptr);

    std::shared_ptr<PaintFactory> CreateFactory() const override;
    // The engine shadings by identity; the profile does not count.
    bool IsEqual(const Paint& other) const override;

    const GOShading* GetEngineShading() const { return fShading; }
    // The shading when the paint keeps it alive itself (a copy made for
    // another document); null when a document's content owns it.
    const std::shared_ptr<const GOShading>& GetOwnedEngineShading() const { return fOwned; }
    const std::shared_ptr<KvelColor::ICCProfile>& GetICCProfile() const { return fProfile; }

private:
    const GOShading* fShading;
    std::shared_ptr<const GOShading> fOwned;
    std::shared_ptr<KvelColor::ICCProfile> fProfile;
};

class LinearShadingPaintFactory : public ShadingPaintFactory {
public:
    // Both points at the origin, no extension, no colour function.
    explicit LinearShadingPaintFactory(const KvelColor::ChannelList& channels);
    explicit LinearShadingPaintFactory(const LinearShadingPaint& paint);

    // The colour function gets an output for every channel-list entry;
    // std::logic_error without one.
    std::shared_ptr<const Paint> CreatePaint() const override;

    Point& GetStart() { return fStart; }
    Point& GetEnd() { return fEnd; }
    bool& GetExtendStart() { return fExtendStart; }
    bool& GetExtendEnd() { return fExtendEnd; }
    ColorFunctionPointer& GetColorFunction() { return fFunction; }

private:
    Point fStart;
    Point fEnd;
    bool fExtendStart = false;
    bool fExtendEnd = false;
    ColorFunctionPointer fFunction;
};

class CircularShadingPaintFactory : public ShadingPaintFactory {
public:
    // Both centres at the origin, both radii 0, no extension, no function.
    explicit CircularShadingPaintFactory(const KvelColor::ChannelList& channels);
    explicit CircularShadingPaintFactory(const CircularShadingPaint& paint);

    std::shared_ptr<const Paint> CreatePaint() const override;

    Point& GetStartCenter() { return fStartCenter; }
    Point& GetEndCenter() { return fEndCenter; }
    int32_t& GetStartRadius() { return fStartRadius; }
    int32_t& GetEndRadius() { return fEndRadius; }
    bool& GetExtendStart() { return fExtendStart; }
    bool& GetExtendEnd() { return fExtendEnd; }
    ColorFunctionPointer& GetColorFunction() { return fFunction; }

private:
    Point fStartCenter;
    Point fEndCenter;
    int32_t fStartRadius = 0;
    int32_t fEndRadius = 0;
    bool fExtendStart = false;
    bool fExtendEnd = false;
    ColorFunctionPointer fFunction;
};

class DefaultShadingPaintFactory : public ShadingPaintFactory {
public:
    DefaultShadingPaintFactory(Paint::Type type, const KvelColor::ChannelList& channels);
    // The profile is not taken.
    explicit DefaultShadingPaintFactory(const DefaultShadingPaint& paint);

    std::shared_ptr<const Paint> CreatePaint() const override;

    const GOShading*& GetEngineShading() { return fShading; }
    // A shading the paints made from here keep alive: one cloned out of the
    // document it was read from.
    void SetOwnedEngineShading(const std::shared_ptr<const GOShading>& shading) {
        fOwned = shading;
        fShading = shading.get();
    }
    void SetICCProfile(const std::shared_ptr<KvelColor::ICCProfile>& profile) { fProfile = profile; }
    const std::shared_ptr<KvelColor::ICCProfile>& GetICCProfile() const { return fProfile; }

private:
    const GOShading* fShading = nullptr;
    std::shared_ptr<const GOShading> fOwned;
    std::shared_ptr<KvelColor::ICCProfile> fProfile;
};

// Channel lists equal: all values, flags (and, sparse, the entry counts),
// and the same separations with the same indices; entries without a channel
// of a list that is not sparse do not count.
bool SameChannels(const KvelColor::ChannelList& a, const KvelColor::ChannelList& b);

}  // namespace KvelPaint
