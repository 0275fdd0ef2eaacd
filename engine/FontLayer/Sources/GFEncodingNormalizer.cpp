#include "GFEncodingNormalizer.h"

#include <cstring>
#include <set>

#include "GEncoding.h"
#include "GException.h"
#include "GString.h"
#include "GUnicodeEncoding.h"

namespace {

// Windows code page 1252's codes 0x80 to 0x9F (0 where it has none).
const uint16_t kGFENWinAnsiHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The code page 1252 character of a code (0 for none and for controls).
uint32_t GFENWinAnsi(int32_t code) {
    if (code >= 0x20 && code <= 0x7E) return static_cast<uint32_t>(code);
    if (code >= 0x80 && code <= 0x9F) return kGFENWinAnsiHigh[code - 0x80];
    if (code >= 0xA0 && code <= 0xFF) return static_cast<uint32_t>(code);
    return 0;
}

// The character of one code of the source encoding; false when it has none
// or more than one.
bool GFENUnicodeOf(const GEncoding* source, uint32_t code, uint32_t& out) {
    if (!source || code > 0xFF) return false;
    const uint8_t byte = static_cast<uint8_t>(code);
    GBuffer bytes(reinterpret_cast<const char*>(&byte), 1);
    GBuffer units;
    if (source->ToUnicode(bytes, GUnicodeEncoding::Instance(), units) != kEncodingExact) return false;
    // UTF-16 in the engine's Unicode form: two bytes per unit, low byte first.
    const int32_t count = units.Length() / 2;
    const uint8_t* data = reinterpret_cast<const uint8_t*>(units.Data());
    auto unit = [&](int32_t i) { return static_cast<uint32_t>(data[2 * i] | (data[2 * i + 1] << 8)); };
    if (count == 1 && (unit(0) < 0xD800 || unit(0) > 0xDFFF)) {
        out = unit(0);
    } else if (count == 2 && unit(0) >= 0xD800 && unit(0) <= 0xDBFF && unit(1) >= 0xDC00 && unit(1) <= 0xDFFF) {
        out = 0x10000 + ((unit(0) - 0xD800) << 10) + (unit(1) - 0xDC00);
    } else {
        return false;
    }
    return out != 0;
}

double GFENWidth(const GFFont& font, uint32_t glyph) {
    try {
        double w0 = 0, w1y = 0, vx = 0, vy = 0;
        GFGlyphMetrics(font).Get(glyph, w0, w1y, vx, vy);
        return w0;
    } catch (GException&) {
        return 0;
    }
}

// Whether two handles hold the same parse of a program.
bool GFENSameProgram(const GFFont& a, const GFFont& b) { return a.GetProgram() == b.GetProgram(); }

// The code of a character in the encoding, or -1.
int32_t GFENCodeOf(const GFEncodingSimple& encoding, uint32_t unicode) {
    for (int32_t code = 0; code < 256; ++code)
        if (!encoding.IsFree(code) && encoding.GetUnicode(code) == unicode) return code;
    return -1;
}

// A free code for a character: its own code page 1252 code when free, else
// the first free code from 0x80 on, then from 0x21. The space keeps code 32,
// which word spacing applies to, and no other character gets it.
int32_t GFENFreeCode(const GFEncodingSimple& encoding, uint32_t unicode) {
    for (int32_t code = 0x20; code <= 0xFF; ++code)
        if (GFENWinAnsi(code) == unicode && encoding.IsFree(code)) return code;
    if (unicode == 0x20) return -1;
    for (int32_t code = 0x80; code <= 0xFF; ++code)
        if (encoding.IsFree(code)) return code;
    for (int32_t code = 0x21; code < 0x80; ++code)
        if (encoding.IsFree(code)) return code;
    return -1;
}

// The characters of `unicodes` the encoding does not hold yet.
std::vector<uint32_t> GFENMissing(const GFEncodingSimple& encoding, const std::vector<uint32_t>& unicodes) {
    std::vector<uint32_t> missing;
    std::set<uint32_t> seen;
    for (uint32_t u : unicodes)
        if (GFENCodeOf(encoding, u) < 0 && seen.insert(u).second) missing.push_back(u);
    return missing;
}

// Gives every missing character a free code; false (the encoding unchanged)
// when the free codes do not suffice.
bool GFENAdd(GFEncodingSimple& encoding, const GFFont& font, const std::vector<uint32_t>& missing) {
    std::vector<std::pair<int32_t, uint32_t>> placed;
    GFEncodingSimple trial(encoding);
    for (uint32_t u : missing) {
        const int32_t code = GFENFreeCode(trial, u);
        if (code < 0) return false;
        const uint32_t glyph = font.GlyphByUnicode(u);
        trial.SetCode(code, u, glyph, GFENWidth(font, glyph));
    }
    encoding = trial;
    return true;
}

}  // namespace

