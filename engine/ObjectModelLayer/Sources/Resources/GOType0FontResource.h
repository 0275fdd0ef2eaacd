#pragma once
// A composite (Type 0) font: codes go through its CMap ("Encoding") to CIDs,
// CIDs to the glyphs of its descendant CIDFont's program. Widths come from
// the descendant's "W" and "DW", vertical metrics from "W2" and "DW2".
#include <memory>
#include <string>
#include <vector>

#include "GFCMapCID.h"
#include "GFEncoding.h"
#include "GOFontResource.h"

class GOType0FontResource : public GOFontResource {
public:
    using GOFontResource::GOFontResource;

    static constexpr int32_t kKind = 35;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
    // A copy over the same PDF object.
    GOObject* Clone(GOCloneStrategy& strategy) const override;

    int32_t GetFontType() const override { return kType0; }
    // Also drops the metrics read from the descendant, so that widths a fix
    // wrote are read again.
    void ReleaseFontData() override;
    bool GetFontFileStream(GAStream& out) const override;
    // The CMap's writing mode.
    int32_t GetWritingMode() const override;

    // The descendant CIDFont dictionary; false when there is none.
    bool GetDescendant(GADict& out) const;
    // The descendant's CIDSystemInfo "Registry" and "Ordering"; false (both
    // empty) when it has none.
    bool GetCIDSystemInfo(std::string& registry, std::string& ordering) const;
    // The descendant's kind: 1 CIDFontType0, 2 CIDFontType2, 0 other or none.
    int32_t GetDescendantKind() const;
    // The CMap's name: the "Encoding" name, else the stream's "CMapName"
    // ("" when neither is given).
    std::string GetCMapName() const;
    // Switches a copied font to horizontal writing: a predefined vertical
    // CMap ("...-V") gives way to its horizontal twin ("...-H"), the codes
    // keeping their CIDs. True when the font now writes horizontally; a
    // vertical CMap stream is left alone (false).
    bool MakeHorizontal();
    // The reverse, for a new font made for vertical writing ("...-H" gives
    // way to "...-V").
    bool MakeVertical();
    // The CMap (loaded through the object factory; empty when it fails).
    const GFCMapCID& GetCMap() const;
    // The CID of a code; false when the CMap maps none.
    bool GetCID(const GFCMapCID::Code& code, uint32_t& cid) const;
    // The horizontal width of a CID in glyph space.
    double GetWidth(uint32_t cid) const;
    // The position vector (vx, vy) and vertical displacement w1y of a CID.
    void GetVerticalMetrics(uint32_t cid, double& vx, double& vy, double& w1y) const;
    // True when a code has no CID or its CID no glyph, and when the CMap or
    // the program is not there to tell.
    bool HasMissingGlyphs(const GBuffer& bytes) override;
    // The composite encoding over the program, the CMap and "CIDToGIDMap",
    // with the font's character collection and "ToUnicode" map for its
    // text, made once and kept until the font data is released or the CMap
    // switched; a caller that holds it beyond that keeps a copy (copies
    // share the glyph map).
    const GFEncodingComposite& GetCompositeEncoding();
    // The "ToUnicode" map (empty when there is none or it does not parse).
    const GFCMapCID& GetToUnicode() const;

private:
    bool SwitchPredefinedCMap(int32_t mode);
    struct MetricRange {
        uint32_t first;
        uint32_t last;
        double values[3];
    };
    void ReadMetrics() const;

    mutable bool fCMapLoaded = false;
    mutable GFCMapCID fCMap;
    mutable bool fToUnicodeLoaded = false;
    mutable GFCMapCID fToUnicode;
    mutable bool fMetricsRead = false;
    mutable double fDW = 1000;
    mutable double fDW2[2] = {880, -1000};
    mutable std::vector<MetricRange> fW;
    // Whether fW's ranges ascend without overlapping, so that a CID's range
    // can be searched for.
    mutable bool fWAscending = false;
    mutable std::vector<MetricRange> fW2;
    // The encoding (with the bytes of a "CIDToGIDMap" stream), made once
    // until the font data is released: text measures its glyphs through
    // it glyph by glyph.
    std::shared_ptr<const GFEncodingComposite> fEncoding;
};
