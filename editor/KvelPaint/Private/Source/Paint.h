#pragma once
// Paints of fills and strokes. A paint never changes once made and is
// shared as a pointer to const; to change one, take its factory (preloaded
// with its values), change the factory and create a new paint.
#include <cstdint>
#include <memory>

#include "ColorList.h"
#include "Geometry.h"

namespace KvelPaint {

using Transformation = KvelObj::TransformationBase<KvelObj::PelmoraTransformationSystem>;

class PaintFactory;

class Paint {
public:
    // Stored and switched on elsewhere: the values are fixed.
    enum Type : int32_t {
        None = 0,
        Flat = 1,
        FunctionShading = 2,
        LinearShading = 3,
        CircularShading = 4,
        FreeFormShading = 5,
        LatticeFormShading = 6,
        CoonsPatchShading = 7,
        TensorPatchShading = 8,
        Picture = 9,
        Pattern = 10
    };

    Paint(const Paint&) = delete;
    Paint& operator=(const Paint&) = delete;

    virtual std::shared_ptr<PaintFactory> CreateFactory() const = 0;
    virtual ~Paint();
    // The separations the paint uses, with its colour's flags.
    virtual KvelColor::SeparationSet GetColorSpace() const = 0;
    // Only called for a paint of the same type.
    virtual bool IsEqual(const Paint& other) const = 0;

    Type GetType() const { return fType; }
    // From the paint's own space into the space of the object it paints.
    const Transformation& GetTransformation() const { return fTransformation; }

protected:
    Paint(Type type, const Transformation& transformation);

private:
    Type fType;
    Transformation fTransformation;
};

bool operator==(const Paint& a, const Paint& b);
bool operator!=(const Paint& a, const Paint& b);
// None for an empty pointer.
Paint::Type GetType(const std::shared_ptr<const Paint>& paint);

class PaintFactory {
public:
    PaintFactory(const PaintFactory&) = delete;
    PaintFactory& operator=(const PaintFactory&) = delete;
    virtual ~PaintFactory();
    // A new paint of the factory's values; the factory stays usable.
    virtual std::shared_ptr<const Paint> CreatePaint() const = 0;

    Paint::Type& GetType() { return fType; }
    Paint::Type GetType() const { return fType; }
    Transformation& GetTransformation() { return fTransformation; }
    const Transformation& GetTransformation() const { return fTransformation; }

protected:
    // The identity transformation.
    explicit PaintFactory(Paint::Type type);
    explicit PaintFactory(const Paint& paint);

private:
    Paint::Type fType;
    Transformation fTransformation;
};

// A tint per separation; the colour's sparse flag is the overprint.
class FlatPaint : public Paint {
public:
    FlatPaint(const Transformation& transformation, const KvelColor::TintList& color);
    ~FlatPaint() override;

    std::shared_ptr<PaintFactory> CreateFactory() const override;
    KvelColor::SeparationSet GetColorSpace() const override;
    // The colours by tint-list equality; the transformations do not count.
    bool IsEqual(const Paint& other) const override;

    const KvelColor::TintList& GetColor() const { return fColor; }

private:
    KvelColor::TintList fColor;
};

class FlatPaintFactory : public PaintFactory {
public:
    // An empty colour, all value 0, both flags clear.
    FlatPaintFactory();
    explicit FlatPaintFactory(const KvelColor::TintList& color);
    explicit FlatPaintFactory(const FlatPaint& paint);
    ~FlatPaintFactory() override;

    std::shared_ptr<const Paint> CreatePaint() const override;
    KvelColor::TintList& GetColor() { return fColor; }
    const KvelColor::TintList& GetColor() const { return fColor; }

private:
    KvelColor::TintList fColor;
};

std::shared_ptr<const Paint> MakeFlatPaint(const KvelColor::TintList& color);

}  // namespace KvelPaint
