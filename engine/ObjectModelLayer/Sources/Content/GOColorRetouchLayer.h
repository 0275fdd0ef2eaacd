#pragma once
// A colour retouch layer: a marked-content section tagged "SCTX_TagLayer"
// whose properties name the layer ("Layer" /Scitex_CT for the contone layer,
// /Scitex_LW for a line-work layer). The parser numbers the layers of a
// content in the order it meets them. The layer answers what reports say
// about it: kind and subtype, version, resolution, its first image, and
// the inks its line work uses.
#include "GADoc.h"
#include "GOMarkedContainer.h"

class GOElement;

class GOColorRetouchLayer : public GOMarkedContainer {
public:
    // Layer kinds.
    enum LayerKind : int32_t { kNotALayer = 0, kCT = 1, kLWRectangles = 2, kLWImageMasks = 3, kLWOther = 4 };

    GOColorRetouchLayer(GOPropertiesResource* properties, int32_t index, const GADoc& document);
    GOColorRetouchLayer(const GADict& properties, int32_t index, const GADoc& document);
    GOColorRetouchLayer(int32_t index, const GADoc& document);
    // The copy of a clone: the same index and document.
    GOColorRetouchLayer(const GOColorRetouchLayer& other, GOCloneStrategy& strategy);
    ~GOColorRetouchLayer() override;

    static constexpr int32_t kKind = 56;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();
    // The tag of layer sections.
    static const GBuffer& LayerTag();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    // Nothing at all unless the strategy wants layers; then the begin visit,
    // the children when it wants marked contents, the end visit.
    void Accept(GOVisitor& visitor) override;

    // The number among the layers of the content, from 0.
    int32_t GetLayerIndex() const { return fIndex; }
    virtual int32_t GetLayerKind();
    // The integer "Version" of the properties; 0 without one.
    virtual int32_t GetVersion();
    // From the document information ("CT Resolution", "LW Resolution") or
    // the first image; -1 x -1 for the other kinds. False when none is found.
    virtual bool GetResolution(int32_t& horizontal, int32_t& vertical);
    // The first direct child that is an image, or none.
    virtual GOElement* FindFirstImage();
    virtual void GetDimensions(int32_t& width, int32_t& height);
    virtual int32_t GetBitsPerChannel();
    virtual int32_t GetColorType();
    // Distinct process colours, spot colorants and spot tints of the fills.
    virtual void CountColors(int32_t& cmykMixes, int32_t& spotLayers, int32_t& spotMixes);

private:
    // The "Layer" name of the properties, or empty.
    GBuffer GetLayerName();

    int32_t fIndex;
    GADoc fDocument;
};
