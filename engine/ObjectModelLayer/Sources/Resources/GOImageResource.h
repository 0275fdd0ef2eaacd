#pragma once
// An image XObject resource: the one place that reads and writes the entries
// of an image dictionary (size, depth, colour space, also the one a JPEG 2000
// data stream carries in its own header, the stencil flag, the three kinds
// of mask and the soft mask's Matte, Decode, interpolation, rendering intent,
// OPI information and alternate images). Every access goes to the
// dictionary; only the colour space and the rendering intent are cached.
//
// Mask kinds: a stencil image has "ImageMask" true; a soft mask ("SMask" a
// stream) hides any "Mask" entry; otherwise "Mask" is a colour key (an
// array) or a stencil mask (a stream).
//
// One resource may be shared by several image elements and resource
// dictionaries, so elements change a copy of it, never the resource itself.
#include <cstdint>
#include <memory>

#include "GAObject.h"
#include "GAStream.h"
#include "GOXObjectResource.h"
#include "GSharedObject.h"
#include "GBuffer.h"
#include "GTable.h"

class GAJPXDecodeStream;
class GOColorNValue;
class GOColorSpaceResource;
class GOColorValue;

class GOImageResource : public GOXObjectResource {
public:
    static constexpr int32_t kKind = 45;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    // The holder GetMatte fills: a value and whether the holder owns it.
    struct MatteHolder {
        bool owned = false;
        GOColorNValue* value = nullptr;
        MatteHolder() = default;
        MatteHolder(const MatteHolder&) = delete;
        MatteHolder& operator=(const MatteHolder&) = delete;
        ~MatteHolder();
        void Clear();
    };

    // Over an image stream; caches empty.
    explicit GOImageResource(const GAObject& stream);
    ~GOImageResource() override;

    const GOTypeSet& GetTypeSet() const override;
    // A copy over the stream cloned under the strategy; caches empty.
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;
    GOResource* CreateFromObject(const GAObject& object) const override;

    // The image stream.
    GAStream GetStream() const override { return GAStream(GetObject()); }

    virtual void GetSize(int32_t& width, int32_t& height);
    virtual void SetSize(int32_t width, int32_t height);
    // 1 for a stencil image; else "BitsPerComponent", or the depth the
    // JPEG 2000 header gives when the entry is no number. 1116017 for 0.
    virtual int32_t GetBitsPerComponent();
    virtual void SetBitsPerComponent(int32_t bits);
    // "ColorSpace", or the space the JPEG 2000 header declares when the
    // entry is absent (made without changing the document); cached.
    // 1116001 when there is none (nothing cached).
    virtual GOColorSpaceResource* GetColorSpace();
    // Whether the colour space came from a JPEG 2000 header declaring the
    // enumerated gray space (whose samples are sRGB-coded).
    virtual bool IsJPXGrey17();
    virtual void SetColorSpace(GOColorSpaceResource* space);
    virtual void RemoveMasks();
    virtual bool IsImageMask();
    // Off: "ColorSpace" /DeviceGray; on (1-bit images only): no masks, no
    // "ColorSpace". The cached colour space is not changed.
    virtual void SetImageMask(bool on);
    virtual bool HasColorKeyMask();
    virtual bool GetColorKeyMask(GTable<int32_t>& out);
    // Refused (1116008) on a stencil image; removes "SMask".
    virtual void SetColorKeyMask(const GTable<int32_t>& ranges);
    virtual bool HasStencilMask();
    virtual void GetStencilMask(GSharedObject<GOImageResource>& out);
    virtual void SetStencilMask(GOImageResource* mask);
    virtual bool IsUnmasked();
    virtual bool HasSoftMask();
    virtual void GetSoftMask(GSharedObject<GOImageResource>& out);
    virtual void SetSoftMask(GOImageResource* mask);
    // The SMaskInData entry of a JPEG 2000 image: 0 when absent or not an
    // integer.
    virtual int32_t GetSoftMaskInData();
    // Removes "SMask" and "SMaskInData"; any other mask stays.
    virtual void RemoveSoftMask();
    // The Decode values, without defaults.
    virtual void GetDecode(GTable<double>& out);
    // An empty table removes Decode.
    virtual void SetDecode(const GTable<double>& values);
    // An empty text removes Intent.
    virtual void SetIntent(const GBuffer& intent);
    // Null when the dictionary has no Intent.
    virtual const GBuffer* GetIntent();
    virtual bool GetInterpolate();
    virtual void SetInterpolate(bool on);
    virtual void GetOPI(GAObject& out);
    virtual void SetOPI(const GAObject& opi);
    virtual void RemoveOPI();
    virtual bool HasAlternates(bool onlyDefaultForPrinting);
    virtual void GetAlternates(GTable<GAStream>& out, bool onlyDefaultForPrinting);
    virtual void AddAlternate(const GAStream& image);
    virtual void RemoveAlternates();
    virtual void GetMatte(MatteHolder& out);
    virtual void SetMatte(const GOColorValue& value);

    // The stream's data decoded up to and including its JPEG 2000 filter
    // (owned by the caller), or null when it has none.
    GAJPXDecodeStream* OpenJPXDecoder();

protected:
    // Copies start with empty caches.
    GOImageResource(const GOImageResource& other);
    GOImageResource(const GOImageResource& other, const GAObject& object);

private:
    GADict Dict() const;
    GOColorSpaceResource* ReadColorSpace();
    GOColorSpaceResource* ReadJPXColorSpace();
    // The image resource of the stream under `key`, through the factory.
    void GetMaskResource(const char* key, GSharedObject<GOImageResource>& out, int32_t error);

    GSharedObject<GOColorSpaceResource> fColorSpace;
    bool fJPXGrey;
    std::unique_ptr<GBuffer> fIntent;
};
