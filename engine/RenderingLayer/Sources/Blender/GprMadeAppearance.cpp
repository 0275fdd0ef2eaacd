#include "GprMadeAppearance.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <map>
#include <string>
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
    std::string text(buffer, result.ptr);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text.empty() || text == "-" ? "0" : text;
}

// The colour operator of a colour array of one, three or four components
// ("g", "rg", "k"; the stroking forms with `stroke`); empty for none.
std::string ColorOperator(const GAObject& value, bool stroke) {
    if (value.GetType() != kGAArray) return std::string();
    const GAArray array(value);
    const int32_t count = array.GetCount();
    if (count != 1 && count != 3 && count != 4) return std::string();
    std::string out;
    for (int32_t i = 0; i < count; ++i) {
        GAObject component;
        array.Get(component, i);
        double v = 0;
        if (!NumberOf(component, v)) return std::string();
        out += Num(std::clamp(v, 0.0, 1.0)) + " ";
    }
    const char* op = count == 1 ? "g" : count == 3 ? "rg" : "k";
    out += stroke ? std::string(op == std::string("g") ? "G" : op == std::string("rg") ? "RG" : "K") : op;
    return out;
}

// A default appearance taken apart: its font name and size, and every
// other operator (the colour) as it stands.
struct GprDefaultAppearance {
    std::string font;
    double size = 0;
    std::string rest;
    // The last stroking colour, and the last colour of other paint as a
    // stroking colour; empty where it sets none.
    std::string stroke;
    std::string fillAsStroke;
};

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
        if (wanted > 0 && operands.size() >= wanted) {
            std::string values;
            for (size_t k = operands.size() - wanted; k < operands.size(); ++k)
                values += Num(std::atof(operands[k].c_str())) + " ";
            out.rest += values + token + " ";
            const bool stroking = std::isupper(static_cast<unsigned char>(token[0]));
            (stroking ? out.stroke : out.fillAsStroke) =
                values + (stroking ? token : token == "g" ? "G" : token == "rg" ? "RG" : "K");
        }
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
            GADeepCloneStrategy deep;
            GAObject copy(font);
            copy.Clone(deep, document);
            if (copy.GetType() == kGADict) return GADict(copy);
        }
    }
    const std::string standard = StandardFontOf(name);
    const bool symbolic = standard == "Symbol" || standard == "ZapfDingbats";
    return GOFontResource::CreateStandardFontDict(GString(standard.c_str()),
                                                  symbolic ? nullptr : GWinAnsiEncoding::Instance(), document);
}

