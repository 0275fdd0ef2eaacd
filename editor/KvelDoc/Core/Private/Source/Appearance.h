#pragma once
// The painting attributes of a content object taken apart from it: stroke
// settings and paint, fill paint and transparency. The edit module keeps a
// default one for new objects, copies one object's onto others, and selects
// by appearance. A gradient or picture is placed relative to the object that
// carried it, so a paint given to another object is refitted to that
// object's bounds.
#include <cstdint>
#include <memory>
#include <vector>

#include "Geometry.h"
#include "Paint.h"
#include "RotatedRectangle.h"
#include "Transparency.h"

namespace KvelDoc {

class ContentObject;
class CopyContext;

class Appearance {
public:
    using PaintPointer = std::shared_ptr<const KvelPaint::Paint>;
    // What capture and apply take: fill, stroke, transparency.
    enum : uint32_t { kFill = 0x1, kStroke = 0x2, kTransparency = 0x4 };

    Appearance() = default;
    // The settings as they are, and copies of the paints and the
    // transparency: the copy shares no paint object with its source.
    Appearance(const Appearance& source);
    Appearance& operator=(const Appearance& source);

    int32_t GetLineWidth() const { return fLineWidth; }
    int32_t GetLineJoin() const { return fLineJoin; }
    int32_t GetLineCap() const { return fLineCap; }
    double GetMiterLimit() const { return fMiterLimit; }
    const std::vector<int32_t>& GetDashArray() const { return fDashArray; }
    int32_t GetDashPhase() const { return fDashPhase; }
    bool HasStrokePaint() const { return fStrokePaint != nullptr; }
    bool HasFillPaint() const { return fFillPaint != nullptr; }
    PaintPointer GetStrokePaint() const { return fStrokePaint; }
    PaintPointer GetFillPaint() const { return fFillPaint; }
    const std::shared_ptr<KvelBlend::Transparency>& GetTransparency() const { return fTransparency; }
    bool GetFirstFlag() const { return fFirstFlag; }
    bool GetSecondFlag() const { return fSecondFlag; }

    void SetLineWidth(int32_t width) { fLineWidth = width; }
    void SetLineJoin(int32_t join) { fLineJoin = join; }
    void SetLineCap(int32_t cap) { fLineCap = cap; }
    void SetMiterLimit(double limit) { fMiterLimit = limit; }
    void SetDashArray(const std::vector<int32_t>& dashes, int32_t phase) {
        fDashArray = dashes;
        fDashPhase = phase;
    }
    void SetFirstFlag(bool value) { fFirstFlag = value; }
    void SetSecondFlag(bool value) { fSecondFlag = value; }
    void SetStrokePaint(const PaintPointer& paint) { fStrokePaint = paint; }
    void SetFillPaint(const PaintPointer& paint) { fFillPaint = paint; }
    void SetTransparency(const std::shared_ptr<KvelBlend::Transparency>& transparency) { fTransparency = transparency; }

    // Takes the selected attributes the object has, copied for the document
    // layer's own document; the others stay as they were.
    void Capture(ContentObject& object, uint32_t selection);
    // Gives the selected attributes to the object, paints copied through the
    // context and refitted to the object.
    void Apply(ContentObject& object, CopyContext& context, uint32_t selection) const;

private:
    int32_t fLineWidth = 0;
    int32_t fLineJoin = 2;
    int32_t fLineCap = 1;
    double fMiterLimit = 4.0;
    std::vector<int32_t> fDashArray;
    int32_t fDashPhase = 0;
    PaintPointer fStrokePaint;
    bool fFirstFlag = true;
    std::shared_ptr<KvelBlend::Transparency> fTransparency;
    PaintPointer fFillPaint;
    bool fSecondFlag = true;
};

// The paint refitted to a rectangle of an object's frame, placed with the
// object's transformation: axes and circles across the rectangle, a picture
// stretched over it, other shadings' domains mapped onto it. Flat paints,
// and a shading whose domain has no area, come back unchanged.
Appearance::PaintPointer RefitPaint(const KvelObj::Rectangle& bounds, const KvelObj::Transformation& transformation,
                                    const Appearance::PaintPointer& paint);
// The same for a rectangle that carries a rotation; the very paint for an
// empty box.
Appearance::PaintPointer RefitPaintToRotatedBox(const KvelObj::RotatedRectangle& box,
                                                const Appearance::PaintPointer& paint);
bool DashArraysDiffer(const std::vector<int32_t>& a, const std::vector<int32_t>& b);

}  // namespace KvelDoc
