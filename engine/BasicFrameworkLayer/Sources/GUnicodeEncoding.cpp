/*
 * Maps UTF-16 text to single-byte codes and glyph names to Unicode values and back. The lookups
 * share one set of tables, built on first need under a lock, published through an atomic pointer
 * and then only read until FreeGlyphTables deletes them. MacRoman, WinAnsi and PDFDoc output runs
 * through one routine that differs by table row, while ASCII needs no table. Conversion into
 * Unicode is left to the source encoding. Glyph names are looked up whole, and TextOfGlyphName
 * also takes them apart.
 */
#include "GUnicodeEncoding.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "GCustomEncoding.h"
#include "GDict.h"
#include "GPDFEncodingTables.h"
#include "GPlatformEncoding.h"
#include "GUnicodeGlyphData.h"

namespace {

GSharedEncodingSlot<GUnicodeEncoding> gUnicodeInstance;

// The values index the first dimension of GlyphTables::reverse, which kCodeRowCount sizes, so a
// new row also needs its case in CodeRowValues.
enum CodeRow { kMacRomanRow = 0, kWinAnsiRow = 1, kPDFDocRow = 2, kCodeRowCount = 3 };

const uint16_t* CodeRowValues(int32_t row) {
    switch (row) {
        case kMacRomanRow: return gMacRomanUnicodeTable;
        case kWinAnsiRow: return gWinAnsiUnicodeTable;
        default: return gPDFDocUnicodeTable;
    }
}

// The ASCII row: the codes 0x07 to 0x7F are their own values.
inline bool ASCIIRowHas(uint16_t unit) { return unit >= 0x07 && unit <= 0x7F; }

// Filled completely by BuildGlyphTables before other threads can see it. A value with a name is in
// either singleName or severalNames, not in both; lookups try the first and then the second.
struct GlyphTables {
    GlyphTables() : codeByName(8192), singleName(8192), severalNames(128), compatibility(512) {
        std::memset(reverse, 0, sizeof(reverse));
    }

