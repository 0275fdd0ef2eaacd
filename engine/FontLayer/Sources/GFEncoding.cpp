/*
 * Maps the codes of a font's strings to glyphs, widths and text. The simple encoding keeps
 * parallel 256-entry tables indexed by the low byte of a code. The composite one sends a code
 * through its CMap to a CID, then the CID to a glyph by identity, table or the program's charset,
 * a choice fixed at construction. Text comes from the ToUnicode map first and otherwise from the
 * collection's tables, fetched on first request and kept until the collection changes. Charset
 * pairs are built once and shared by copies.
 */
#include "GFEncoding.h"

#include <algorithm>
#include <utility>

#include "GFFontSystem.h"

GFEncoding::~GFEncoding() = default;

GFEncodingSimple::GFEncodingSimple(const GFFont& font, const std::vector<uint32_t>& glyphs,
                                   const std::vector<double>& widths)
    : GFEncoding(font), fGlyphs(glyphs), fWidths(widths) {
    // Short inputs are padded with zeros and long ones cut to 256 entries, so an index masked to
    // one byte stays in range.
    fGlyphs.resize(256, 0);
    fWidths.resize(256, 0);
    fUnicodes.resize(256, 0);
    fUsed.resize(256, false);
    for (size_t i = 0; i < 256; ++i) fUsed[i] = fGlyphs[i] != 0;
}

void GFEncodingSimple::SetCode(int32_t code, uint32_t unicode, uint32_t glyph, double width) {
    // Only the low byte counts: code 0x141 writes entry 0x41.
    const size_t i = static_cast<size_t>(code & 0xFF);
    fUnicodes[i] = unicode;
    fGlyphs[i] = glyph;
    fWidths[i] = width;
    // Set even when the glyph is 0, so such a code is no longer free although HasMetrics is false
    // for it.
    fUsed[i] = true;
}

std::vector<int32_t> GFEncodingSimple::GetUsedCodes() const {
    std::vector<int32_t> codes;
    for (int32_t i = 0; i < 256; ++i)
        if (fUsed[static_cast<size_t>(i)]) codes.push_back(i);
    return codes;
}

GFEncodingComposite::CIDGIDProcessor::~CIDGIDProcessor() = default;

GFEncodingComposite::GFEncodingComposite(const GFFont& font, const GFCMapCID& cmap)
    : GFEncoding(font),
      fCMap(cmap),
      fMapping(GFFontCFF(font).IsCIDKeyed() ? Mapping::kProgram : Mapping::kIdentity),
      fTable(std::make_shared<const GBuffer>()),
      fPairs(std::make_shared<ProgramPairsCache>()) {}

GFEncodingComposite::GFEncodingComposite(const GFFont& font, const GFCMapCID& cmap, const GBuffer& cidToGid)
    : GFEncoding(font),
      fCMap(cmap),
      fMapping(Mapping::kTable),
      fTable(std::make_shared<const GBuffer>(cidToGid)),
      fPairs(std::make_shared<ProgramPairsCache>()) {}

uint32_t GFEncodingComposite::GetGlyph(uint32_t cid) const {
    uint32_t count = static_cast<uint32_t>(fFont.GetGlyphCount());
    uint32_t glyph = 0;
    switch (fMapping) {
        case Mapping::kIdentity: glyph = cid; break;
        case Mapping::kTable: {
            const GBuffer& table = *fTable;
            // The bound is computed in 64 bits because doubling a large CID would wrap in 32. CID
            // 5 needs bytes 10 and 11, so at least 12 bytes; 0x01 and 0x2C there give glyph 300.
            if (static_cast<int64_t>(cid) * 2 + 1 < table.Length()) glyph = (table[cid * 2] << 8) | table[cid * 2 + 1];
            break;
        }
        case Mapping::kProgram: {
            const CIDGlyphPairs& pairs = ProgramPairs();
            // Glyph 0 is the smallest second member, so the search lands on the pair holding this
            // CID, if there is one.
            auto it = std::lower_bound(pairs.begin(), pairs.end(), std::make_pair(cid, 0u));
            return it != pairs.end() && it->first == cid ? it->second : 0;
        }
    }
    return glyph < count ? glyph : 0;
}

