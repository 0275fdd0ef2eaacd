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
// Modes 2 (1039), 3 (1038) and 4 (3196) need a subsetter and the glyph
// index of a program: they cannot run in this version, fail with 2450 and
// are not registered.
// The identity carries the mode (SetIdentityNumber). The flag argument has
// no meaning of its own and is kept; with the for-PDF/A flag the program is
// written only in a form PDF/A-1 allows, which every program written here is
// (an OpenType file gives its bare CFF table).
#include <cstdint>
#include <map>
#include <string>

#include "GAStream.h"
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

    int32_t Fix(GOFontResource* font, GOTextBase* text, int32_t& leftMessage) override;

    int32_t GetMode() const { return fMode; }
    int32_t GetFlag() const { return fFlag; }
    int32_t GetForPDFA() const { return fForPDFA; }
    // The identity of a mode (-1 for none) and the mode of an identity.
    static int32_t IdentityOfMode(int32_t mode);
    static int32_t ModeOfIdentity(int32_t identity);

private:
    int32_t fMode;
    int32_t fFlag;
    int32_t fForPDFA;
    // The font-file streams written in this run, by program file.
    std::map<std::string, GAStream> fStreams;
};
