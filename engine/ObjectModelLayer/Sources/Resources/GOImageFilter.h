#pragma once
// The pixel filters through which image samples are read and rewritten.
// Values travel as doubles, one per component, whole pixels in row order: a
// source at the head unpacks an image's samples, chaining filters change
// values, size or colour space on the way, and a sink at the tail packs the
// values back into PDF sample bytes.
#include <cstdint>

#include "GTable.h"

class GOColorSpaceResource;

class GOImageFilter {
public:
    GOImageFilter() = default;
    virtual ~GOImageFilter();
    GOImageFilter(const GOImageFilter&) = delete;
    GOImageFilter& operator=(const GOImageFilter&) = delete;

    // The size in pixels of what the filter delivers.
    virtual void GetSize(int32_t& width, int32_t& height) = 0;
    // The number of values per pixel.
    virtual int32_t GetNumberOfComponents() = 0;
    // The bit width with which the delivered values are meant to be stored.
    virtual int32_t GetBitsPerComponent() = 0;
    // The space the values are expressed in.
    virtual GOColorSpaceResource* GetColorSpace() = 0;
    virtual bool IsImageMask() = 0;
    // Replaces the contents of `values` by those of up to `pixels` pixels;
    // false when no pixel was delivered.
    virtual bool ReadPixels(GTable<double>& values, int32_t pixels) = 0;
    // Back to the first pixel.
    virtual void Reset() = 0;
    // Whether every value leaves the filter as it came (only the colour
    // space label may differ): an image is then relabelled, not rewritten.
    virtual bool PassesValuesUnchanged() = 0;
};

// A filter that owns the filter before it; the base passes everything on.
class GOImageChainingFilter : public GOImageFilter {
public:
    // Takes `source` (null allowed).
    explicit GOImageChainingFilter(GOImageFilter* source = nullptr);
    ~GOImageChainingFilter() override;

    void GetSize(int32_t& width, int32_t& height) override;
    int32_t GetNumberOfComponents() override;
    int32_t GetBitsPerComponent() override;
    GOColorSpaceResource* GetColorSpace() override;
    bool IsImageMask() override;
    bool ReadPixels(GTable<double>& values, int32_t pixels) override;
    void Reset() override;
    bool PassesValuesUnchanged() override;

    // Takes `source`, deleting the one held before (unless it is the same).
    virtual void SetSource(GOImageFilter* source);
    // Whether the filter may run over an indexed image's palette instead of
    // its samples (no filter that changes geometry may).
    virtual bool CanFilterPalette() { return true; }

    GOImageFilter* GetSource() const { return fSource; }

protected:
    // The upstream filter; GOSimpleException 1116001 when there is none.
    GOImageFilter& Source();
    // Hands the upstream filter over to the caller, leaving none, so that a
    // stage can be put between this filter and it.
    GOImageFilter* ReleaseSource();

private:
    GOImageFilter* fSource;
};
