#pragma once
// Base of the font resources. A font loads its font data (the embedded font
// file or an installed font) when it is first needed; the object factory
// keeps at most a fixed number of fonts loaded and tells the least recently
// used one to let go of its data.
//
// The class also holds the routines that read and write PDF font
// dictionaries, shared by the font kinds.
#include <cstdint>
#include <memory>
#include <vector>

#include "GADict.h"
#include "GAStream.h"
#include "GFCMapCID.h"
#include "GFEncoding.h"
#include "GFFont.h"
#include "GOResource.h"
#include "GString.h"

class GADoc;
class GOCloneStrategy;
class GEncoding;
class GFFontFile;
class GFFontProgramBuilder;
class GInStream;

class GOFontResource : public GOResource {
public:
    static constexpr int32_t kKind = 34;
    static const GOTypeSet& ClassTypeSet();

    // Font type numbers (GetFontType).
    enum FontType { kType1 = 0, kTrueType = 1, kType3 = 2, kType0 = 3, kMMType1 = 4 };

    explicit GOFontResource(const GAObject& object);
    ~GOFontResource() override;

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;

    // Lets go of the loaded font data; it is loaded again when needed.
    virtual void ReleaseFontData();
    // Writes the font's name into `out`; `flags` 1 asks for the name as
    // shown in messages (without subset tags). A font without a name gives
    // an empty text.
    virtual void GetFontName(GString& out, int32_t flags) const;

    virtual int32_t GetFontType() const { return kType1; }
    virtual bool IsType3() const { return false; }
    // The embedded font file; false when the font has none.
    virtual bool GetFontFileStream(GAStream& out) const;
    // The font program: the embedded file, else the installed font that
    // stands for it; loads it (and tells the object factory) on first use.
    // An empty font when there is none or it cannot be parsed.
    const GFFont& GetFont();
    // Takes the embedded program out of the font: the font descriptor (the
    // descendant's, for a composite font, with the descendant and its array)
    // is replaced by a copy without FontFile, FontFile2 and FontFile3, so
    // that other fonts sharing the descriptor keep their program. Only this
    // font's own dictionary changes; false when it had no program.
    bool RemoveEmbeddedFontProgram();
    // Where the font's program comes from: 0 none, 1 embedded, 3 an
    // installed program of the font's own name, 4 one of another name (the
    // engine gives no state 2). Loads the program.
    int32_t GetAvailability();
    bool IsFontDataLoaded() const { return fLoaded; }
    // Set on a font whose program the engine subset itself: it counts as
    // subset and embedded whatever its dictionary says. Copies keep it.
    bool GetOwnSubsetFlag() const { return fOwnSubset != 0; }
    void SetOwnSubsetFlag(bool subset) { fOwnSubset = subset ? 1 : 0; }
    virtual void GetFontMatrix(double matrix[6]) const;
    // 0 horizontal, 1 vertical.
    virtual int32_t GetWritingMode() const { return 0; }
    // Whether some code of the string has no glyph; true also when the font
    // cannot tell (the base answers true).
    virtual bool HasMissingGlyphs(const GBuffer& bytes);
    // The height of the glyph "M" in glyph space (0 when the font has none).
    double GetMHeight();
    // The encoding that turns the font's codes into text and back, for
    // conversions of shown strings; none when the font has none.
    virtual const GEncoding* GetTextEncoding() { return nullptr; }
    // The font's ToUnicode map, read on first ask and kept until the font
    // lets go of its data: null when the font has none, an empty (not
    // loaded) map when it does not parse or is larger than any map a
    // producer writes.
    const GFCMapCID* GetToUnicodeMap();
    // At most `max` bytes of a decoded stream into `out`; false when the
    // stream holds more or its data is damaged.
    static bool ReadAtMost(GInStream& in, int64_t max, GBuffer& out);
    GADoc GetDocument() const;

