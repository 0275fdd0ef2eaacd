/*
 * Helpers over GString that mostly bring a text to 16-bit Unicode first, so positions and lengths
 * count units, not bytes or characters. Decoding and encoding walk a candidate list until a
 * conversion reports kEncodingExact, so list order decides when several encodings fit. Both locale
 * comparisons run through CollateWith on collators kept per thread, where -2 means that no
 * collator gave an order.
 */
#include "GStringUtilities.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <memory>
#include <string>

#include "GASCIIEncoding.h"
#include "GBufferUtilities.h"
#include "GEncoding.h"
#include "GMacRomanEncoding.h"
#include "GPDFDocEncoding.h"
#include "GPlatformEncoding.h"
#include "GUnicodeEncoding.h"
#include "GWinAnsiEncoding.h"

namespace {

// The same set as kBlankUnits and IsBlankByte. TrimRight tests with this function and TrimLeft
// with the array, so a change to one alone would make the two ends trim differently.
bool IsBlankUnit(char16_t unit) { return (unit >= 8 && unit <= 11) || unit == 13 || unit == 32; }

const char16_t kBlankUnits[] = {8, 9, 10, 11, 13, 32};

// The encoding must not be null; DecodeText skips null candidates before asking. The answer
// decides whether trailing zeros are dropped as whole units or as single bytes.
bool IsUnicodeEncoding(const GEncoding* encoding) {
    return encoding == GUnicodeEncoding::Instance() || encoding->IsNamed(GBuffer("UnicodeEncoding"));
}

// The engine's 8-bit encodings in the order in which they are guessed.
void AppendByteEncodings(GTable<GEncoding*>& encodings) {
    // Text that fits ASCII also fits later entries, so ASCII has to come first to be chosen at
    // all.
    encodings.Append(GASCIIEncoding::Instance());
    encodings.Append(GWinAnsiEncoding::Instance());
    encodings.Append(GMacRomanEncoding::Instance());
    encodings.Append(GPlatformEncoding::Default());
    encodings.Append(GPDFDocEncoding::Instance());
    encodings.Append(GPlatformEncoding::ShiftJIS());
}

// One collator per locale, strength and thread: a collator must not be used
// by two threads at once, and opening one per comparison would make sorting
// slow.
class Collator {
public:
    Collator(const char* locale, bool caseSensitive) : fCollator(nullptr), fLocale(locale ? locale : "") {
        UErrorCode error = U_ZERO_ERROR;
        fCollator = ucol_open(locale, &error);
        // ICU reports a fallback to a parent or root locale as a warning, which U_FAILURE lets
        // pass; only real errors leave the collator null.
        if (U_FAILURE(error)) {
            if (fCollator) ucol_close(fCollator);
            fCollator = nullptr;
            return;
        }
        // Secondary strength tells accents apart but not letter case.
        ucol_setStrength(fCollator, caseSensitive ? UCOL_TERTIARY : UCOL_SECONDARY);
    }
    ~Collator() {
        if (fCollator) ucol_close(fCollator);
    }
    Collator(const Collator&) = delete;
    Collator& operator=(const Collator&) = delete;

    const UCollator* Get() const { return fCollator; }
    const std::string& Locale() const { return fLocale; }

private:
    UCollator* fCollator;
    std::string fLocale;
};

int32_t CollateWith(const UCollator* collator, const GString& a, const GString& b) {
    if (!collator) return -2;
    GBuffer unitsA, unitsB;
    a.ConvertTo(unitsA, GUnicodeEncoding::Instance());
    b.ConvertTo(unitsB, GUnicodeEncoding::Instance());
    // ICU wants lengths in 16-bit units, hence the halved byte counts; with explicit lengths the
    // buffers need no terminating zero.
    const UCollationResult result =
        ucol_strcoll(collator, reinterpret_cast<const UChar*>(unitsA.Data()), unitsA.Length() / 2,
                     reinterpret_cast<const UChar*>(unitsB.Data()), unitsB.Length() / 2);
    switch (result) {
        case UCOL_LESS:
            return -1;
        case UCOL_EQUAL:
            return 0;
        case UCOL_GREATER:
            return 1;
    }
    return -2;
}

}  // namespace

bool IsBlankByte(uint8_t byte) { return (byte >= 8 && byte <= 11) || byte == 13 || byte == 32; }

bool EqualsIgnoringCase(const GString& a, const GString& b) {
    GString lowerA(a), lowerB(b);
    lowerA.ToLower();
    lowerB.ToLower();
    return lowerA == lowerB;
}

void Join(const GTable<GString>& items, const GString& separator, GString& out) {
    GString result;
    for (int32_t i = 0; i < items.Count(); ++i) {
        if (i > 0) result.Append(separator);
        result.Append(items[i]);
    }
    // Built aside: `out` may be one of the items or the separator.
    out = result;
}

void Split(const GString& text, const GString& separator, GTable<GString>& out, bool keepEmpty) {
    // Copies first: the text or the separator may be items of `out`.
    GString source(text), pattern(separator);
    out.RemoveAll();
    if (!keepEmpty && source.IsEmpty()) return;
    source.ConvertToUnicode();
    pattern.ConvertToUnicode();
    const int32_t length = source.UnitLength();
    const int32_t step = pattern.UnitLength();
    int32_t c = 0;
    // An empty separator would never move c forward, so the search is skipped and the last line
    // appends the whole text.
    if (step > 0) {
        // c is the start of the current piece. For "a,,b" split at "," the hits are 1 and 2 and c
        // goes 0, 2, 3: "a", an empty piece only with keepEmpty, then "b" from the line after the
        // loop.
        for (int32_t hit = source.Find(pattern, 0); hit >= 0; hit = source.Find(pattern, c)) {
            if (keepEmpty || hit > c) out.Append(source.Mid(c, hit - c));
            c = hit + step;
        }
    }
    if (keepEmpty || length > c) out.Append(source.Mid(c, length - c));
}

