#pragma once
// What the image tests share: an image view over an image resource (the
// interface's abstract operations answered from the resource, new data
// written as a new stream), a stream that hands out one byte per read, and
// builders of small image streams.
#include <cstdint>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GAFilter.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GInStream.h"
#include "GOColorSpec.h"
#include "GOImageInterface.h"
#include "GOImageResource.h"
#include "GSharedObject.h"
#include "GTable.h"

namespace goimgtest {

// An image answered from a GOImageResource. Decode defaults follow the
// colour space's family; writing data makes a new stream with the old
// dictionary's other entries.
class ResourceImage : public GOImageInterface {
public:
    explicit ResourceImage(GOImageResource* resource);

    GOImageResource* Resource() const { return fResource.Get(); }
    // Wraps every sample stream in a one-byte-per-read stream.
    void SetTrickle(bool on) { fTrickle = on; }

    GOElement* Clone(GOCloneStrategy&) const override { return nullptr; }
    void Accept(GOVisitor&) override {}
    void AcceptColorSpace(GOVisitor&) override {}
    void GetBoundingBox(GRectBase<double>& out) const override;
    GInStream* GetSampleStream(bool convert) override;
    void SetDataAndColorSpace(GInStream& data, const GTable<GAFilter>& filters, int32_t width, int32_t height,
                              int32_t components, int32_t bits, GOColorSpaceResource* space, bool encoded,
                              bool resetDecode) override;
    void SetData(GInStream& data, const GTable<GAFilter>& filters, int32_t width, int32_t height,
                 int32_t components, int32_t bits, bool encoded, bool resetDecode) override;
    void GetSize(int32_t& width, int32_t& height) override { fResource->GetSize(width, height); }
    int32_t GetBitsPerComponent() override { return fResource->GetBitsPerComponent(); }
    GOColorSpaceResource* GetColorSpace() override;
    const GOColorSpec& GetMaskColor() override { return fMaskColor; }
    void SetColorSpace(GOColorSpaceResource* space) override;
    void SetMaskColor(const GOColorSpec& color) override { fMaskColor = color; }
    void GetGraphicsState(GOGraphicsState&) const override {}
    void SetGraphicsState(const GOGraphicsState&) override {}
    bool HitTest(const GQuad&) const override { return false; }
    bool IsImageMask() override { return fResource->IsImageMask(); }
    void SetImageMask(bool on) override { fResource->SetImageMask(on); }
    bool GetDecode(GTable<double>& out) override;
    void SetDecode(const GTable<double>& values) override { fResource->SetDecode(values); }
    bool GetInterpolate() override { return fResource->GetInterpolate(); }
    void SetInterpolate(bool on) override { fResource->SetInterpolate(on); }
    void SetMatrix(const GMatrixBase<double>& matrix) override { fMatrix = matrix; }
    void GetMatrix(GMatrixBase<double>& out) const override { out = fMatrix; }
    void GetFilters(GTable<GAFilter>& out) override { fResource->GetStream().GetFilters(out); }
    int64_t GetEncodedLength() override;
    GOElement* GetElement() override { return nullptr; }

private:
    GSharedObject<GOImageResource> fResource;
    GOColorSpec fMaskColor;
    GMatrixBase<double> fMatrix;
    bool fTrickle;
};

// Hands out the bytes of another stream (owned) one at a time.
class TrickleStream : public GInStream {
public:
    explicit TrickleStream(GInStream* source) : fSource(source) {}
    ~TrickleStream() override { delete fSource; }
    GInStream* Clone() override { return nullptr; }
    int32_t Read(GBuffer& out, int32_t max) override;
    void Rewind() override { fSource->Rewind(); fPending.Clear(); fAt = 0; }

private:
    GInStream* fSource;
    GBuffer fPending;
    int32_t fAt = 0;
};

// The bytes of a string.
GBuffer Bytes(const std::vector<uint8_t>& bytes);
// Every byte a stream delivers.
GBuffer ReadAll(GInStream& stream);

}  // namespace goimgtest
