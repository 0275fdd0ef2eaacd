#pragma once
// Encodings of fonts: how the codes of a PDF font's strings reach the glyphs
// of its program. A simple encoding maps single-byte codes to glyphs and
// widths; a composite encoding decodes strings through a CMap into CIDs and
// maps CIDs to the program's glyphs.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "GFCMapCID.h"
#include "GFFont.h"

class GFCIDTexts;

class GFEncoding {
public:
    virtual ~GFEncoding();
    virtual bool IsValid() const = 0;
    // "GFEncodingSimple" or "GFEncodingComposite".
    virtual const char* GetKindClass() const = 0;
    const GFFont& GetFont() const { return fFont; }

protected:
    explicit GFEncoding(const GFFont& font) : fFont(font) {}
    GFFont fFont;
};

class GFEncodingSimple : public GFEncoding {
public:
    // Glyph and width (glyph space) of each code 0 to 255.
    GFEncodingSimple(const GFFont& font, const std::vector<uint32_t>& glyphs, const std::vector<double>& widths);

    bool IsValid() const override { return true; }
    const char* GetKindClass() const override { return "GFEncodingSimple"; }
    uint32_t GetGlyph(int32_t code) const { return fGlyphs[static_cast<size_t>(code & 0xFF)]; }
    double GetWidth(int32_t code) const { return fWidths[static_cast<size_t>(code & 0xFF)]; }
    // Whether the program has a glyph, and so metrics, for the code.
    bool HasMetrics(int32_t code) const { return GetGlyph(code) != 0; }
    // The character of a code of an encoding made for Unicode text (0 for
    // none), and whether the code is still free.
    uint32_t GetUnicode(int32_t code) const { return fUnicodes[static_cast<size_t>(code & 0xFF)]; }
    bool IsFree(int32_t code) const { return !fUsed[static_cast<size_t>(code & 0xFF)]; }
    // Gives a code its character, glyph and width.
    void SetCode(int32_t code, uint32_t unicode, uint32_t glyph, double width);
    // The codes in use, ascending.
    std::vector<int32_t> GetUsedCodes() const;

private:
    std::vector<uint32_t> fGlyphs;
    std::vector<double> fWidths;
    std::vector<uint32_t> fUnicodes;
    std::vector<bool> fUsed;
};

class GFEncodingComposite : public GFEncoding {
public:
    // Told every mapped CID with its glyph.
    class CIDGIDProcessor {
    public:
        virtual ~CIDGIDProcessor();
        virtual void ProcessCID(uint32_t cid, uint32_t glyph) = 0;
    };

    // The CID-to-glyph mapping: the identity; a table (CIDToGIDMap: two
    // bytes per CID, big-endian); or, for a CID-keyed CFF program, the
    // program's own charset.
    enum class Mapping { kIdentity, kTable, kProgram };

    GFEncodingComposite(const GFFont& font, const GFCMapCID& cmap);
    GFEncodingComposite(const GFFont& font, const GFCMapCID& cmap, const GBuffer& cidToGid);

    bool IsValid() const override { return fCMap.IsLoaded(); }
    const char* GetKindClass() const override { return "GFEncodingComposite"; }
    const GFCMapCID& GetCMap() const { return fCMap; }
    // The name of the empty CMap that stands in when the named one was not
    // found.
    static constexpr const char* kEmptyFallbackCMapName = "PlvFB-Empty-H";
    // The CMap's name; the fallback's name when no CMap could be loaded.
    std::string GetCMapName() const { return fCMap.IsLoaded() ? fCMap.GetName() : kEmptyFallbackCMapName; }
    int32_t GetWritingMode() const { return fCMap.GetWritingMode(); }
    Mapping GetMapping() const { return fMapping; }

    bool Decode(const GBuffer& bytes, std::vector<GFCMapCID::Code>& out) const { return fCMap.Decode(bytes, out); }
    bool GetCID(const GFCMapCID::Code& code, uint32_t& cid) const { return fCMap.GetCID(code, cid); }
    // The glyph of a CID (0 when it has none).
    uint32_t GetGlyph(uint32_t cid) const;
    // Calls `processor` once per mapped CID in increasing CID order, never
    // for glyph 0 nor for a glyph the program does not have.
    void WalkCIDs(CIDGIDProcessor& processor) const;

    // The character collection the CIDs belong to (the CIDFont's
    // "CIDSystemInfo"); without one, the CMap's.
    void SetCollection(const std::string& registry, const std::string& ordering);
    // The font's own map from codes to text ("ToUnicode").
    void SetToUnicode(const GFCMapCID& toUnicode) { fToUnicode = toUnicode; }
    // The text the font gives a CID: that of its character collection's
    // installed tables, as UTF-16 code units; false when it has none.
    bool GetCIDText(uint32_t cid, std::vector<uint16_t>& out) const;
    // The text the font gives a code: its ToUnicode map's, else that of the
    // code's CID.
    bool GetText(const GFCMapCID::Code& code, std::vector<uint16_t>& out) const;

private:
    typedef std::vector<std::pair<uint32_t, uint32_t>> CIDGlyphPairs;
    // The program's CID-to-glyph pairs sorted by CID, read once by whichever
    // copy of the encoding needs them first.
    struct ProgramPairsCache {
        std::once_flag once;
        CIDGlyphPairs pairs;
    };
    const CIDGlyphPairs& ProgramPairs() const;

    GFCMapCID fCMap;
    Mapping fMapping;
    // Copies of the encoding share the table and the pairs: text asks for
    // them glyph by glyph.
    std::shared_ptr<const GBuffer> fTable;
    std::shared_ptr<ProgramPairsCache> fPairs;
    GFCMapCID fToUnicode;
    bool fCollectionSet = false;
    std::string fRegistry;
    std::string fOrdering;
    // The collection's texts, looked up on first ask.
    mutable bool fTextsLooked = false;
    mutable std::shared_ptr<const GFCIDTexts> fTexts;
};
