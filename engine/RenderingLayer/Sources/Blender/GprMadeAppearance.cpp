/*
 * Writes a small drawing for an annotation from the entries of its dictionary. Make first lets
 * MarkupContent draw text markup, ink and simple shapes; for what that declines, ReadWidget or
 * ReadFreeText fills a GprMadeText, which Make lays out as lines of text over a background and
 * border. Either way the result is a string of content operators plus a resource dictionary, and
 * Finish turns both into a form stream. The font copies, resources and stream belong to a private
 * document, which has to be open before any of them is created and outlives the appearance built
 * on it.
 */
#include "GprMadeAppearance.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GAArray.h"
#include "GADeepCloneStrategy.h"
#include "GADict.h"
#include "GAException.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectImp.h"
#include "GAStream.h"
#include "GAString.h"
#include "GAValueUtilities.h"
#include "GBuffer.h"
#include "GException.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GOAnnotationAppearance.h"
#include "GOFontResource.h"
#include "GOObjectFactory.h"
#include "GOResourceManager.h"
#include "GOSimpleFontResource.h"
#include "GString.h"
#include "GTable.h"
#include "GUnicodeEncoding.h"
#include "GWinAnsiEncoding.h"

namespace {

// Field trees deeper than this are damaged or hostile.
constexpr int32_t kMostFieldLevels = 32;
// Field flags.
constexpr int32_t kMultilineFlag = 1 << 12;
constexpr int32_t kPasswordFlag = 1 << 13;
// A choice field without this bit gets no appearance: ReadWidget turns it away.
constexpr int32_t kComboFlag = 1 << 17;
// A text made of more lines than this shows its first ones only.
constexpr size_t kMostLines = 500;
// Of a longer text, only so many units are laid out: no annotation shows more.
constexpr size_t kMostUnits = 1 << 15;
// The default appearance viewers assume where a form gives none.
const char* const kDefaultAppearance = "/Helv 0 Tf 0 g";

// The value of `key` in the dictionary or, for a field, inherited from
// the nearest of its parents that has it; false where none has.
bool Inherited(const GADict& start, const char* key, GAObject& out) {
    // The walk starts at the dictionary itself, so it counts as the first of the 32 levels. The
    // bound also ends a chain of parents that loops back on itself. When the walk fails from a
    // valid start, `out` holds a null object, so callers may look elsewhere and reuse it.
    GADict dict = start;
    for (int32_t level = 0; level < kMostFieldLevels && dict.IsValid(); ++level) {
        dict.Get(out, GName(key));
        if (out.GetType() != kGANull) return true;
        GAObject parent;
        dict.Get(parent, GName("Parent"));
        if (parent.GetType() != kGADict) break;
        dict = GADict(parent);
    }
    return false;
}

// A value of another type leaves `out` as it was, so a caller can preset its default there. An
// infinite or undefined number also gives false, but by then `out` has been overwritten.
bool NumberOf(const GAObject& value, double& out) {
    if (value.GetType() != kGANumber) return false;
    out = GANumber(value).GetValue();
    return std::isfinite(out);
}

bool TextOf(const GAObject& value, GString& out) {
    if (value.GetType() != kGAString) return false;
    GAString(value).GetText(out);
    return true;
}

// Unlike TextOf this takes the string's bytes undecoded, since a default appearance is a run of
// operators and not text to show. The length is passed along, so a zero byte does not end the
// copy.
bool BytesOf(const GAObject& value, std::string& out) {
    if (value.GetType() != kGAString) return false;
    GBuffer bytes;
    GAString(value).GetBytes(bytes);
    out.assign(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
    return true;
}

// Numbers as content streams write them, whatever the locale.
std::string Num(double value) {
    if (!std::isfinite(value) || std::fabs(value) < 1e-6) return "0";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    // Three decimals are written for any value, so there is a point for the stripping of zeros to
    // stop at: 12.5 goes from 12.500 to 12.5, and 100 goes from 100.000 through "100." to 100
    // without losing its own zeros.
    std::string text(buffer, result.ptr);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text.empty() || text == "-" ? "0" : text;
}

// The colour operator of a colour array of one, three or four components
// ("g", "rg", "k"; the stroking forms with `stroke`); empty for none.
std::string ColorOperator(const GAObject& value, bool stroke) {
    // The array 1 0 0 becomes "1 0 0 rg", or "1 0 0 RG" with `stroke`. An empty array means no
    // colour and gives an empty string, which callers test before they paint.
    if (value.GetType() != kGAArray) return std::string();
    const GAArray array(value);
    const int32_t count = array.GetCount();
    if (count != 1 && count != 3 && count != 4) return std::string();
    std::string out;
    for (int32_t i = 0; i < count; ++i) {
        GAObject component;
        array.Get(component, i);
        double v = 0;
        // One component that is no number discards the whole colour, because an operator with too
        // few operands could not be carried out.
        if (!NumberOf(component, v)) return std::string();
        out += Num(std::clamp(v, 0.0, 1.0)) + " ";
    }
    const char* op = count == 1 ? "g" : count == 3 ? "rg" : "k";
    // The comparisons go through std::string so that the letters are compared and not the
    // addresses of two literals.
    out += stroke ? std::string(op == std::string("g") ? "G" : op == std::string("rg") ? "RG" : "K") : op;
    return out;
}

// A default appearance taken apart: its font name and size, and every
// other operator (the colour) as it stands.
struct GprDefaultAppearance {
    std::string font;
    // Zero, which also stands for a missing, negative or unreadable size, asks Make to choose a
    // size that fits.
    double size = 0;
    std::string rest;
    // The last stroking colour, and the last colour of other paint as a
    // stroking colour; empty where it sets none.
    std::string stroke;
    std::string fillAsStroke;
};

// Works in two passes over the tokens between white space: the first takes out each font operator
// with its operands, the second keeps the colour operators. From "/Helv 12 Tf 1 0 0 rg" come the
// font Helv, the size 12, the rest "1 0 0 rg " and the colour of other paint as "1 0 0 RG".
GprDefaultAppearance ReadDefaultAppearance(const std::string& text) {
    std::vector<std::string> tokens;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        size_t end = at;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        if (end > at) tokens.push_back(text.substr(at, end - at));
        at = end;
    }
    GprDefaultAppearance out;
    std::vector<std::string> kept;
    for (size_t i = 0; i < tokens.size(); ++i) {
        // Operands stand before their operator, so the name and size are the last two tokens kept
        // so far. Where several font operators occur the last one wins. One without a name before
        // it stays among the tokens and is dropped by the second pass.
        if (tokens[i] == "Tf" && kept.size() >= 2 && !kept[kept.size() - 2].empty() &&
            kept[kept.size() - 2][0] == '/') {
            out.font = kept[kept.size() - 2].substr(1);
            out.size = std::atof(kept.back().c_str());
            if (!std::isfinite(out.size) || out.size < 0) out.size = 0;
            kept.resize(kept.size() - 2);
            continue;
        }
        kept.push_back(tokens[i]);
    }
    // Only operators a text may be coloured with are kept, with their
    // operands; anything else (a damaged or hostile entry) is dropped.
    std::vector<std::string> operands;
    for (const std::string& token : kept) {
        const bool number = !token.empty() && (std::isdigit(static_cast<unsigned char>(token[0])) ||
                                                token[0] == '.' || token[0] == '-' || token[0] == '+');
        if (number) {
            operands.push_back(token);
            continue;
        }
        const size_t wanted = token == "g" || token == "G" ? 1 : token == "rg" || token == "RG" ? 3
                              : token == "k" || token == "K"                                 ? 4
                                                                                             : 0;
        // With more operands than the operator takes, the last ones count, as they stand nearest
        // to it; with too few the operator is dropped.
        if (wanted > 0 && operands.size() >= wanted) {
            std::string values;
            for (size_t k = operands.size() - wanted; k < operands.size(); ++k)
                values += Num(std::atof(operands[k].c_str())) + " ";
            // The operator is written anew from parsed numbers, so no token of the entry but the
            // operator's own name reaches the content stream unparsed.
            out.rest += values + token + " ";
            const bool stroking = std::isupper(static_cast<unsigned char>(token[0]));
            (stroking ? out.stroke : out.fillAsStroke) =
                values + (stroking ? token : token == "g" ? "G" : token == "rg" ? "RG" : "K");
        }
        // Cleared after an unknown operator too, so that its operands are not taken for those of
        // the next colour.
        operands.clear();
    }
    return out;
}

// The standard font that the short names forms use stand for.
std::string StandardFontOf(const std::string& name) {
    static const struct {
        const char* alias;
        const char* font;
    } kAliases[] = {
        {"Helv", "Helvetica"},         {"HeBo", "Helvetica-Bold"},   {"HeOb", "Helvetica-Oblique"},
        {"HeBO", "Helvetica-BoldOblique"}, {"TiRo", "Times-Roman"},  {"TiBo", "Times-Bold"},
        {"TiIt", "Times-Italic"},      {"TiBI", "Times-BoldItalic"}, {"Cour", "Courier"},
        {"CoBo", "Courier-Bold"},      {"CoOb", "Courier-Oblique"},  {"CoBO", "Courier-BoldOblique"},
        {"Symb", "Symbol"},            {"ZaDb", "ZapfDingbats"},
    };
    for (const auto& alias : kAliases)
        if (name == alias.alias) return alias.font;
    // A full standard name passes through unchanged. Any other name, the empty one included, ends
    // as Helvetica, so the result is a standard font whatever the form says.
    if (GOFontResource::IsStandardFontName(GString(name.c_str()))) return name;
    return "Helvetica";
}

// The font named `name` in the form's default resources, copied into
// `document`; else a new standard font of `document` that the name stands
// for.
GADict FontFor(const GADict& acroForm, const std::string& name, const GADoc& document) {
    if (acroForm.IsValid() && !name.empty()) {
        GAObject resources;
        acroForm.Get(resources, GName("DR"));
        GAObject fonts;
        if (resources.GetType() == kGADict) GADict(resources).Get(fonts, GName("Font"));
        GAObject font;
        if (fonts.GetType() == kGADict) GADict(fonts).Get(font, GName(name.c_str()));
        if (font.GetType() == kGADict) {
            // The form's font belongs to the annotation's document, while the resources that will
            // name it belong to `document`, hence a clone made there instead of a reference. If
            // the clone is no dictionary, the standard font below takes its place.
            GADeepCloneStrategy deep;
            GAObject copy(font);
            copy.Clone(deep, document);
            if (copy.GetType() == kGADict) return GADict(copy);
        }
    }
    const std::string standard = StandardFontOf(name);
    // These two fonts have their own sets of symbols, to which a Latin encoding does not apply, so
    // none is passed for them.
    const bool symbolic = standard == "Symbol" || standard == "ZapfDingbats";
    return GOFontResource::CreateStandardFontDict(GString(standard.c_str()),
                                                  symbolic ? nullptr : GWinAnsiEncoding::Instance(), document);
}

// The font's ascent and descent in thousandths of its size: the font
// descriptor's, else those of the standard sans serif.
void FontExtent(const GADict& font, double& ascent, double& descent) {
    // The defaults are replaced only as a pair, when both entries are numbers within range, so an
    // ascent is not combined with the descent of another font. Any pair that results has an ascent
    // above zero and a descent of zero or less; Make relies on this when it divides by their
    // difference.
    ascent = 718;
    descent = -207;
    GAObject descriptor;
    font.Get(descriptor, GName("FontDescriptor"));
    if (descriptor.GetType() != kGADict) return;
    GAObject value;
    double a = 0, d = 0;
    GADict(descriptor).Get(value, GName("Ascent"));
    const bool haveAscent = NumberOf(value, a);
    GADict(descriptor).Get(value, GName("Descent"));
    const bool haveDescent = NumberOf(value, d);
    if (haveAscent && haveDescent && a > 0 && a <= 2000 && d <= 0 && d >= -1000) {
        ascent = a;
        descent = d;
    }
}

// A line of text as the font's codes and their width at size 1.
struct GprShownLine {
    GBuffer codes;
    double width = 0;
};

// Turns Unicode text into the codes of one font and adds up their widths. The font is borrowed, so
// whatever provides it, in Make the resource manager, has to outlive the measure.
class GprTextMeasure {
public:
    explicit GprTextMeasure(GOFontResource* font) : fFont(font), fSimple(dynamic_cast<GOSimpleFontResource*>(font)) {}

