#pragma once
// Metrics and programs of the 14 standard fonts, which PDF files may use
// without embedding them or giving their widths. They come from the
// metric-compatible URW fonts installed with the system (fonts-urw-base35):
// the AFM file gives the widths, the Type 1 file beside it the outlines.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The other names under which the program of a standard-14 font may be
// installed (Helvetica: NimbusSans-Regular); none for other names.
std::vector<std::string> GStandard14AlternativeNames(const std::string& standardName);

class GOStandardFontMetrics {
public:
    // The metrics of a standard font name, loaded on first use; null for
    // other names and when the AFM file is not installed.
    static const GOStandardFontMetrics* Get(const std::string& standardName);
    // Where the URW files live (overridable for tests through the
    // environment variable OV_URW_FONT_DIR).
    static std::string FontDirectory();

    // The width of a glyph name or of a code of the font's built-in
    // encoding; false when the font has none.
    bool WidthOfName(const std::string& glyphName, double& width) const;
    bool WidthOfCode(int32_t code, double& width) const;
    // The glyph name of a code of the built-in encoding ("" when none).
    std::string NameOfCode(int32_t code) const;
    // Whether the font uses its own encoding (Symbol, ZapfDingbats).
    bool IsSymbolic() const { return fSymbolic; }
    const std::string& ProgramPath() const { return fProgramPath; }

private:
    GOStandardFontMetrics() = default;
    bool Load(const std::string& afmPath);

    std::map<std::string, double> fByName;
    std::map<int32_t, std::string> fNameOfCode;
    std::string fProgramPath;
    bool fSymbolic = false;
};
