#pragma once
// A Type 3 font.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "GAObject.h"
#include "GBuffer.h"
#include "GOSimpleFontResource.h"

class GOResourceManager;
class GOType3GlyphContent;

// One glyph's procedure parsed for a walk, with the resources its objects
// were parsed with (the content goes first).
struct GOType3GlyphProcedure {
    std::unique_ptr<GOResourceManager> resources;
    std::unique_ptr<GOType3GlyphContent> content;
    GOType3GlyphProcedure();
    GOType3GlyphProcedure(GOType3GlyphProcedure&&) noexcept;
    ~GOType3GlyphProcedure();
};

class GOType3FontResource : public GOSimpleFontResource {
public:
    explicit GOType3FontResource(const GAObject& object);
    GOType3FontResource(const GOType3FontResource& other);
    ~GOType3FontResource() override;

    static constexpr int32_t kKind = 40;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    // Begin and end visits of the font; between them, when the strategy
    // wants glyph contents, each glyph procedure parsed and walked in turn.
    // A glyph that shows glyphs of its own font meets the font again without
    // entering its procedures again. A font without Resources whose glyphs
    // name what the page or form showing it lacks stays unvisited for the
    // strategy, so that the next page or form showing it walks them with
    // its own resources; met again in the same walk and place, it is
    // passed over.
    void Accept(GOVisitor& visitor) override;
    // A copy over the same PDF object.
    GOObject* Clone(GOCloneStrategy& strategy) const override;

    int32_t GetFontType() const override { return kType3; }
    bool IsType3() const override { return true; }
    // Type 3 fonts carry their glyphs as content streams, not a font file.
    bool GetFontFileStream(GAStream& out) const override;
    // "FontMatrix", or the usual matrix when it is missing or malformed.
    void GetFontMatrix(double matrix[6]) const override;
    // Missing when "CharProcs" has no procedure for the code's glyph name.
    bool IsGlyphMissing(int32_t code) override;
    bool GetGlyphBox(int32_t code, double box[4]) override;
    // The procedure of the code's glyph (by the encoding's glyph name)
    // parsed into a content of its own, with the names the font's
    // Resources lack taken from the page or form showing it; no content when
    // "CharProcs" has no procedure for it.
    GOType3GlyphProcedure ParseGlyphProcedure(int32_t code);
    // "FontBBox" (left, bottom, right, top); false without four numbers.
    bool GetFontBBox(double box[4]) const;
    bool GetGlyphOutline(int32_t code, std::vector<GFPathOp>& out, double pixelsPerEm = 0) override;

protected:
    void LoadFont(GFFont& out) override;
    // Parses and walks every glyph procedure of "CharProcs", taking the
    // names the font's own Resources lack from `context`; false when a
    // glyph was passed over because the font has no Resources and
    // `context` lacks a name it uses. A glyph whose parse and walk took
    // nothing from `context` and changed nothing is kept parsed for the
    // next walks, while its procedure's bytes stay the same.
    bool AcceptGlyphContents(GOVisitor& visitor, GOResourceManager* context);
    double ComputeMHeight() override;

private:
    // The selection stacks of each glyph's objects, in walk order, kept
    // between walks for glyphs where some object holds one (by glyph name).
    std::map<int32_t, std::vector<int32_t>> fGlyphSelections;
    // The walk (GOContentEntryGuard::WalkSerial) and the resources in which
    // a glyph was last passed over.
    uint64_t fPartialWalk = 0;
    const GOResourceManager* fPartialContext = nullptr;
    // Glyphs kept parsed (by glyph name), and the resource managers their
    // objects were parsed with. Their procedures' encoded bytes count
    // against one budget of every font of the process.
    struct KeptGlyph {
        GAObject procedure;
        GBuffer bytes;  // encoded, as they were parsed
        std::unique_ptr<GOType3GlyphContent> content;
    };
    std::map<int32_t, KeptGlyph> fKeptGlyphs;
    std::vector<std::unique_ptr<GOResourceManager>> fKeptManagers;
    void DropKeptGlyph(std::map<int32_t, KeptGlyph>::iterator kept);
};