GFEncodingNormalizerPDF::~GFEncodingNormalizerPDF() = default;

bool GFEncodingNormalizerPDF::IsOwnEncoding(const GFEncoding* encoding) const {
    for (const auto& own : fEncodings)
        if (own.get() == encoding) return true;
    return false;
}

void GFEncodingNormalizerPDF::Fail(int32_t state) {
    fFailure = state;
    NormalizationFailed();
}

std::shared_ptr<GFEncodingSimple> GFEncodingNormalizerPDF::MakeEncoding(const GFFont& target,
                                                                        const std::vector<uint32_t>& unicodes) {
    auto encoding = std::make_shared<GFEncodingSimple>(target, std::vector<uint32_t>(), std::vector<double>());
    for (int32_t code = 0x20; code <= 0xFF; ++code) {
        const uint32_t u = GFENWinAnsi(code);
        if (u == 0) continue;
        const uint32_t glyph = target.GlyphByUnicode(u);
        if (glyph != 0 || u == 0x20) encoding->SetCode(code, u, glyph, GFENWidth(target, glyph));
    }
    if (!GFENAdd(*encoding, target, GFENMissing(*encoding, unicodes))) return nullptr;
    return encoding;
}

void GFEncodingNormalizerPDF::Normalize(const std::vector<uint32_t>& codes, const GEncoding* source,
                                        const GFFont& target, bool embed, int32_t option) {
    fFailure = kNoFailure;
    std::vector<uint32_t> unicodes;
    unicodes.reserve(codes.size());
    for (uint32_t code : codes) {
        uint32_t u = 0;
        if (!GFENUnicodeOf(source, code, u)) return Fail(kNoUnicode);
        unicodes.push_back(u);
    }
    NormalizeCharacters(unicodes, target, embed, option);
}

void GFEncodingNormalizerPDF::NormalizeCharacters(const std::vector<uint32_t>& unicodes, const GFFont& target, bool,
                                                  int32_t) {
    fFailure = kNoFailure;
    for (uint32_t u : unicodes)
        if (u == 0) return Fail(kNoUnicode);
    if (target.IsEmpty() || fMode == kCompositeOnly || GFFontCFF(target).IsCIDKeyed()) return Fail(kNoCodes);
    std::shared_ptr<GFEncodingSimple> chosen;
    bool isNew = false;
    for (auto it = fEncodings.rbegin(); it != fEncodings.rend() && !chosen; ++it) {
        if (!GFENSameProgram((*it)->GetFont(), target)) continue;
        // Only an encoding that holds every character already: one that
        // changed would no longer match the font resources made for it.
        if (GFENMissing(**it, unicodes).empty()) chosen = *it;
    }
    if (!chosen) {
        chosen = MakeEncoding(target, unicodes);
        if (!chosen) return Fail(kNoCodes);
        fEncodings.push_back(chosen);
        isNew = true;
    }
    GBuffer out;
    for (uint32_t u : unicodes) {
        const uint8_t byte = static_cast<uint8_t>(GFENCodeOf(*chosen, u));
        out.Append(reinterpret_cast<const char*>(&byte), 1);
    }
    ApplyEncoding(out, chosen.get(), isNew);
}

std::vector<uint32_t> GFCharactersOf(const GString& text) {
    const GBuffer units = text.Converted(GUnicodeEncoding::Instance());
    const int32_t count = units.Length() / 2;
    std::vector<uint32_t> out;
    out.reserve(static_cast<size_t>(count));
    auto unit = [&](int32_t i) {
        char16_t u;
        std::memcpy(&u, units.Data() + 2 * i, sizeof u);
        return static_cast<uint32_t>(u);
    };
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            out.push_back(0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out.push_back(0);
            break;
        } else {
            out.push_back(u);
        }
    }
    return out;
}