void GFEncodingComposite::WalkCIDs(CIDGIDProcessor& processor) const {
    uint32_t count = static_cast<uint32_t>(fFont.GetGlyphCount());
    switch (fMapping) {
        case Mapping::kIdentity:
            for (uint32_t g = 1; g < count; ++g) processor.ProcessCID(g, g);
            break;
        case Mapping::kTable: {
            const GBuffer& table = *fTable;
            // An odd last byte is ignored: 7 bytes hold 3 CIDs.
            uint32_t cids = static_cast<uint32_t>(table.Length() / 2);
            for (uint32_t c = 0; c < cids; ++c) {
                uint32_t g = (table[c * 2] << 8) | table[c * 2 + 1];
                if (g != 0 && g < count) processor.ProcessCID(c, g);
            }
            break;
        }
        case Mapping::kProgram:
            for (const auto& pair : ProgramPairs()) processor.ProcessCID(pair.first, pair.second);
            break;
    }
}

void GFEncodingComposite::SetCollection(const std::string& registry, const std::string& ordering) {
    fCollectionSet = true;
    fRegistry = registry;
    fOrdering = ordering;
    // Forgets the earlier lookup, so the next GetCIDText asks for the new collection's texts.
    fTextsLooked = false;
    fTexts.reset();
}

bool GFEncodingComposite::GetCIDText(uint32_t cid, std::vector<uint16_t>& out) const {
    out.clear();
    if (!fTextsLooked) {
        // Set before the lookup, so a collection without texts isn't searched for again on each
        // call.
        fTextsLooked = true;
        if (fCollectionSet)
            fTexts = GFFontSystem::GetCIDTexts(fRegistry, fOrdering);
        else if (fCMap.IsLoaded())
            fTexts = GFFontSystem::GetCIDTexts(fCMap.GetRegistry(), fCMap.GetOrdering());
    }
    return fTexts && fTexts->Get(cid, out);
}

bool GFEncodingComposite::GetText(const GFCMapCID::Code& code, std::vector<uint16_t>& out) const {
    if (fToUnicode.GetUnicode(code, out)) return true;
    uint32_t cid = 0;
    if (!fCMap.GetCID(code, cid)) {
        out.clear();
        return false;
    }
    return GetCIDText(cid, out);
}

const GFEncodingComposite::CIDGlyphPairs& GFEncodingComposite::ProgramPairs() const {
    ProgramPairsCache& cache = *fPairs;
    // If the build throws, the flag stays unset and the next caller tries again.
    std::call_once(cache.once, [&] {
        CIDGlyphPairs pairs;
        GFFontCFF cff(fFont);
        // The charset gives the CIDs present; the glyph is what metrics and
        // outlines are read by, the CID itself where the program is so
        // indexed. The charset has no more places than the glyph count.
        const bool byCID = cff.IsIndexedByCID();
        uint32_t count = static_cast<uint32_t>(fFont.GetGlyphCount());
        for (uint32_t g = 1; g < count; ++g) {
            int32_t cid = cff.GetCIDOfGlyph(g);
            if (cid >= 0) pairs.emplace_back(static_cast<uint32_t>(cid), byCID ? static_cast<uint32_t>(cid) : g);
        }
        // Pairs sort by CID, then glyph, which puts duplicates side by side with the lowest glyph
        // first: of (7, 3) and (7, 9), (7, 3) is kept.
        std::sort(pairs.begin(), pairs.end());
        // One glyph per CID: the first the program gives.
        pairs.erase(std::unique(pairs.begin(), pairs.end(),
                                [](const std::pair<uint32_t, uint32_t>& a, const std::pair<uint32_t, uint32_t>& b) {
                                    return a.first == b.first;
                                }),
                    pairs.end());
        cache.pairs.swap(pairs);
    });
    return cache.pairs;
}