    GprShownLine Shown(const std::u16string& text) const {
        GprShownLine out;
        const GEncoding* encoding = fFont ? fFont->GetTextEncoding() : nullptr;
        // Without a font or a text encoding the line comes back with no codes and width 0: it then
        // shows nothing, but the layout goes on.
        if (!encoding || text.empty()) return out;
        // This constructor takes a length in bytes, not in units: five units are passed as 10.
        const GString line(text.data(), static_cast<int32_t>(text.size() * sizeof(char16_t)),
                           GUnicodeEncoding::Instance());
        line.ConvertTo(out.codes, encoding);
        for (int32_t i = 0; i < out.codes.Length(); ++i) out.width += WidthOf(out.codes[i]);
        return out;
    }

    // The line cut after the first code that reaches past `limit` (at size 1).
    static GprShownLine Cut(const GprShownLine& line, double limit, const GprTextMeasure& measure) {
        if (line.width <= limit) return line;
        GprShownLine out;
        // The limit is tested before a code is added, so a character that lies across the edge is
        // still drawn in part. With codes 0.5 wide and a limit of 1.2, the sums run 0.5, 1.0, 1.5
        // and three codes remain.
        for (int32_t i = 0; i < line.codes.Length() && out.width <= limit; ++i) {
            out.codes.AppendByte(line.codes[i]);
            out.width += measure.WidthOf(line.codes[i]);
        }
        return out;
    }

