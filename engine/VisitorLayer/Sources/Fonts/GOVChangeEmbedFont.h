#pragma once
// Fix that embeds the fonts of the selected text. Mode 0 (identity 1034)
// embeds every font that is not embedded, mode 1 (1036) only those that
// cannot be emulated; the program is the one the engine draws a standard-14
// font with, or the installed font of exactly the font's PostScript name
// and kind, embedded whole, one stream per program and document, with a
// descriptor made from the program where the font has none, and Widths.
// A composite font takes the installed program of its CIDFont's name when
// that program selects the glyphs its CIDs mean (a TrueType program under
// the Identity ordering, a CID-keyed CFF program of the same character
// collection) and keeps its W and DW. A font without such a program and one
// whose embedding bits forbid embedding stay as they are and are reported.
// Mode 3 (1038) embeds those fonts as subsets: the program (for a
// standard-14 font the CFF program installed under its other name, since
// Type 1 programs cannot be subset) is embedded whole at the font's first
// text and, after the last page, replaced by its subset for the glyphs that
// the document's texts show with it, the font's name getting the subset's
// tag; a program that cannot be subset stays whole. Mode 4 (3196) subsets the program of a font embedded
// completely (a Type 1 program, which cannot be, stays and is reported).
// Mode 2 (1039) replaces the subset program of a font by the whole
// installed program of its name when that program draws every code (every
// CID of a composite font) as the subset did; a composite subset is made
// whole only where its CIDs select the whole program's glyphs too (TrueType
// under an Identity map, a CID-keyed CFF program of its collection), and
// loses its CIDSet. Composite fonts are subset over TrueType programs whose
// CIDs are their glyphs and over CID-keyed CFF programs, by the CIDs shown;
// a CIDFont subset gets a CIDSet of the CIDs its program draws with the
// for-PDF/A flag, and keeps one true where it had one. A CFF CIDFont that
// takes a program loses any CIDToGIDMap, which only TrueType CIDFonts have.
// The identity carries the mode (SetIdentityNumber). The flag argument has
// no meaning of its own and is kept; with the for-PDF/A flag the program is
// written only in a form PDF/A-1 allows, which every program written here is
// (an OpenType file gives its bare CFF table).
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GADict.h"
#include "GAStream.h"
#include "GFFontFile.h"
#include "GOVFontFix.h"

class GOVChangeEmbedFont : public GOVFontFix {
public:
    GOVChangeEmbedFont(int32_t mode, int32_t flag, int32_t forPDFA);
    GOVChangeEmbedFont(const GOVChangeEmbedFont& other);
    static void Register();
    GOVisitorBase* Clone() const override;

    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetIdentityNumber(int32_t code) override;
    void PrepareRun() override;
    void VisitDocument(GODocument* object) override;

    // Writes the subsets, whether the document is selected or not.
    void EndDocument(GODocument* object) override;

    int32_t Fix(GOFontResource* font, GOTextBase* text, int32_t& leftMessage) override;
    // The subsetting modes gather the glyphs of every text.
    bool FixesFontAlone() const override { return fMode != 3 && fMode != 4; }

    int32_t GetMode() const { return fMode; }
    int32_t GetFlag() const { return fFlag; }
    int32_t GetForPDFA() const { return fForPDFA; }
    // The identity of a mode (-1 for none) and the mode of an identity.
    static int32_t IdentityOfMode(int32_t mode);
    static int32_t ModeOfIdentity(int32_t identity);

private:
    // A program to be written as a subset, and the fonts that take it.
    struct Subset {
        GFFontFile program;
        // The name of its first font, which the tag is made from.
        std::string name;
        std::set<uint32_t> glyphs;
        struct User {
            GOFontResource* font;
            GADict dict;
            GADict holder;
            GADict descriptor;
            // The font's name, which the subset's tag goes before.
            std::string name;
            // Whether the font's subset keeps the CIDs shown (their glyphs
            // otherwise): a TrueType program under Identity, whose CIDs are
            // its glyphs, or a CID-keyed CFF program.
            bool byCID;
        };
        std::vector<User> users;
    };

    int32_t FixWhole(GOFontResource* font, int32_t& leftMessage);
    int32_t FixAsSubset(GOFontResource* font, GOTextBase* text, int32_t& leftMessage);
    int32_t FixSubsetEmbedded(GOFontResource* font, GOTextBase* text, int32_t& leftMessage);
    int32_t FixComplete(GOFontResource* font, int32_t& leftMessage);
    // The glyphs a text shows with a font, into its subset.
    void Gather(GOFontResource* font, GOTextBase* text);
    void WriteSubsets();

    int32_t fMode;
    int32_t fFlag;
    int32_t fForPDFA;
    // The font-file streams written in this run, by program file.
    std::map<std::string, GAStream> fStreams;
    // The subsets of this document by program (file or stream), and the
    // program of each font that takes one.
    std::map<std::string, Subset> fSubsets;
    std::map<const void*, std::string> fSubsetOf;
    // The programs in the order their first fonts were met, which the
    // subsets are written in.
    std::vector<std::string> fSubsetOrder;
};