void TrimLeft(GString& s) {
    s.ConvertToUnicode();
    // The 6 is the length of kBlankUnits and must change with it. A negative result means that the
    // text is all blanks or empty, and then everything is removed.
    const int32_t first = s.FindFirstNotOf(kBlankUnits, 6, 0);
    s.Remove(0, first < 0 ? s.UnitLength() : first);
}

void TrimRight(GString& s) {
    s.ConvertToUnicode();
    int32_t end = s.UnitLength();
    while (end > 0 && IsBlankUnit(s.UnitAt(end - 1))) --end;
    s.Remove(end, s.UnitLength() - end);
}

GBuffer ToBuffer(const GString& s, const GEncoding* encoding) { return s.Converted(encoding); }

void EscapeText(GString& s) {
    s.ConvertToUnicode();
    GBuffer units(s.Bytes());
    GBufferEscapeUnits(units);
    s.Assign(units, GUnicodeEncoding::Instance());
}

void QuoteText(GString& s) {
    EscapeText(s);
    // The quotes go on after escaping, or they would be escaped themselves.
    s.Insert(0, u'"');
    s.Insert(s.UnitLength(), u'"');
}

int32_t CompareLocale(const GString& a, const GString& b, bool caseSensitive) {
    // Both collators are opened on a thread's first call, whichever is asked for, and closed when
    // the thread ends.
    thread_local const Collator caseSensitiveCollator("en", true);
    thread_local const Collator caseBlindCollator("en", false);
    return CollateWith(caseSensitive ? caseSensitiveCollator.Get() : caseBlindCollator.Get(), a, b);
}

int32_t GString::LocaleCompare(const GString& a, const GString& b, bool caseSensitive) {
    // The default locale may change while the process runs; the collator
    // follows it.
    thread_local std::unique_ptr<Collator> collators[2];
    const char* locale = uloc_getDefault();
    std::unique_ptr<Collator>& collator = collators[caseSensitive ? 1 : 0];
    // A collator that failed to open is kept too, so opening is tried again only after the default
    // locale changes.
    if (!collator || collator->Locale() != locale) collator.reset(new Collator(locale, caseSensitive));
    const int32_t result = CollateWith(collator->Get(), a, b);
    if (result != -2) return result;
    // Without a collator the texts still get a stable order.
    if (a == b) return 0;
    // Ignoring case, two texts of which neither is less give 0 even though they differ, as "a" and
    // "A" do.
    return caseSensitive ? (a < b ? -1 : 1) : (GString::LessNoCase(a, b) ? -1 : GString::LessNoCase(b, a) ? 1 : 0);
}

bool DecodeText(const GBuffer& bytes, GString& out, const GTable<GEncoding*>& candidates) {
    const int32_t length = bytes.Length();
    if (length >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE))) {
        const bool bigEndian = bytes[0] == 0xFE;
        GBuffer text = bytes.Mid(2);
        // The units are kept low byte first from here on: FE FF 00 41 leaves 00 41, swapped to 41
        // 00.
        if (bigEndian) GBufferSwapUnits(text);
        GBufferStripLanguageEscape(text);
        GBufferStripTrailingZeros(text, true);
        out.Assign(text, GUnicodeEncoding::Instance());
        return true;
    }
    GTable<GEncoding*> encodings;
    if (!candidates.IsEmpty()) {
        encodings = candidates;
    } else {
        // A zero at the very end counts as well: 61 62 63 00 is tried as Unicode only.
        if (bytes.FindByte(0, 0) < 0) AppendByteEncodings(encodings);
        encodings.Append(GUnicodeEncoding::Instance());
    }
    GUnicodeEncoding* unicode = GUnicodeEncoding::Instance();
    for (int32_t i = 0; i < encodings.Count(); ++i) {
        GEncoding* encoding = encodings[i];
        if (!encoding) continue;
        // Each round starts from the untouched bytes, because how many zeros are dropped depends
        // on the encoding.
        GBuffer text(bytes);
        GBufferStripTrailingZeros(text, IsUnicodeEncoding(encoding));
        GBuffer converted;
        // The conversion is only a test; the result keeps the original bytes, labelled with the
        // encoding that fitted.
        if (unicode->ConvertFrom(text, encoding, converted) == kEncodingExact) {
            out.Assign(text, encoding);
            return true;
        }
    }
    out.Clear();
    return false;
}

bool EncodeText(const GString& s, GBuffer& out, const GTable<GEncoding*>& candidates) {
    GTable<GEncoding*> encodings;
    if (!candidates.IsEmpty()) {
        encodings = candidates;
    } else {
        AppendByteEncodings(encodings);
        encodings.Append(GUnicodeEncoding::Instance());
    }
    for (int32_t i = 0; i < encodings.Count(); ++i) {
        if (!encodings[i]) continue;
        GBuffer converted;
        // An inexact conversion is thrown away with its buffer, so no partly converted text
        // reaches the caller.
        if (s.ConvertTo(converted, encodings[i]) == kEncodingExact) {
            out.Swap(converted);
            return true;
        }
    }
    out.Clear();
    return false;
}
