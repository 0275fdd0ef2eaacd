#pragma once
// An inline image (BI ... ID ... EI): the image's parameters in a small
// dictionary of its own, whose keys may be spelled in full or abbreviated,
// and its encoded data held by the element itself. It answers the image
// interface like an image XObject. The end of its data is found by trying
// candidate "EI" positions until the data decode to the size the dictionary
// promises.
#include "GADict.h"
#include "GBuffer.h"
#include "GOColorSpec.h"
#include "GOElement.h"
#include "GOImageInterface.h"
#include "GSharedObject.h"

class GOColorSpaceResource;
class GOContentLexer;

class GOInlineImage : public GOElement, public GOImageInterface {
public:
    static constexpr int32_t kKind = 19;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();
    // One read of ReadData.
    static constexpr int32_t kReadChunk = 16384;
    // What a candidate is decoded in.
    static constexpr int32_t kCountChunk = 102400;

    // Engine defaults; an empty in-memory dictionary in the scratch document.
    GOInlineImage();
    // The copy of a clone: the dictionary shared (cloned into the strategy's
    // target when it has a PDF strategy), the data copied.
    GOInlineImage(const GOInlineImage& other, GOCloneStrategy& strategy);
    ~GOInlineImage() override;

    const GOTypeSet& GetTypeSet() const override;
    GOInlineImage* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    // --- the element ---
    void GetBoundingBox(GRectBase<double>& out) const override;
    bool IntersectsQuadExactly(const GQuad& quad) const override { return HitTest(quad); }
    void SetGraphicsState(const GOGraphicsState& state) override;
    void GetGraphicsState(GOGraphicsState& out) const override;
    void SetMatrix(const GMatrixBase<double>& matrix) override { GOElement::SetMatrix(matrix); }
    void GetMatrix(GMatrixBase<double>& out) const override { GOElement::GetMatrix(out); }
    // A new stream over a copy of the data bytes.
    virtual GInStream* GetEncodedDataStream();
    virtual GADict GetDict() const { return fDict; }
    // Stores new data (see SetData); `space` serves the filter preparation.
    virtual void StoreData(GInStream& data, const GTable<GAFilter>& filters, int32_t width, int32_t height,
                           int32_t components, int32_t bits, GOColorSpaceResource* space, bool encoded,
                           bool resetDecode);
    virtual void SetBitsPerComponent(int32_t bits);
    virtual void SetSize(int32_t width, int32_t height);

    // --- the image ---
    void AcceptColorSpace(GOVisitor& visitor) override;
    GInStream* GetSampleStream(bool convert) override;
    void SetDataAndColorSpace(GInStream& data, const GTable<GAFilter>& filters, int32_t width, int32_t height,
                              int32_t components, int32_t bits, GOColorSpaceResource* space, bool encoded,
                              bool resetDecode) override;
    void SetData(GInStream& data, const GTable<GAFilter>& filters, int32_t width, int32_t height,
                 int32_t components, int32_t bits, bool encoded, bool resetDecode) override;
    void GetSize(int32_t& width, int32_t& height) override;
    int32_t GetBitsPerComponent() override;
    GOColorSpaceResource* GetColorSpace() override;
    const GOColorSpec& GetMaskColor() override { return fMaskColor; }
    void SetColorSpace(GOColorSpaceResource* space) override;
    void SetMaskColor(const GOColorSpec& color) override { fMaskColor = color; }
    bool HitTest(const GQuad& region) const override;
    bool IsImageMask() override;
    void SetImageMask(bool on) override;
    bool GetDecode(GTable<double>& out) override;
    void SetDecode(const GTable<double>& values) override;
    bool GetInterpolate() override;
    void SetInterpolate(bool on) override;
    void GetFilters(GTable<GAFilter>& out) override;
    int64_t GetEncodedLength() override { return fData.Length(); }
    GOElement* GetElement() override { return this; }

    // Whether `candidate` (the bytes before an "EI") is the whole data: it
    // decodes to at least the decoded size, and DCT data were complete.
    // Decoding stops at that size. An accepted candidate becomes the data.
    // Never throws: a failure refuses.
    bool AcceptData(const GBuffer& candidate);
    // Reads the data from a lexer positioned after "ID": the one white-space
    // byte after "ID" is skipped; every "EI" followed by white space or the
    // end offers all the bytes before it to AcceptData. The lexer is left
    // after the accepted "EI".
    // 1110003 when the content ends first.
    void ReadData(GOContentLexer& lexer);
    // The data from a stream, read to its end in chunks of 16,384 bytes.
    void ReadData(GInStream& stream);
    const GBuffer& GetData() const { return fData; }

private:
    GADict fDict;
    GBuffer fData;
    GSharedObject<GOColorSpaceResource> fColorSpace;
    GOColorSpec fMaskColor;
};
