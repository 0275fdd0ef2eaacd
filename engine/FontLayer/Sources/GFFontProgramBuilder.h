#pragma once
// Gathers the glyphs a font program is to give a list of codes, for a font
// that is re-encoded after characters were added to it: each code's glyph
// and width are taken through the encoding of the font the codes belong to.
// The object model applies the finished builder to a font resource.
#include <cstdint>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GFEncoding.h"
#include "GFFont.h"

// Problems met while codes are added.
struct GFBuilderReport {
    std::vector<std::string> problems;
};

class GFFontProgramBuilder {
public:
    struct AddedCode {
        GBuffer code;
        uint32_t glyph = 0;
        double width = 0;
    };

    explicit GFFontProgramBuilder(const GFFont& program) : fProgram(program) {}

    // The code's glyph through `source`; a code that has none there, or
    // whose glyph the program lacks, is reported and left out.
    void AddCode(const GBuffer& code, const GFEncoding& source, GFBuilderReport& report);

    const GFFont& GetProgram() const { return fProgram; }
    const std::vector<AddedCode>& GetAddedCodes() const { return fAdded; }

private:
    GFFont fProgram;
    std::vector<AddedCode> fAdded;
};