// The font's ascent and descent in thousandths of its size: the font
// descriptor's, else those of the standard sans serif.
void FontExtent(const GADict& font, double& ascent, double& descent) {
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

class GprTextMeasure {
public:
    explicit GprTextMeasure(GOFontResource* font) : fFont(font), fSimple(dynamic_cast<GOSimpleFontResource*>(font)) {}

    GprShownLine Shown(const std::u16string& text) const {
        GprShownLine out;
        const GEncoding* encoding = fFont ? fFont->GetTextEncoding() : nullptr;
        if (!encoding || text.empty()) return out;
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
        for (int32_t i = 0; i < line.codes.Length() && out.width <= limit; ++i) {
            out.codes.AppendByte(line.codes[i]);
            out.width += measure.WidthOf(line.codes[i]);
        }
        return out;
    }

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
    std::vector<double> widths;  // of the line's units, at size 1
    double width = 0;
    size_t lastSpace = std::u16string::npos;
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
    for (size_t i = 0; i <= text.size() && out.size() < kMostLines; ++i) {
        const bool end = i == text.size();
        const char16_t unit = end ? u'\n' : text[i];
        if (unit == u'\r' || unit == u'\n') {
            if (unit == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            if (!end || !line.empty() || out.empty()) flush();
            continue;
        }
        line += unit;
        widths.push_back(wrap ? widthOf(unit) : 0);
        width += widths.back();
        if (unit == u' ') lastSpace = line.size() - 1;
        if (!wrap || unit == u' ' || width * size <= room) continue;
        const size_t space = lastSpace;
        if (space == std::u16string::npos || space == 0) continue;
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
    int32_t quadding = 0;
    bool wrap = false;
    std::string background;
    std::string border;
    double borderWidth = 1;
};

bool ReadWidget(const GADict& dict, const GADict& acroForm, GprMadeText& out) {
    GAObject value;
    std::string type;
    if (!Inherited(dict, "FT", value) || value.GetType() != kGAName) return false;
    GBuffer name;
    GAName(value).GetString(name);
    type.assign(reinterpret_cast<const char*>(name.Data()), static_cast<size_t>(name.Length()));
    double flags = 0;
    if (Inherited(dict, "Ff", value)) NumberOf(value, flags);
    const int32_t ff = static_cast<int32_t>(std::clamp(flags, -2147483648.0, 2147483647.0));
    if (type == "Ch" && !(ff & kComboFlag)) return false;
    if (type != "Tx" && type != "Ch") return false;
    out.field = true;
    out.wrap = type == "Tx" && (ff & kMultilineFlag);
    if (Inherited(dict, "V", value)) {
        if (value.GetType() == kGAArray) {
            GAObject first;
            GAArray(value).Get(first, 0);
            value = first;
        }
        // A password is never shown.
        if (!(type == "Tx" && (ff & kPasswordFlag))) TextOf(value, out.text);
    }
    if (!Inherited(dict, "DA", value) || !BytesOf(value, out.appearance)) {
        if (acroForm.IsValid()) acroForm.Get(value, GName("DA"));
        if (!acroForm.IsValid() || !BytesOf(value, out.appearance)) out.appearance = kDefaultAppearance;
    }
    double quadding = 0;
    if ((Inherited(dict, "Q", value) || (acroForm.IsValid() && (acroForm.Get(value, GName("Q")), true))) &&
        NumberOf(value, quadding))
        out.quadding = static_cast<int32_t>(std::clamp(quadding, 0.0, 2.0));
    GAObject mk;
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
    return 1;
}

std::u16string UnitsOf(GString text) {
    text.ConvertToUnicode();
    std::u16string out;
    const int32_t count = std::min(text.UnitLength(), static_cast<int32_t>(kMostUnits));
    for (int32_t i = 0; i < count; ++i) out += text.UnitAt(i);
    return out;
}

}  // namespace

GprMadeAppearance::~GprMadeAppearance() {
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

std::unique_ptr<GprMadeAppearance> GprMadeAppearance::Make(GOAnnotation& annotation) {
    const GADict dict = annotation.GetDict();
    if (!dict.IsValid()) return nullptr;
    std::unique_ptr<GprMadeAppearance> made;
    try {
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
        GprMadeText shown;
        if (subtype == GBuffer("Widget")) {
            if (!ReadWidget(dict, acroForm, shown)) return nullptr;
        } else if (subtype == GBuffer("FreeText")) {
            if (!ReadFreeText(dict, acroForm, shown)) return nullptr;
        } else {
            return nullptr;
        }
        const std::u16string text = UnitsOf(shown.text);
        if (text.empty() && shown.background.empty() && shown.border.empty()) return nullptr;

        GRectBase<double> rect;
        annotation.GetRect(rect);
        const double width = std::fabs(rect.right - rect.left), height = std::fabs(rect.top - rect.bottom);
        if (!(width > 0 && height > 0 && width < 1e6 && height < 1e6)) return nullptr;
        shown.borderWidth = BorderWidthOf(dict);

        made.reset(new GprMadeAppearance());
        made->fDocument.Open();
        const GADoc& doc = made->fDocument;
        const GprDefaultAppearance da = ReadDefaultAppearance(shown.appearance);
        const std::string fontName = da.font.empty() ? std::string("Helv") : da.font;
        const GADict font = FontFor(acroForm, fontName, doc);
        GADict fonts(doc, kGADirect);
        fonts.Put(GName(fontName.c_str()), font);
        GADict resources(doc, kGADirect);
        resources.Put(GName("Font"), fonts);

        std::string content;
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
            const double padding = shown.field ? 2 * std::max(bw, 1.0) : 2;
            const double room = std::max(0.0, width - 2 * padding);
            double size = da.size;
            if (size <= 0) {
                // Fit to the field: the line's height, and its width where
                // it is one line.
                size = shown.wrap ? 12 : std::max(1.0, (height - 2 * padding) / (ascent - descent));
                if (!shown.wrap) {
                    const double wide = measure.Shown(text).width;
                    if (wide > 0) size = std::min(size, room / wide);
                }
                size = std::max(size, 1.0);
            }
            const std::vector<std::u16string> lines = Lines(text, shown.wrap, room, size, measure);
            const double leading = size * std::max(1.0, ascent - descent) * 1.05;
            double y = shown.wrap ? height - padding - size * ascent
                                  : (height - size * (ascent - descent)) / 2 - size * descent;
            if (shown.field) content += "/Tx BMC\n";
            content += "q " + Num(bw) + " " + Num(bw) + " " + Num(std::max(0.0, width - 2 * bw)) + " " +
                       Num(std::max(0.0, height - 2 * bw)) + " re W n\nBT\n" + da.rest + "/" + fontName + " " +
                       Num(size) + " Tf\n";
            double x = 0, lastX = 0, lastY = 0;
            for (size_t i = 0; i < lines.size(); ++i) {
                GprShownLine line = measure.Shown(lines[i]);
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
                if (y + size * ascent < 0) break;
            }
            content += "ET Q\n";
            if (shown.field) content += "EMC\n";
        }

        GADict stream(doc, kGADirect);
        stream.Put(GName("Type"), GAName(doc, GBuffer("XObject"), kGADirect));
        stream.Put(GName("Subtype"), GAName(doc, GBuffer("Form"), kGADirect));
        GAArray box(doc, kGADirect);
        for (double v : {0.0, 0.0, width, height}) box.Append(GANumber(doc, v, kGADirect));
        stream.Put(GName("BBox"), box);
        stream.Put(GName("Resources"), resources);
        const GBuffer bytes(content.data(), static_cast<int32_t>(content.size()));
        const GAStream appearance(doc, stream, bytes, GTable<GAFilter>(), 0);
        made->fAppearance.reset(new GOAnnotationAppearance(appearance, 'N', GBuffer(), &annotation));
        return made;
    } catch (const GException&) {
        // Entries that cannot be read make no appearance.
        return nullptr;
    }
}