    // Widths come in thousandths of the font size. A font that is not a simple one counts 500 for
    // every code.
    double WidthOf(uint8_t code) const { return (fSimple ? fSimple->GetWidth(code) : 500) / 1000; }

private:
    GOFontResource* fFont;
    GOSimpleFontResource* fSimple;
};

// The text's lines, each broken at spaces where it is wider than `room`
// at `size` (a word wider than the room keeps a line of its own). Widths
// are summed unit by unit, so that a long text costs its length once.
std::vector<std::u16string> Lines(const std::u16string& text, bool wrap, double room, double size,
                                  const GprTextMeasure& measure) {
    std::vector<std::u16string> out;
    std::u16string line;
    // Has one entry for each unit of `line`, and `width` is their sum. All three have to change
    // together, or the widths carried over at a break no longer fit the text.
    std::vector<double> widths;  // of the line's units, at size 1
    double width = 0;
    size_t lastSpace = std::u16string::npos;
    // Remembers the width of each different unit, so the conversion to font codes runs once per
    // character used and not once per position.
    std::map<char16_t, double> known;
    const auto widthOf = [&](char16_t unit) {
        const auto found = known.find(unit);
        if (found != known.end()) return found->second;
        const double w = measure.Shown(std::u16string(1, unit)).width;
        known.emplace(unit, w);
        return w;
    };
    const auto flush = [&]() {
        if (out.size() < kMostLines) out.push_back(line);
        line.clear();
        widths.clear();
        width = 0;
        lastSpace = std::u16string::npos;
    };
    // Runs one step past the end, where a line feed is made up so that the last line is flushed by
    // the same code as the others.
    for (size_t i = 0; i <= text.size() && out.size() < kMostLines; ++i) {
        const bool end = i == text.size();
        const char16_t unit = end ? u'\n' : text[i];
        if (unit == u'\r' || unit == u'\n') {
            // A carriage return followed by a line feed is one break, so the second unit is
            // skipped.
            if (unit == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            // Blank lines inside the text are kept, but a break at its very end adds none: "a" and
            // a line feed give one line. An empty text still gives one empty line.
            if (!end || !line.empty() || out.empty()) flush();
            continue;
        }
        line += unit;
        // Without wrapping no width is needed, and the zeros spare the measuring while `widths`
        // stays in step with `line`.
        widths.push_back(wrap ? widthOf(unit) : 0);
        width += widths.back();
        if (unit == u' ') lastSpace = line.size() - 1;
        // A space does not cause a break itself; it may hang past the room, and the next unit that
        // is no space decides.
        if (!wrap || unit == u' ' || width * size <= room) continue;
        // Copied because flush resets `lastSpace` before the rest of the line is put back.
        const size_t space = lastSpace;
        if (space == std::u16string::npos || space == 0) continue;
        // The word that did not fit moves to the next line with its widths, and the space at the
        // break goes to neither line. With a room of 50, size 10 and units 0.5 wide, "aaaa
        // bbbbbbb" breaks at its eleventh unit, where the width is 55: "aaaa" is flushed, and the
        // six letters b read so far go on with a width of 3.
        std::u16string rest = line.substr(space + 1);
        std::vector<double> restWidths(widths.begin() + static_cast<std::ptrdiff_t>(space) + 1, widths.end());
        line.resize(space);
        flush();
        line = rest;
        widths = restWidths;
        for (double w : widths) width += w;
        lastSpace = line.find_last_of(u' ');
    }
    return out;
}

// Text bytes as a hexadecimal string, which needs no escapes.
std::string Hex(const GBuffer& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out = "<";
    for (int32_t i = 0; i < bytes.Length(); ++i) {
        // The high half of the byte comes first: a byte of 0x4A is written as 4A.
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out + ">";
}

// What an annotation shows where it has no appearance.
struct GprMadeText {
    bool field = false;  // a form field: marked, with background and border
    GString text;
    std::string appearance;
    // 0 sets lines at the left, 1 centres them and 2 sets them at the right; both readers clamp
    // the entry to this range.
    int32_t quadding = 0;
    bool wrap = false;
    // A whole colour operator such as "1 1 0 rg", ready to be written into the content; empty
    // means that nothing is painted. The border is held the same way with a stroking operator.
    std::string background;
    std::string border;
    double borderWidth = 1;
};

// Reads text fields and combo boxes; false for any other field makes Make give no appearance. A
// field without a value is still accepted, as its background and border may be worth drawing.
bool ReadWidget(const GADict& dict, const GADict& acroForm, GprMadeText& out) {
    GAObject value;
    std::string type;
    if (!Inherited(dict, "FT", value) || value.GetType() != kGAName) return false;
    GBuffer name;
    GAName(value).GetString(name);
    type.assign(reinterpret_cast<const char*>(name.Data()), static_cast<size_t>(name.Length()));
    double flags = 0;
    if (Inherited(dict, "Ff", value)) NumberOf(value, flags);
    // Clamped first because converting a double outside the range of int32_t is undefined in C++.
    const int32_t ff = static_cast<int32_t>(std::clamp(flags, -2147483648.0, 2147483647.0));
    if (type == "Ch" && !(ff & kComboFlag)) return false;
    if (type != "Tx" && type != "Ch") return false;
    out.field = true;
    out.wrap = type == "Tx" && (ff & kMultilineFlag);
    if (Inherited(dict, "V", value)) {
        // A value with several entries shows the first of them.
        if (value.GetType() == kGAArray) {
            GAObject first;
            GAArray(value).Get(first, 0);
            value = first;
        }
        // A password is never shown.
        if (!(type == "Tx" && (ff & kPasswordFlag))) TextOf(value, out.text);
    }
    // The default appearance is looked for in the field and its parents, then in the form, then in
    // the constant. An entry that is not a string counts as absent at each of these steps.
    if (!Inherited(dict, "DA", value) || !BytesOf(value, out.appearance)) {
        if (acroForm.IsValid()) acroForm.Get(value, GName("DA"));
        if (!acroForm.IsValid() || !BytesOf(value, out.appearance)) out.appearance = kDefaultAppearance;
    }
    double quadding = 0;
    // The comma expression turns the form's lookup into true, so NumberOf judges whatever was
    // found. The form is asked only where no field level has the entry; a field's entry of the
    // wrong type leaves the text at the left.
    if ((Inherited(dict, "Q", value) || (acroForm.IsValid() && (acroForm.Get(value, GName("Q")), true))) &&
        NumberOf(value, quadding))
        out.quadding = static_cast<int32_t>(std::clamp(quadding, 0.0, 2.0));
    GAObject mk;
    // Taken from the widget itself and not through Inherited: colours describe one widget's look,
    // not the field.
    dict.Get(mk, GName("MK"));
    if (mk.GetType() == kGADict) {
        GAObject color;
        GADict(mk).Get(color, GName("BG"));
        out.background = ColorOperator(color, false);
        GADict(mk).Get(color, GName("BC"));
        out.border = ColorOperator(color, true);
    }
    return true;
}

// Reads the annotation's own entries only, as it has no field parents to inherit from. Without a
// text in Contents there is no appearance at all, unlike a widget without a value.
bool ReadFreeText(const GADict& dict, const GADict& acroForm, GprMadeText& out) {
    GAObject value;
    dict.Get(value, GName("Contents"));
    if (!TextOf(value, out.text)) return false;
    dict.Get(value, GName("DA"));
    if (!BytesOf(value, out.appearance)) {
        if (acroForm.IsValid()) acroForm.Get(value, GName("DA"));
        if (!acroForm.IsValid() || !BytesOf(value, out.appearance)) out.appearance = kDefaultAppearance;
    }
    double quadding = 0;
    dict.Get(value, GName("Q"));
    if (NumberOf(value, quadding)) out.quadding = static_cast<int32_t>(std::clamp(quadding, 0.0, 2.0));
    out.wrap = true;
    // Its border in the text's stroking colour, else in the text's colour,
    // over the interior colour "IC".
    const GprDefaultAppearance da = ReadDefaultAppearance(out.appearance);
    out.border = !da.stroke.empty() ? da.stroke : !da.fillAsStroke.empty() ? da.fillAsStroke : std::string("0 G");
    dict.Get(value, GName("IC"));
    out.background = ColorOperator(value, false);
    return true;
}

// The width in the border style comes first, then the third number of the older Border array, then
// 1. A style dictionary without a usable width does not stop the search.
double BorderWidthOf(const GADict& dict) {
    GAObject value;
    dict.Get(value, GName("BS"));
    double width = 1;
    if (value.GetType() == kGADict) {
        GAObject w;
        GADict(value).Get(w, GName("W"));
        if (NumberOf(w, width)) return std::clamp(width, 0.0, 100.0);
    }
    dict.Get(value, GName("Border"));
    if (value.GetType() == kGAArray) {
        GAObject w;
        GAArray(value).Get(w, 2);
        if (NumberOf(w, width)) return std::clamp(width, 0.0, 100.0);
    }
    // A plain 1 and not `width`, which a rejected number may have overwritten.
    return 1;
}

// Takes the string by value because the conversion to Unicode changes it in place.
std::u16string UnitsOf(GString text) {
    text.ConvertToUnicode();
    std::u16string out;
    const int32_t count = std::min(text.UnitLength(), static_cast<int32_t>(kMostUnits));
    for (int32_t i = 0; i < count; ++i) out += text.UnitAt(i);
    return out;
}

// Markup annotations take at most so many points: no drawing needs more.
constexpr size_t kMostPoints = 1 << 16;

// The pairs of numbers of an array, as points; false for anything else.
bool PointsOf(const GAObject& value, std::vector<std::pair<double, double>>& out, size_t& budget) {
    // Each pair takes one from `budget`, which the caller shares between calls so that many short
    // paths are bounded together. When it runs out, the points read so far are kept. A last number
    // without a partner is ignored, while an entry that is no number rejects the whole array.
    out.clear();
    if (value.GetType() != kGAArray) return false;
    const GAArray array(value);
    const int32_t count = array.GetCount();
    for (int32_t i = 0; i + 1 < count && budget > 0; i += 2, --budget) {
        GAObject x, y;
        array.Get(x, i);
        array.Get(y, i + 1);
        double px = 0, py = 0;
        if (!NumberOf(x, px) || !NumberOf(y, py)) return false;
        out.emplace_back(px, py);
    }
    return !out.empty();
}

// Writes only the moves and lines; the caller appends the operator that closes, fills or strokes
// the path.
std::string PathOf(const std::vector<std::pair<double, double>>& points) {
    std::string out;
    for (size_t i = 0; i < points.size(); ++i)
        out += Num(points[i].first) + " " + Num(points[i].second) + (i == 0 ? " m\n" : " l\n");
    return out;
}

// The drawing of a markup annotation that has no appearance, in page
// space: text markup over its QuadPoints, ink, lines, squares, circles,
// polygons and polylines in its colour "C" (and interior colour "IC") with
// its border width. False for other annotations, or where nothing would
// be drawn (no colour, no points).
bool MarkupContent(const GADict& dict, const GBuffer& subtype, std::string& out, bool& multiply) {
    multiply = false;
    GAObject value;
    dict.Get(value, GName("C"));
    const std::string stroke = ColorOperator(value, true), fill = ColorOperator(value, false);
    if (stroke.empty()) return false;
    const double width = BorderWidthOf(dict);
    size_t budget = kMostPoints;
    std::vector<std::pair<double, double>> points;
    const auto is = [&subtype](const char* name) { return subtype == GBuffer(name); };
    if (is("Highlight") || is("Underline") || is("StrikeOut") || is("Squiggly")) {
        dict.Get(value, GName("QuadPoints"));
        if (!PointsOf(value, points, budget) || points.size() < 4) return false;
        // The blend mode needs an entry in the resources, which this function does not have, so it
        // only reports the wish and Make writes the graphics state.
        multiply = is("Highlight");
        out += is("Highlight") ? fill + "\n" : stroke + "\n";
        for (size_t q = 0; q + 3 < points.size(); q += 4) {
            // The corners as viewers write them: the top edge first, then
            // the bottom edge, each from its start.
            const auto& a = points[q];
            const auto& b = points[q + 1];
            const auto& c = points[q + 2];
            const auto& d = points[q + 3];
            // The length of the quad's starting side serves as the text height, from which the
            // line widths and offsets below are derived, so the marks grow with the text.
            const double h = std::hypot(a.first - c.first, a.second - c.second);
            if (is("Highlight")) {
                // The third and fourth corners are swapped because both edges run in the same
                // direction: joined in stored order, the outline would cross itself.
                out += PathOf({a, b, d, c}) + "h f\n";
                continue;
            }
            const double t = std::max(h / 14, 0.5);
            const auto along = [&](double share) {
                // A line across the quad at `share` of its height from the bottom edge.
                return std::vector<std::pair<double, double>>{
                    {c.first + (a.first - c.first) * share, c.second + (a.second - c.second) * share},
                    {d.first + (b.first - d.first) * share, d.second + (b.second - d.second) * share}};
            };
            // The line is raised by half its own width, so its lower side lies on the bottom edge:
            // with a height of 14 and a width of 1 the share is 0.5 / 14. The lower bound on `h`
            // avoids dividing by zero for a flat quad.
            if (is("Underline")) out += Num(t) + " w\n" + PathOf(along(t / 2 / std::max(h, 1e-9))) + "S\n";
            if (is("StrikeOut")) out += Num(t) + " w\n" + PathOf(along(0.5)) + "S\n";
            if (is("Squiggly")) {
                const auto base = along(0);
                const double length = std::hypot(base[1].first - base[0].first, base[1].second - base[0].second);
                const double step = std::max(h / 8, 0.5);
                // At a height of 16 the step is 2, so an edge of 100 gets 50 teeth, drawn through
                // 51 points. The cap bounds the path for a long, low quad.
                const int32_t teeth = static_cast<int32_t>(std::min(length / step, 4096.0));
                std::vector<std::pair<double, double>> zigzag;
                for (int32_t k = 0; k <= teeth; ++k) {
                    // Points are spread by share of the edge instead of by `step`, so the last one
                    // lands on the end of the edge even where the length is no multiple of the
                    // step.
                    const double f = teeth > 0 ? static_cast<double>(k) / teeth : 0;
                    const double up = (k % 2) ? h / 10 : 0;
                    // Odd points are lifted a tenth of the height along the quad's own side, not
                    // straight up the page, so the wave also follows slanted text.
                    zigzag.emplace_back(base[0].first + (base[1].first - base[0].first) * f +
                                            (a.first - c.first) / std::max(h, 1e-9) * up,
                                        base[0].second + (base[1].second - base[0].second) * f +
                                            (a.second - c.second) / std::max(h, 1e-9) * up);
                }
                out += Num(std::max(h / 20, 0.5)) + " w\n" + PathOf(zigzag) + "S\n";
            }
        }
        return true;
    }
    // The border width matters from here on only; the text markup above takes its line widths from
    // the quad.
    if (width <= 0) return false;
    out += stroke + " " + Num(width) + " w 1 J 1 j\n";
    dict.Get(value, GName("IC"));
    const std::string interior = ColorOperator(value, false);
    if (is("Ink")) {
        dict.Get(value, GName("InkList"));
        if (value.GetType() != kGAArray) return false;
        const GAArray paths(value);
        bool any = false;
        for (int32_t i = 0; i < paths.GetCount() && budget > 0; ++i) {
            GAObject path;
            paths.Get(path, i);
            if (!PointsOf(path, points, budget)) continue;
            // A single point is doubled into a line of no length, which the round caps set above
            // paint as a dot; a lone move would paint nothing.
            if (points.size() == 1) points.push_back(points[0]);
            out += PathOf(points) + "S\n";
            any = true;
        }
        return any;
    }
    if (is("Line")) {
        dict.Get(value, GName("L"));
        if (!PointsOf(value, points, budget) || points.size() < 2) return false;
        points.resize(2);
        out += PathOf(points) + "S\n";
        return true;
    }
    if (is("Polygon") || is("PolyLine")) {
        dict.Get(value, GName("Vertices"));
        if (!PointsOf(value, points, budget) || points.size() < 2) return false;
        const bool closed = is("Polygon");
        // The small letters "s" and "b" close the path before they paint it, so the last vertex
        // need not repeat the first. A polyline stays open and its interior colour is not used.
        out += (closed && !interior.empty() ? interior + "\n" : std::string()) + PathOf(points) +
               (closed ? (interior.empty() ? "s\n" : "b\n") : "S\n");
        return true;
    }
    if (is("Square") || is("Circle")) {
        GAArray rect;
        dict.GetArray(rect, GName("Rect"));
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ::GetRect(rect, x0, y0, x1, y1);
        // The outline is moved inward by half the line width, so its outer side lies on the
        // rectangle and is not clipped by the form's box: from 0 to 100 with a width of 4 it runs
        // from 2 to 98.
        const double left = std::min(x0, x1) + width / 2, right = std::max(x0, x1) - width / 2;
        const double bottom = std::min(y0, y1) + width / 2, top = std::max(y0, y1) - width / 2;
        if (!(right > left && top > bottom)) return false;
        if (!interior.empty()) out += interior + "\n";
        if (is("Square")) {
            out += Num(left) + " " + Num(bottom) + " " + Num(right - left) + " " + Num(top - bottom) + " re\n";
        } else {
            // Four curves with the usual control distance of a quarter circle.
            const double k = 0.5523, cx = (left + right) / 2, cy = (bottom + top) / 2;
            const double rx = (right - left) / 2, ry = (top - bottom) / 2;
            const auto curve = [](double ax, double ay, double bx, double by, double cx3, double cy3) {
                return Num(ax) + " " + Num(ay) + " " + Num(bx) + " " + Num(by) + " " + Num(cx3) + " " + Num(cy3) +
                       " c\n";
            };
            // Starts at the rightmost point and goes counterclockwise through the top, the left
            // and the bottom. With centre 50 50 and both radii 50, the first curve leaves 100 50
            // with the control points 100 77.615 and 77.615 100 and ends at 50 100.
            out += Num(cx + rx) + " " + Num(cy) + " m\n" + curve(cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry) +
                   curve(cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy) +
                   curve(cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry) +
                   curve(cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy) + "h\n";
        }
        out += interior.empty() ? "S\n" : "B\n";
        return true;
    }
    return false;
}

}  // namespace

GprMadeAppearance::~GprMadeAppearance() {
    // The appearance goes first because it is built on a stream of the document closed below. The
    // factory then drops its resources while the document is still open. A GException is caught
    // here because one that left a destructor would end the program.
    fAppearance.reset();
    try {
        if (!fDocument.IsValid()) return;
        // The resources made of the private document go with it.
        if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->ForgetDocument(fDocument);
        fDocument.Close();
    } catch (const GException&) {
        // A private document that cannot be closed is let go of all the same.
    }
}

// Returns null when there is nothing to draw or an entry cannot be read, and otherwise hands the
// object to the caller. If an exception comes after `made` is set, its destructor closes the
// private document.
std::unique_ptr<GprMadeAppearance> GprMadeAppearance::Make(GOAnnotation& annotation) {
    const GADict dict = annotation.GetDict();
    if (!dict.IsValid()) return nullptr;
    std::unique_ptr<GprMadeAppearance> made;
    try {
        // Stays invalid when the document has no form, so the readers test IsValid before they ask
        // it for defaults.
        GADict acroForm;
        {
            GADict catalog;
            dict.GetDoc().GetCatalog(catalog);
            GAObject form;
            if (catalog.IsValid()) catalog.Get(form, GName("AcroForm"));
            if (form.GetType() == kGADict) acroForm = GADict(form);
        }
        GBuffer subtype;
        annotation.GetSubtype(subtype);
        GRectBase<double> rect;
        annotation.GetRect(rect);
        const double width = std::fabs(rect.right - rect.left), height = std::fabs(rect.top - rect.bottom);
        // Written as a negated condition so that a size that is not a number is refused as well,
        // since every comparison with it is false.
        if (!(width > 0 && height > 0 && width < 1e6 && height < 1e6)) return nullptr;
        std::string content;
        bool multiply = false;
        if (MarkupContent(dict, subtype, content, multiply)) {
            made.reset(new GprMadeAppearance());
            // The document is opened before the first object is created in it.
            made->fDocument.Open();
            const GADoc& doc = made->fDocument;
            GADict resources(doc, kGADirect);
            // Drawn in page space; the annotation's opacity and a
            // highlight's multiplying blend come with it.
            content = "1 0 0 1 " + Num(-std::min(rect.left, rect.right)) + " " +
                      Num(-std::min(rect.bottom, rect.top)) + " cm\n" + content;
            const double opacity = annotation.GetOpacity();
            if (multiply || (opacity >= 0 && opacity < 1)) {
                GADict state(doc, kGADirect);
                if (opacity >= 0 && opacity < 1) {
                    // Both entries are needed: CA acts on strokes such as an underline, ca on
                    // fills such as a highlight.
                    state.Put(GName("CA"), GANumber(doc, opacity, kGADirect));
                    state.Put(GName("ca"), GANumber(doc, opacity, kGADirect));
                }
                if (multiply) state.Put(GName("BM"), GAName(doc, GBuffer("Multiply"), kGADirect));
                GADict states(doc, kGADirect);
                states.Put(GName("GS0"), state);
                resources.Put(GName("ExtGState"), states);
                // Put in front of everything else, so the state holds for the whole drawing.
                content = "/GS0 gs\n" + content;
            }
            // The box made by Finish starts at 0 0, and the translation above moves page
            // coordinates into it: for a rectangle from 100 200 to 150 230, the content is shifted
            // by -100 -200 into a box 50 wide and 30 high.
            made->Finish(annotation, width, height, resources, content);
            return made;
        }
        GprMadeText shown;
        if (subtype == GBuffer("Widget")) {
            if (!ReadWidget(dict, acroForm, shown)) return nullptr;
        } else if (subtype == GBuffer("FreeText")) {
            if (!ReadFreeText(dict, acroForm, shown)) return nullptr;
        } else {
            return nullptr;
        }
        const std::u16string text = UnitsOf(shown.text);
        // Only a widget can end here, as ReadFreeText sets a border colour in every case.
        if (text.empty() && shown.background.empty() && shown.border.empty()) return nullptr;
        shown.borderWidth = BorderWidthOf(dict);

        made.reset(new GprMadeAppearance());
        made->fDocument.Open();
        const GADoc& doc = made->fDocument;
        const GprDefaultAppearance da = ReadDefaultAppearance(shown.appearance);
        const std::string fontName = da.font.empty() ? std::string("Helv") : da.font;
        const GADict font = FontFor(acroForm, fontName, doc);
        GADict fonts(doc, kGADirect);
        // The same name is the key here, the name GetFont is asked for and the operand of Tf in
        // the content; all three have to agree or the text has no font.
        fonts.Put(GName(fontName.c_str()), font);
        GADict resources(doc, kGADirect);
        resources.Put(GName("Font"), fonts);

        // Later operators paint over earlier ones, so the background comes first, then the border,
        // then the text.
        if (!shown.background.empty()) content += shown.background + " 0 0 " + Num(width) + " " + Num(height) + " re f\n";
        const double bw = shown.borderWidth;
        if (!shown.border.empty() && bw > 0)
            content += shown.border + " " + Num(bw) + " w " + Num(bw / 2) + " " + Num(bw / 2) + " " +
                       Num(width - bw) + " " + Num(height - bw) + " re S\n";

        if (!text.empty()) {
            GOResourceManager manager(resources);
            GOFontResource* resource = dynamic_cast<GOFontResource*>(manager.GetFont(GBuffer(fontName.c_str())));
            const GprTextMeasure measure(resource);
            double ascent = 0, descent = 0;
            FontExtent(font, ascent, descent);
            ascent /= 1000;
            descent /= 1000;
            // A field keeps twice its border width free on each side, counting a thin border as 1:
            // a border of 3 gives 6, one of 0.5 gives 2.
            const double padding = shown.field ? 2 * std::max(bw, 1.0) : 2;
            const double room = std::max(0.0, width - 2 * padding);
            double size = da.size;
            // In a field 20 high with a padding of 2 and the default extent, one line gets 16 /
            // 0.925, about 17.3. If the text is 5 wide at size 1 and the room is 60, the width
            // then brings the size down to 12.
            if (size <= 0) {
                // Fit to the field: the line's height, and its width where
                // it is one line.
                size = shown.wrap ? 12 : std::max(1.0, (height - 2 * padding) / (ascent - descent));
                if (!shown.wrap) {
                    const double wide = measure.Shown(text).width;
                    if (wide > 0) size = std::min(size, room / wide);
                }
                // A box with no room would otherwise give a size of zero.
                size = std::max(size, 1.0);
            }
            const std::vector<std::u16string> lines = Lines(text, shown.wrap, room, size, measure);
            // A font whose extent is less than its size still advances by the size: with 0.925 at
            // size 12, lines are 12.6 apart.
            const double leading = size * std::max(1.0, ascent - descent) * 1.05;
            // The y of the first baseline, measured upward from the bottom of the box. Wrapped
            // text hangs from the top padding. A single line is centred: at height 20, size 12 and
            // the default extent, 8.9 / 2 + 2.484 puts it at 6.934.
            double y = shown.wrap ? height - padding - size * ascent
                                  : (height - size * (ascent - descent)) / 2 - size * descent;
            if (shown.field) content += "/Tx BMC\n";
            // The clip leaves out the border on all sides, so long text does not run over it. It
            // holds until the Q written after the last line, which also undoes the text's colour.
            content += "q " + Num(bw) + " " + Num(bw) + " " + Num(std::max(0.0, width - 2 * bw)) + " " +
                       Num(std::max(0.0, height - 2 * bw)) + " re W n\nBT\n" + da.rest + "/" + fontName + " " +
                       Num(size) + " Tf\n";
            double x = 0, lastX = 0, lastY = 0;
            for (size_t i = 0; i < lines.size(); ++i) {
                GprShownLine line = measure.Shown(lines[i]);
                // Taken before the cut, because centred and right-aligned lines are placed by
                // their full width; those are not cut.
                const double lineWidth = line.width * size;
                // What lies past the box is clipped away: a left-aligned
                // line is cut there.
                if (shown.quadding == 0) line = GprTextMeasure::Cut(line, width / size, measure);
                x = shown.quadding == 1 ? (width - lineWidth) / 2 : shown.quadding == 2 ? width - padding - lineWidth
                                                                                        : padding;
                content += Num(x - lastX) + " " + Num(y - lastY) + " Td " + Hex(line.codes) + " Tj\n";
                lastX = x;
                lastY = y;
                y -= leading;
                // Once the top of the next line would be below the box, no further line can show.
                if (y + size * ascent < 0) break;
            }
            content += "ET Q\n";
            // Closes the marked content begun before the text, under the same condition, so the
            // two stay paired.
            if (shown.field) content += "EMC\n";
        }

        made->Finish(annotation, width, height, resources, content);
        return made;
    } catch (const GException&) {
        // Entries that cannot be read make no appearance.
        return nullptr;
    }
}

// Wraps the content as a form whose box runs from 0 0 to the width and height, the coordinates in
// which Make has written it. `resources` has to belong to the private document, and every name the
// content uses has to be in it.
void GprMadeAppearance::Finish(GOAnnotation& annotation, double width, double height, const GADict& resources,
                               const std::string& content) {
    const GADoc& doc = fDocument;
    GADict stream(doc, kGADirect);
    stream.Put(GName("Type"), GAName(doc, GBuffer("XObject"), kGADirect));
    stream.Put(GName("Subtype"), GAName(doc, GBuffer("Form"), kGADirect));
    GAArray box(doc, kGADirect);
    for (double v : {0.0, 0.0, width, height}) box.Append(GANumber(doc, v, kGADirect));
    stream.Put(GName("BBox"), box);
    stream.Put(GName("Resources"), resources);
    const GBuffer bytes(content.data(), static_cast<int32_t>(content.size()));
    // The filter table is empty, so the bytes are stored as plain operators.
    const GAStream appearance(doc, stream, bytes, GTable<GAFilter>(), 0);
    fAppearance.reset(new GOAnnotationAppearance(appearance, 'N', GBuffer(), &annotation));
}
