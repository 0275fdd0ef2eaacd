#pragma once
// The one view of an image shared by image XObjects and inline images:
// size, depth, colour space, stencil flag and mask colour, Decode,
// interpolation, matrix and box, filters and data, and the operations that
// write new data. It is a part of the classes that contain it, not an object
// of its own: its kind is added to their sets, and the operations that belong
// to the object (clone, accept, box, hit test, matrix, graphics state) lead to
// the object's own element operations.
//
// Filter lists are answered in the order of the "Filter" entry (the first
// one is undone first when reading) and taken in encoding order, the
// reverse, by the operations that write data.
#include <cstdint>

#include "GAFilter.h"
#include "GMatrixBase.h"
#include "GRectBase.h"
#include "GTable.h"
#include "GOTypeSet.h"

class GInStream;
class GOCloneStrategy;
class GOColorSpaceResource;
class GOColorSpec;
class GOColorValue;
class GOElement;
class GOGraphicsState;
class GOImageChainingFilter;
class GOVisitor;
class GQuad;

class GOImageInterface {
public:
    static constexpr int32_t kKind = 53;
    static const GOTypeSet& ClassTypeSet();

    // What resolution and compression checks tell apart.
    enum ImageKind : int32_t { kStencilImage = 1, kBilevelImage = 2, kGrayImage = 3, kColorImage = 4 };

    virtual ~GOImageInterface();

    // The object's own copy, answered as its element.
    virtual GOElement* Clone(GOCloneStrategy& strategy) const = 0;
    virtual void Accept(GOVisitor& visitor) = 0;
    // Has the visitor's strategy process the colour space (a stencil image's
    // mask colour) and installs a replacement the strategy records.
    virtual void AcceptColorSpace(GOVisitor& visitor) = 0;
    // The box of the unit square mapped by the image's matrix.
    virtual void GetBoundingBox(GRectBase<double>& out) const = 0;
    virtual const GOTypeSet& GetTypeSet() const;
    // A new stream (owned by the caller) over the decoded sample bytes, rows
    // padded to whole bytes; with `convert`, in the terms of the colour space
    // the image answers.
    virtual GInStream* GetSampleStream(bool convert) = 0;
    // Replace the samples (and the colour space). `encoded`: the stream holds
    // data already encoded with `filters`; else plain samples to be encoded.
    // `resetDecode` removes Decode.
    virtual void SetDataAndColorSpace(GInStream& data, const GTable<GAFilter>& filters, int32_t width,
                                      int32_t height, int32_t components, int32_t bits,
                                      GOColorSpaceResource* space, bool encoded, bool resetDecode) = 0;
    virtual void SetData(GInStream& data, const GTable<GAFilter>& filters, int32_t width, int32_t height,
                         int32_t components, int32_t bits, bool encoded, bool resetDecode) = 0;
    // Rewrites the image through `filter` (owned, deleted on every path);
    // false when nothing changed. An indexed image whose filter may run over
    // palettes gets a new palette instead of new samples.
    virtual bool ApplyFilter(GOImageChainingFilter* filter);
    virtual void GetSize(int32_t& width, int32_t& height) = 0;
    // Samples per inch along the image's two edges (user space in points);
    // with `useContext` the image's matrix is first placed by the walking
    // context's current transformation. 0 for an edge of no length.
    virtual void GetResolution(double& horizontal, double& vertical, bool useContext);
    virtual int32_t GetBitsPerComponent() = 0;
    // The decoded size over the stored length (infinite for no stored bytes).
    virtual double GetCompressionRatio();
    // For a stencil image the space of its mask colour.
    virtual GOColorSpaceResource* GetColorSpace() = 0;
    virtual const GOColorSpec& GetMaskColor() = 0;
    virtual void SetColorSpace(GOColorSpaceResource* space) = 0;
    virtual void SetMaskColor(const GOColorSpec& color) = 0;
    // A stencil image's fill colour value as the element's state has it (the
    // value belongs to the shared colour state); null for other images.
    virtual const GOColorValue* GetMaskColorValue();
    // 1 for a stencil image, else the colour space's component count.
    virtual int32_t GetNumberOfComponents();
    virtual void GetGraphicsState(GOGraphicsState& out) const = 0;
    virtual void SetGraphicsState(const GOGraphicsState& state) = 0;
    virtual bool HitTest(const GQuad& region) const = 0;
    virtual bool IsImageMask() = 0;
    virtual void SetImageMask(bool on) = 0;
    // The Decode values, or the colour space's defaults when the image has
    // none; answers whether the image has its own.
    virtual bool GetDecode(GTable<double>& out) = 0;
    // An empty table removes Decode.
    virtual void SetDecode(const GTable<double>& values) = 0;
    virtual bool GetInterpolate() = 0;
    virtual void SetInterpolate(bool on) = 0;
    virtual void SetMatrix(const GMatrixBase<double>& matrix) = 0;
    virtual void GetMatrix(GMatrixBase<double>& out) const = 0;
    virtual void GetFilters(GTable<GAFilter>& out) = 0;
    // The number of stored (encoded) data bytes.
    virtual int64_t GetEncodedLength() = 0;
    // ((components x width x bits + 7) / 8) x height bytes, at least 1.
    // Computed in 64 bits; a size beyond them answers the largest value.
    virtual int64_t GetDecodedSize();
    virtual int32_t GetImageKind();
    virtual GOElement* GetElement() = 0;

    // A new Indexed space whose palette is `indexed`'s palette run through
    // `filter` (not deleted here), or null when the filter would change
    // nothing.
    GOColorSpaceResource* FilterPalette(GOColorSpaceResource* indexed, GOImageChainingFilter& filter);

    // The decoded size of an image of these measures, as GetDecodedSize
    // computes it; negative measures count as 0.
    static int64_t ComputeDecodedSize(int32_t width, int32_t height, int32_t components, int32_t bits);
    // The resolution of an image of `width` x `height` samples under `m`.
    static void ComputeResolution(const GMatrixBase<double>& m, int32_t width, int32_t height, double& horizontal,
                                  double& vertical);
};