    // Per row, the lowest code of each value below 256 (0: none).
    uint8_t reverse[kCodeRowCount][256];
    GDict<GBuffer, uint16_t> codeByName;
    GDict<uint16_t, GBuffer> singleName;
    GDict<uint16_t, GTable<GBuffer>> severalNames;  // preferred name first
    GDict<uint16_t, uint16_t> compatibility;
};

std::atomic<GlyphTables*> gGlyphTables{nullptr};
std::mutex gGlyphTablesLock;

// Takes no lock once the tables exist. The reference holds only until FreeGlyphTables, which does
// not wait for readers, so the tables may be freed only when no thread is using them.
const GlyphTables& Tables() {
    GlyphTables* tables = gGlyphTables.load(std::memory_order_acquire);
    if (!tables) {
        GUnicodeEncoding::BuildGlyphTables();
        tables = gGlyphTables.load(std::memory_order_acquire);
    }
    return *tables;
}

// A name made of 'a' and a number written as "%d" would write it (a1, a202;
// not a01): the ZapfDingbats glyph names, which give way to any other name.
bool IsANumber(const GBuffer& name) {
    const int32_t n = name.Length();
    // Eleven characters are 'a' and the ten digits of INT32_MAX, so the 64-bit sum cannot
    // overflow: a2147483647 passes and a2147483648 does not.
    if (n < 2 || n > 11 || name[0] != 'a') return false;
    if (name[1] == '0' && n > 2) return false;
    int64_t value = 0;
    for (int32_t i = 1; i < n; ++i) {
        const uint8_t c = name[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= INT32_MAX;
}

// Whether a new name is preferred to an existing one for the same value.
bool IsPreferred(const GBuffer& name, const GBuffer& existing) {
    const bool nameIsANumber = IsANumber(name);
    const bool existingIsANumber = IsANumber(existing);
    // When just one of the two is a number name, the other wins whatever its length: "heart"
    // replaces "a202".
    if (existingIsANumber != nameIsANumber) return existingIsANumber;
    // Names of equal length keep the existing one, so the earlier entry of the glyph list stays
    // first.
    return name.Length() < existing.Length();
}

inline char16_t UnicodeUnitAt(const uint8_t* bytes, int32_t i) {
    char16_t unit;
    // Copied rather than read through a cast pointer, because the bytes need not be aligned for a
    // 16-bit read.
    std::memcpy(&unit, bytes + 2 * i, 2);
    return unit;
}

// Writes the units through a code row: the reverse row below 256, a search
// of the row above; no code gives the replacement byte.
int32_t FromUnicodeByRow(const GBuffer& source, int32_t row, bool bulletFirst, GBuffer& out) {
    out.Clear();
    const GlyphTables& tables = Tables();
    const uint16_t* values = CodeRowValues(row);
    // An odd last byte is ignored. Each unit gives exactly one byte, so the two halves of a
    // surrogate pair are looked up separately.
    const int32_t n = source.Length() / 2;
    out.Reserve(n);
    int32_t status = kEncodingExact;
    for (int32_t i = 0; i < n; ++i) {
        const char16_t u = UnicodeUnitAt(source.Data(), i);
        uint8_t code = 0;
        if (bulletFirst && u == 0x2022) {
            // The WinAnsi row holds the bullet at 0x7F before its own code 0x95.
            code = 0x95;
        } else if (u < 256) {
            code = tables.reverse[row][u];
        } else {
            // Values from 256 up have no reverse table; the search runs upward, so the lowest code
            // of a repeated value is used.
            for (int32_t c = 0; c < 256; ++c) {
                if (values[c] == u) {
                    code = static_cast<uint8_t>(c);
                    break;
                }
            }
        }
        // Code 0 stands for "not found" in both lookups, so U+0000 is also written as the
        // replacement byte.
        if (code == 0) {
            out.AppendByte(kEncodingReplacementByte);
            status = kEncodingSubstituted;
        } else {
            out.AppendByte(code);
        }
    }
    return status;
}

// The value of `count` uppercase hexadecimal digits; false for any other
// character.
bool ReadUppercaseHex(const uint8_t* digits, int32_t count, uint32_t& value) {
    // The value is meaningful only when the result is true, as a bad digit leaves a partial sum.
    // "20AC" runs through 2, 0x20, 0x20A and 0x20AC; callers pass at most six digits, which fit in
    // 32 bits.
    value = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t c = digits[i];
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value * 16 + digit;
    }
    return true;
}

inline bool IsSurrogateValue(uint32_t value) { return value >= 0xD800 && value <= 0xDFFF; }

// U+1D11E leaves 0xD11E, which is written as D834 DD1E. Callers must keep out surrogates and
// values above U+10FFFF.
void AppendCharacter(uint32_t value, GBuffer& units) {
    if (value < 0x10000) {
        units.AppendUnit(static_cast<char16_t>(value));
    } else {
        value -= 0x10000;
        units.AppendUnit(static_cast<char16_t>(0xD800 + (value >> 10)));
        units.AppendUnit(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
    }
}

// Appends the characters of one component of a glyph name (nothing for a
// component of no known form).
void AppendGlyphNameComponent(const GlyphTables& tables, const uint8_t* bytes, int32_t length, GBuffer& units) {
    if (length == 0) return;
    // The glyph list comes first, so a listed name beats a reading of the same letters as
    // hexadecimal digits.
    if (const uint16_t* value = tables.codeByName.Lookup(GBuffer(bytes, length))) {
        units.AppendUnit(static_cast<char16_t>(*value));
        return;
    }
    if (length > 3 && std::memcmp(bytes, "uni", 3) == 0 && (length - 3) % 4 == 0) {
        // "uni20AC0308" has two groups and gives the units 20AC and 0308. The first pass only
        // checks, so one bad group makes the whole component give nothing.
        const int32_t groups = (length - 3) / 4;
        // Every group must be good before any is written.
        for (int32_t pass = 0; pass < 2; ++pass) {
            for (int32_t g = 0; g < groups; ++g) {
                uint32_t value = 0;
                if (!ReadUppercaseHex(bytes + 3 + 4 * g, 4, value) || IsSurrogateValue(value)) return;
                if (pass == 1) units.AppendUnit(static_cast<char16_t>(value));
            }
        }
        return;
    }
    // Five to seven characters are 'u' and four to six digits. Six digits can reach 0xFFFFFF,
    // hence the limit below.
    if (length >= 5 && length <= 7 && bytes[0] == 'u') {
        uint32_t value = 0;
        if (ReadUppercaseHex(bytes + 1, length - 1, value) && !IsSurrogateValue(value) && value <= 0x10FFFF)
            AppendCharacter(value, units);
    }
}

}  // namespace

GUnicodeEncoding* GUnicodeEncoding::Instance() { return gUnicodeInstance.Get(); }

void GUnicodeEncoding::SetInstance(GUnicodeEncoding* instance) { gUnicodeInstance.Set(instance); }

void GUnicodeEncoding::BuildGlyphTables() {
    std::lock_guard<std::mutex> lock(gGlyphTablesLock);
    // Checked again under the lock: two threads may both have found no tables, and the second must
    // not build another set.
    if (gGlyphTables.load(std::memory_order_acquire)) return;
    GlyphTables* tables = new GlyphTables();
    try {
        for (int32_t row = 0; row < kCodeRowCount; ++row) {
            const uint16_t* values = CodeRowValues(row);
            // PDFDoc's read-only codes are considered last, so that text is
            // written with the standard code of their values.
            for (int32_t pass = 0; pass < 2; ++pass) {
                for (int32_t c = 0; c < 256; ++c) {
                    // The other rows have no read-only codes, so their second pass skips every
                    // code.
                    const bool readOnly = row == kPDFDocRow && GPDFDocIsReadOnlyCode(c);
                    if (readOnly != (pass == 1)) continue;
                    const uint16_t v = values[c];
                    // The first code to claim a value keeps it, which is what gives the lowest one
                    // within a pass.
                    if (v != 0 && v < 256 && tables->reverse[row][v] == 0)
                        tables->reverse[row][v] = static_cast<uint8_t>(c);
                }
            }
        }
        for (int32_t i = 0; i < gGlyphListCount; ++i) {
            const uint16_t value = gGlyphList[i].unicode;
            const GBuffer name(gGlyphList[i].name);
            tables->codeByName.Set(name, value);
            // A second name moves the value from singleName to severalNames. For example, "a12",
            // "abcde" and "abc" listed in that order for one value end as "abc", "abcde", "a12":
            // the number name yields first, then the longer name.
            if (const GBuffer* existing = tables->singleName.Lookup(value)) {
                GTable<GBuffer> names;
                if (IsPreferred(name, *existing)) {
                    names.Append(name);
                    names.Append(*existing);
                } else {
                    names.Append(*existing);
                    names.Append(name);
                }
                tables->severalNames.Set(value, names);
                // Removed last, because `existing` refers to this entry and is still needed for
                // the list above.
                tables->singleName.Remove(value);
            } else if (GTable<GBuffer>* names = tables->severalNames.Lookup(value)) {
                // Only the first place is contested; the rest keeps list order.
                if (IsPreferred(name, (*names)[0])) {
                    names->InsertAt(0, name);
                } else {
                    names->Append(name);
                }
            } else {
                tables->singleName.Set(value, name);
            }
        }
        for (int32_t i = 0; i < gCompatibilityPairCount; ++i) {
            tables->compatibility.Set(gCompatibilityPairs[i].from, gCompatibilityPairs[i].to);
        }
    } catch (...) {
        // Nothing has been published yet, so a failed build leaves no tables behind and a later
        // call can try again.
        delete tables;
        throw;
    }
    // Stored only when everything is filled in; the release pairs with the acquire in Tables, so a
    // thread that sees the pointer also sees the contents.
    gGlyphTables.store(tables, std::memory_order_release);
}

void GUnicodeEncoding::FreeGlyphTables() {
    std::lock_guard<std::mutex> lock(gGlyphTablesLock);
    delete gGlyphTables.exchange(nullptr, std::memory_order_acq_rel);
}

int32_t GUnicodeEncoding::ConvertFrom(const GBuffer& source, const GEncoding* sourceEncoding, GBuffer& out) const {
    return sourceEncoding->ToUnicode(source, this, out);
}

int32_t GUnicodeEncoding::ToPDFDoc(const GBuffer& source, const GEncoding*, GBuffer& out) const {
    return FromUnicodeByRow(source, kPDFDocRow, false, out);
}

int32_t GUnicodeEncoding::ToTableEncoding(const GBuffer& source, const GCustomEncoding* target, GBuffer& out) const {
    // The target holds its own code table, so it does the work on the UTF-16 text.
    return target->FromUnicode(source, out);
}

int32_t GUnicodeEncoding::ToWinAnsi(const GBuffer& source, const GEncoding*, GBuffer& out) const {
    // This row alone asks for the bullet's special case.
    return FromUnicodeByRow(source, kWinAnsiRow, true, out);
}

int32_t GUnicodeEncoding::ToASCII(const GBuffer& source, const GEncoding*, GBuffer& out) const {
    out.Clear();
    const int32_t n = source.Length() / 2;
    out.Reserve(n);
    int32_t status = kEncodingExact;
    for (int32_t i = 0; i < n; ++i) {
        const char16_t u = UnicodeUnitAt(source.Data(), i);
        // Units below 0x07, zero included, are replaced just like those above 0x7F.
        if (ASCIIRowHas(u)) {
            out.AppendByte(static_cast<uint8_t>(u));
        } else {
            out.AppendByte(kEncodingReplacementByte);
            status = kEncodingSubstituted;
        }
    }
    return status;
}

int32_t GUnicodeEncoding::ToMacRoman(const GBuffer& source, const GEncoding*, GBuffer& out) const {
    return FromUnicodeByRow(source, kMacRomanRow, false, out);
}

int32_t GUnicodeEncoding::ToUnicode(const GBuffer& source, const GEncoding*, GBuffer& out) const {
    // Copied byte for byte: unpaired surrogates are neither checked nor replaced.
    out.Assign(source.Data(), source.Length());
    return kEncodingExact;
}

bool GUnicodeEncoding::GlyphNameOf(const GCharCode& code, GBuffer& name) const {
    name.Clear();
    GTable<GBuffer> names;
    // Goes through the virtual GlyphNamesOf, so a subclass that changes the list also changes the
    // preferred name.
    GlyphNamesOf(code, names);
    if (names.IsEmpty()) return false;
    name = names[0];
    return true;
}

void GUnicodeEncoding::CodeOfGlyphName(const GBuffer& name, GCharCode& code) const {
    code.Clear();
    // Only whole names of the glyph list are known here; forms such as "uni20AC" are read by
    // TextOfGlyphName alone. GUTF8Encoding relies on the result being empty or two bytes long.
    const uint16_t* value = Tables().codeByName.Lookup(name);
    if (value) code.SetWord(*value);
}

GBuffer GUnicodeEncoding::Name() const { return GBuffer("UnicodeEncoding"); }

void GUnicodeEncoding::Normalize(GBuffer& text) const { Fold(text); }

int32_t GUnicodeEncoding::CStringLength(const char* text) const {
    if (!text) return 0;
    int64_t units = 0;
    for (;;) {
        char16_t unit;
        std::memcpy(&unit, text + 2 * units, 2);
        // Only a zero unit at an even offset ends the text, not a single zero byte: 41 00 42 00 00
        // 00 gives 4.
        if (unit == 0) break;
        ++units;
        // Bounds the scan and keeps the doubled count within the int32_t returned.
        if (units > GBuffer::kMaxCapacity / 2) throw GMemoryException();
    }
    return static_cast<int32_t>(units * 2);
}

void GUnicodeEncoding::GlyphNamesOf(const GCharCode& code, GTable<GBuffer>& names) const {
    names.RemoveAll();
    if (code.IsEmpty() || code.Length() > 2) return;
    const uint16_t value = static_cast<uint16_t>(code.Value());
    const GlyphTables& tables = Tables();
    if (const GBuffer* single = tables.singleName.Lookup(value)) {
        names.Append(*single);
    } else if (const GTable<GBuffer>* several = tables.severalNames.Lookup(value)) {
        names = *several;
    }
}

bool GUnicodeEncoding::CompatibilityEquivalent(const GCharCode& in, GCharCode& out) const {
    if (in.Length() > 2) return false;
    const uint16_t* equivalent = Tables().compatibility.Lookup(static_cast<uint16_t>(in.Value()));
    if (!equivalent) return false;
    // `in` has been read by now, so both arguments may be the same object.
    out.SetWord(*equivalent);
    return true;
}

bool GUnicodeEncoding::TextOfGlyphName(const GBuffer& name, GBuffer& units) const {
    units.Clear();
    const GlyphTables& tables = Tables();
    // The whole name is tried before it is cut, so a listed name that contains a period or an
    // underscore keeps its own value.
    if (const uint16_t* value = tables.codeByName.Lookup(name)) {
        units.AppendUnit(static_cast<char16_t>(*value));
        return true;
    }
    const uint8_t* bytes = name.Data();
    int32_t length = 0;
    while (length < name.Length() && bytes[length] != '.') ++length;
    // "f_f" gives the components at 0 and 2, then start becomes 4 and the loop ends. A trailing
    // underscore, or a period at the very start, leaves an empty component, which adds nothing.
    for (int32_t start = 0; start <= length;) {
        int32_t end = start;
        while (end < length && bytes[end] != '_') ++end;
        AppendGlyphNameComponent(tables, bytes + start, end - start, units);
        start = end + 1;
    }
    return !units.IsEmpty();
}

void GUnicodeEncoding::Fold(GBuffer& text) const { GPlatformEncoding::Default()->Fold(text); }
