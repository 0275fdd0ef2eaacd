#pragma once
// An image XObject placed by Do: the element (matrix, transparency state,
// clip, selection) joined with the image, whose answers come from its image
// resource. Resources are shared by elements and resource dictionaries, so
// every change is made on a private copy of the resource that copies deeply
// only the entries the change touches. A stencil image keeps the fill colour
// of its Do as its mask colour. JPEG 2000 gray data (sRGB-coded) are
// answered as linear gray when converted samples are asked for, and new
// linear values are coded back before they are stored.
#include <initializer_list>

#include "GAFilter.h"
#include "GAStream.h"
#include "GOColorSpec.h"
#include "GOImageInterface.h"
#include "GOImageResource.h"
#include "GOXObject.h"
#include "GSharedObject.h"
#include "GTable.h"

class GADoc;
class GOColorSpaceResource;

class GOImage : public GOXObject, public GOImageInterface {
public:
    static constexpr int32_t kKind = 29;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    // An element with the engine's defaults over `resource`.
    explicit GOImage(GOImageResource* resource);
    // The copy of a clone: the resource and the mask colour through the strategy.
    GOImage(const GOImage& other, GOCloneStrategy& strategy);
    // A new image XObject in `document` from `data` (encoded through
    // `filters`, in encoding order, when `encode` is set; else already
    // encoded with them). The colour space is required.
    GOImage(const GADoc& document, int32_t width, int32_t height, int32_t bits, GInStream& data,
            GOColorSpaceResource* space, const GTable<GAFilter>& filters, bool encode);
    ~GOImage() override;

    const GOTypeSet& GetTypeSet() const override;
    GOImage* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    // --- the image ---
    void AcceptColorSpace(GOVisitor& visitor) override;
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
    const GOColorSpec& GetMaskColor() override;
    void SetColorSpace(GOColorSpaceResource* space) override;
    void SetMaskColor(const GOColorSpec& color) override;
    void GetGraphicsState(GOGraphicsState& out) const override;
    void SetGraphicsState(const GOGraphicsState& state) override;
    // The exact test over the image's unit square; the XObject part's test
    // of a rectangle against the bounding box stays available.
    using GOXObject::HitTest;
    bool HitTest(const GQuad& region) const override;
    bool IntersectsQuadExactly(const GQuad& quad) const override { return HitTest(quad); }
    bool IsImageMask() override { return fResource->IsImageMask(); }
    void SetImageMask(bool on) override;
    bool GetDecode(GTable<double>& out) override;
    void SetDecode(const GTable<double>& values) override;
    bool GetInterpolate() override { return fResource->GetInterpolate(); }
    void SetInterpolate(bool on) override;
    void SetMatrix(const GMatrixBase<double>& matrix) override { GOXObject::SetMatrix(matrix); }
    void GetMatrix(GMatrixBase<double>& out) const override { GOXObject::GetMatrix(out); }
    void GetFilters(GTable<GAFilter>& out) override { fResource->GetStream().GetFilters(out); }
    int64_t GetEncodedLength() override;
    GOElement* GetElement() override { return this; }

    virtual void RemoveMasks();
    virtual bool HasStencilMask() { return fResource->HasStencilMask(); }
    virtual void GetStencilMask(GSharedObject<GOImageResource>& out) { fResource->GetStencilMask(out); }
    virtual void SetStencilMask(GOImageResource* mask);
    virtual bool HasColorKeyMask() { return fResource->HasColorKeyMask(); }
    virtual bool GetColorKeyMask(GTable<int32_t>& out) { return fResource->GetColorKeyMask(out); }
    virtual void SetColorKeyMask(const GTable<int32_t>& ranges);
    // A DeviceGray image without masks of any kind.
    virtual bool IsUnmaskedDeviceGray();
    // The image's own soft mask (its dictionary's SMask), apart from the
    // element's one of the graphics state, which stays available too.
    using GOElement::GetSoftMask;
    using GOElement::SetSoftMask;
    virtual bool HasSoftMask() { return fResource->HasSoftMask(); }
    virtual void GetSoftMask(GSharedObject<GOImageResource>& out) { fResource->GetSoftMask(out); }
    virtual void SetSoftMask(GOImageResource* mask);
    virtual int32_t GetSoftMaskInData() { return fResource->GetSoftMaskInData(); }
    // Removes the soft mask and the use of JPEG 2000 alpha data, on a copy.
    virtual void RemoveSoftMask();
    virtual void GetOPI(GAObject& out) { fResource->GetOPI(out); }
    virtual void SetOPI(const GAObject& opi);
    virtual void RemoveOPI();
    virtual bool HasAlternates(bool onlyDefaultForPrinting) { return fResource->HasAlternates(onlyDefaultForPrinting); }
    virtual void GetAlternates(GTable<GAStream>& out, bool onlyDefaultForPrinting) {
        fResource->GetAlternates(out, onlyDefaultForPrinting);
    }
    virtual void AddAlternate(const GAStream& image);
    virtual void RemoveAlternates();

    // --- the element ---
    // An image has no stroke: both overprint flags follow the fill one.
    void SetStrokeOverprint(bool) override {}
    void SetFillOverprint(bool on) override;
    // The dictionary's intent when it has one (changed on a copy), else the
    // element's own.
    void SetRenderingIntent(const GBuffer& name) override;
    GBuffer GetRenderingIntent() const override;

    GOImageResource* GetImageResource() const { return fResource.Get(); }
    // Places another image resource (a fix's shared result) in the place of
    // the element's own; the content then names it.
    void SetImageResource(GOImageResource* resource) { SetResource(resource); }

    // Replaces the samples by a new stream over a copy of the dictionary
    // (see SetData); `space` serves the filter preparation only.
    void ReplaceData(GInStream& data, const GTable<GAFilter>& filters, int32_t width, int32_t height,
                     int32_t components, int32_t bits, GOColorSpaceResource* space, bool encoded, bool resetDecode);
    // The colour a soft mask's Matte gives, in the image's colour space;
    // empty when there is none.
    void GetSoftMaskMatte(GOColorSpec& out);
    // Writes the Matte of the soft mask in place; only for a colour in the
    // image resource's own space, with a value.
    bool SetSoftMaskMatte(const GOColorSpec& color);

    // Gives the filters (in encoding order) the parameters of new data of
    // these measures, replacing in place those that cannot code it: a
    // CCITT filter for anything but 1-bit gray and a DCT filter for
    // anything but 8 bits and at most 4 components become Flate filters.
    // JPEG 2000 filters get the colour specification of the space.
    static void PrepareFilters(GTable<GAFilter>& filters, int32_t width, int32_t height, int32_t components,
                               int32_t bits, GOColorSpaceResource* space);

protected:
    GOImage(const GOImage& other) = default;

private:
    // The resource is replaced by a copy in which the entries under `keys`
    // are copied deeply; the change is notified.
    void CopyOnWrite(std::initializer_list<const char*> keys);
    // An image holds image resources only, which it keeps in step with the
    // XObject part's: the XObject part's own setter, which takes any XObject
    // resource and would leave the image's behind, is kept out of reach.
    using GOXObject::SetResource;
    void SetResource(GOImageResource* resource);

    GSharedObject<GOImageResource> fResource;
    GOColorSpec fMaskColor;
};
