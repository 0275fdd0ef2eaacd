/*
 * Turns character codes into glyphs through a simple or composite source encoding, and collects
 * those that the held program can draw.
 */
#include "GFFontProgramBuilder.h"

void GFFontProgramBuilder::AddCode(const GBuffer& code, const GFEncoding& source, GFBuilderReport& report) {
    AddedCode added;
    added.code = code;
    if (code.IsEmpty()) {
        report.problems.push_back("an empty code");
        return;
    }
    if (const auto* simple = dynamic_cast<const GFEncodingSimple*>(&source)) {
        if (code.Length() != 1) {
            report.problems.push_back("a code of more than one byte for a simple font");
            return;
        }
        added.glyph = simple->GetGlyph(code.Data()[0]);
        added.width = simple->GetWidth(code.Data()[0]);
    } else if (const auto* composite = dynamic_cast<const GFEncodingComposite*>(&source)) {
        std::vector<GFCMapCID::Code> codes;
        uint32_t cid = 0;
        // The bytes must decode to exactly one code; otherwise the glyph stays 0.
        if (composite->Decode(code, codes) && codes.size() == 1 && composite->GetCID(codes[0], cid))
            added.glyph = composite->GetGlyph(cid);
    }
    // Glyph 0 covers every failed lookup above, including a source of neither kind. With 200
    // glyphs, 199 is the last index accepted.
    if (added.glyph == 0 || fProgram.IsEmpty() || added.glyph >= static_cast<uint32_t>(fProgram.GetGlyphCount())) {
        report.problems.push_back("a code without a glyph in the program");
        return;
    }
    fAdded.push_back(added);
}