    // --- Re-encoding ---
    // The program a re-encoding builder starts from: the font's program;
    // false when it has none.
    bool GetFontProgramForBuilder(GFFont& out);
    // The codes' glyphs as the font layer's encoding (simple: the 256 codes'
    // glyphs and widths; composite: the CMap and CID mapping); none for a
    // Type 3 font or one without a program.
    std::unique_ptr<GFEncoding> GetGlyphEncoding();
    // Gives the font the builder's glyphs: a simple font is written anew
    // over the builder's program, embedded whole, with its own codes and the
    // added ones (its Subtype, BaseFont, FirstChar, LastChar, Widths,
    // Encoding and FontDescriptor replaced); a composite font's codes reach
    // their glyphs through its CMap, so it only needs a program that has
    // them. False (the font unchanged) when the font cannot take them.
    bool ApplyFontProgram(const GFFontProgramBuilder& builder);

    // --- Font dictionary routines ---
    // The font's name; for Type 3 fonts "Name" (never stripped), else
    // "BaseFont" without subset tags when `strip` is set. True when a tag was
    // removed. Throws GOSimpleException 1114000 when the font has no name.
    static bool ReadFontName(const GADict& font, GString& out, bool strip);
    // Removes leading subset tags ("ABCDEF+") one after the other.
    static void StripSubsetPrefix(GString& text);
    static void StripSubsetPrefix(GBuffer& bytes);
    static bool IsStandardFontName(const GString& name);
    // A new indirect standard-14 font dictionary, or an empty handle for a
    // name that is not one of the 14.
    static GADict CreateStandardFontDict(const GString& name, const GEncoding* encoding, const GADoc& document);
    static bool NeedsCompositeFont(const GFFont& font, bool flag, const GString& text, bool forced);
    static int32_t ChooseFontKind(const GFFont& font, bool flag, const GString& text, bool forced);
    static void PutFontFile(const GADict& descriptor, const GAStream& program);
    // A new Flate-compressed font-file stream of the document holding the
    // program, with the Subtype or Length keys its form asks for (filed by
    // PutFontFile as FontFile, FontFile2 or FontFile3).
    static GAStream MakeFontFileStream(const GADoc& document, const GFFontFile& file);
    static void WriteCIDWidths(const GADict& cidFont, const GFEncodingComposite& encoding);
    static void WriteCIDSystemInfo(const GADict& cidFont, const GFEncodingComposite& encoding);
    // Writes the CMap (and the CMaps it uses) as streams of the document.
    static GAStream WriteCMapStream(const GADoc& document, const GFCMapCID& cmap);
    static double EstimateDefaultWidth(const GFEncodingSimple& encoding);

protected:
    GOFontResource(const GOFontResource& other);
    // Makes a copy of the resource (made by the copy constructor) stand for
    // the strategy's clone of the dictionary in the strategy's target
    // document, and registers it with the object factory; a strategy
    // without a PDF strategy leaves the copy on the same dictionary.
    static GOObject* FinishClone(GOFontResource* clone, GOCloneStrategy& strategy);
    // Loads the font program into `out`; the default loads the embedded file
    // through the object factory's font-file cache.
    virtual void LoadFont(GFFont& out);
    // The height of "M" from the loaded program.
    virtual double ComputeMHeight();

private:
    GFFont fFont;
    bool fLoaded = false;
    uint8_t fOwnSubset = 0;
    bool fToUnicodeRead = false;
    std::unique_ptr<GFCMapCID> fToUnicode;
    bool fMHeightKnown = false;
    double fMHeight = 0;
};

// Small readers of font dictionaries shared by the font kinds: they answer
// false (or a default) for an absent key or a value of another type.
namespace gofont {
bool GetName(const GADict& dict, const char* key, std::string& out);
bool GetDictOf(const GADict& dict, const char* key, GADict& out);
bool GetArrayOf(const GADict& dict, const char* key, GAArray& out);
bool GetStreamOf(const GADict& dict, const char* key, GAStream& out);
bool GetNumberOf(const GADict& dict, const char* key, double& out);
// The font descriptor's embedded program (FontFile, FontFile2, FontFile3).
bool GetFontFileOf(const GADict& descriptor, GAStream& out);
}  // namespace gofont
