/*
 * Holds text as bytes plus a counted encoding, and converts, compares, edits and fills it. Editing
 * calls go through ConvertToUnicode first, which rewrites the string itself, so even a search can
 * change its encoding and byte length. Comparison and hashing leave the string alone and read a
 * Unicode view made in a scratch buffer when needed. SetEncoding keeps the reference count in step
 * with the pointer, while the moves hand the reference over directly. Substitution collects every
 * piece in separate buffers and swaps the result in at the end.
 */
#include "GString.h"

#include <unicode/uchar.h>

#include <cstdarg>
#include <cstring>

#include "GASCIIEncoding.h"
#include "GBufferUtilities.h"
#include "GException.h"
#include "GUnicodeEncoding.h"

namespace {

inline GEncoding* Unicode() { return GUnicodeEncoding::Instance(); }
inline GEncoding* ASCII() { return GASCIIEncoding::Instance(); }

// Units are copied with memcpy because the byte buffer promises no char16_t alignment. The index
// is widened before doubling so that the byte offset cannot overflow 32 bits.
inline char16_t LoadUnit(const uint8_t* data, int32_t index) {
    char16_t u;
    std::memcpy(&u, data + 2 * static_cast<int64_t>(index), 2);
    return u;
}

inline void StoreUnit(uint8_t* data, int32_t index, char16_t u) {
    std::memcpy(data + 2 * static_cast<int64_t>(index), &u, 2);
}

// The limit is tested while the size is still a size_t; narrowing first could turn a huge length
// into a small or negative one that passes.
int32_t CheckedLength(size_t n) {
    if (n > static_cast<size_t>(GBuffer::kMaxCapacity - 2)) throw GMemoryException();
    return static_cast<int32_t>(n);
}

// The Unicode form of a string by the target's own conversion and normal
// form, also for text that is Unicode already; empty without encoding.
void NormalizedUnicodeForm(const GString* s, GBuffer& out) {
    out.Clear();
    // A null pointer counts as empty text, so in Substitute a placeholder whose argument is null
    // is replaced by nothing.
    if (!s || !s->Encoding()) return;
    GEncoding* unicode = Unicode();
    unicode->ConvertFrom(s->Bytes(), s->Encoding(), out);
    unicode->Normalize(out);
}

// The Unicode bytes of a string: its own bytes when it is Unicode, otherwise
// its conversion into `scratch`.
const GBuffer& UnicodeView(const GString& s, GBuffer& scratch) {
    // The result refers either to the string's own bytes or to `scratch`, so it holds only while
    // both live and neither is changed.
    if (s.Encoding() == Unicode()) return s.Bytes();
    s.ConvertTo(scratch, Unicode());
    return scratch;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and assignment

GString::GString(const char* text) : fEncoding(nullptr) {
    // A null text gives an empty string that still carries the ASCII encoding, unlike the default
    // constructor, which leaves none.
    if (text) {
        const int32_t n = CheckedLength(std::strlen(text));
        fBytes.Assign(text, n, n + 1);
    }
    SetEncoding(ASCII());
}

GString::GString(const char* text, const GEncoding* encoding) : fEncoding(nullptr) { Assign(text, encoding); }

GString::GString(const void* data, int32_t length, const GEncoding* encoding) : fEncoding(nullptr) {
    Assign(data, length, encoding);
}

GString::GString(const GBuffer& bytes, const GEncoding* encoding) : fEncoding(nullptr) { Assign(bytes, encoding); }

GString::GString(const std::string& text, const GEncoding* encoding) : fEncoding(nullptr) {
    Assign(text, encoding);
}

GString::GString(int32_t value) : fBytes(value), fEncoding(nullptr) { SetEncoding(ASCII()); }

GString::GString(uint32_t value) : fBytes(value), fEncoding(nullptr) { SetEncoding(ASCII()); }

GString::GString(int64_t value) : fBytes(value), fEncoding(nullptr) { SetEncoding(ASCII()); }

GString::GString(double value, const GBuffer& format) : fEncoding(nullptr) { SetDouble(value, format); }

GString::GString(double value, int32_t precision) : fEncoding(nullptr) { SetDouble(value, precision); }

GString::GString(const GString& other) : fBytes(other.fBytes), fEncoding(nullptr) { SetEncoding(other.fEncoding); }

// The encoding reference changes owner without touching its count; clearing the source's pointer
// keeps its destructor from releasing the same reference again.
GString::GString(GString&& other) noexcept : fBytes(std::move(other.fBytes)), fEncoding(other.fEncoding) {
    other.fEncoding = nullptr;
}

GString::~GString() {
    if (fEncoding) fEncoding->Release();
}

GString& GString::operator=(const GString& other) {
    if (this != &other) {
        fBytes = other.fBytes;
        SetEncoding(other.fEncoding);
    }
    return *this;
}

GString& GString::operator=(GString&& other) noexcept {
    if (this != &other) {
        fBytes = std::move(other.fBytes);
        GEncoding* old = fEncoding;
        fEncoding = other.fEncoding;
        other.fEncoding = nullptr;
        if (old) old->Release();
    }
    return *this;
}

void GString::SetEncoding(const GEncoding* encoding) {
    // Encodings are immutable: counting one is the only change ever made to it.
    GEncoding* e = const_cast<GEncoding*>(encoding);
    // The new reference is taken before the old one is dropped. When both are the same object with
    // a count of 1, it goes to 2 and back to 1; the other order would pass through 0.
    if (e) e->AddRef();
    GEncoding* old = fEncoding;
    fEncoding = e;
    if (old) old->Release();
}

void GString::NormalizeBytes() {
    if (fEncoding) fEncoding->Normalize(fBytes);
}

void GString::Assign(const char* text, const GEncoding* encoding) {
    // The encoding comes first here because it decides where the text ends: its CStringLength
    // looks for the terminator. A non-null text therefore needs a non-null encoding.
    SetEncoding(encoding);
    const int32_t n = text ? fEncoding->CStringLength(text) : 0;
    fBytes.Assign(text, n);
    NormalizeBytes();
}

void GString::Assign(const void* data, int32_t length, const GEncoding* encoding) {
    fBytes.Assign(data, length);
    // A null encoding is accepted here: the bytes are stored and NormalizeBytes leaves them as
    // they are.
    SetEncoding(encoding);
    NormalizeBytes();
}

void GString::Assign(const GBuffer& bytes, const GEncoding* encoding) {
    fBytes = bytes;
    SetEncoding(encoding);
    NormalizeBytes();
}

void GString::Assign(const std::string& text, const GEncoding* encoding) {
    fBytes.Assign(text.data(), CheckedLength(text.size()));
    SetEncoding(encoding);
    NormalizeBytes();
}

void GString::SetInt(int32_t value) {
    fBytes.SetInt(value);
    SetEncoding(ASCII());
}

void GString::SetUnsigned(uint32_t value) {
    fBytes.SetUnsigned(value);
    SetEncoding(ASCII());
}

void GString::SetInt(int32_t value, int32_t digits) {
    fBytes.SetIntPadded(value, digits);
    SetEncoding(ASCII());
}

void GString::SetDouble(double value, const GBuffer& format) {
    fBytes.SetDouble(value, format.CString());
    SetEncoding(ASCII());
}

void GString::SetDouble(double value, int32_t precision) {
    GBuffer format;
    // Precision 2 makes the format "%1.2f", so 3.5 prints as "3.50" and ends as "3.5" once the
    // trailing zero is dropped.
    format.MakeFixedFormat(precision);
    SetDouble(value, format);
}

void GString::Clear() {
    fBytes.Clear();
    SetEncoding(nullptr);
}

char16_t GString::UnitAt(int32_t index) const { return LoadUnit(fBytes.Data(), index); }

// The test is by address against the shared instance, so a different encoding object never counts
// as Unicode, whatever its name.
bool GString::IsUnicode() const { return fEncoding && fEncoding == Unicode(); }

// ---------------------------------------------------------------------------
// Conversion

int32_t GString::ConvertTo(GBuffer& out, const GEncoding* target) const {
    // Without encoding there is nothing to convert, so the output is empty and the status exact;
    // `target` is not looked at. Otherwise it must not be null. `out` has to be a buffer other
    // than fBytes, since it is cleared before the source is read.
    if (!fEncoding) {
        out.Clear();
        return kEncodingExact;
    }
    if (target == fEncoding) {
        out = fBytes;
        return kEncodingExact;
    }
    // A malformed input may leave the output untouched: never hand back what
    // the buffer held before.
    out.Clear();
    const int32_t status = target->ConvertFrom(fBytes, fEncoding, out);
    target->Normalize(out);
    return status;
}

GBuffer GString::Converted(const GEncoding* target) const {
    GBuffer out;
    ConvertTo(out, target);
    return out;
}

void GString::ConvertToUnicode() {
    GUnicodeEncoding* unicode = GUnicodeEncoding::Instance();
    if (fEncoding && fEncoding != unicode) {
        // Characters without a Unicode value arrive as the replacement
        // character; the status adds nothing here.
        GBuffer converted;
        fEncoding->ToUnicode(fBytes, unicode, converted);
        unicode->Fold(converted);
        fBytes.Swap(converted);
    }
    // A string without encoding arrives here with its bytes unconverted and is merely marked as
    // Unicode. After this call fEncoding is the Unicode instance in every case, which the
    // unit-based methods rely on.
    SetEncoding(unicode);
}

std::string GString::ToStdString(const GEncoding* target) const {
    GBuffer out;
    ConvertTo(out, target);
    return GBufferToStdString(out);
}

// ---------------------------------------------------------------------------
// Comparison and numbers

bool GString::operator==(const GString& other) const {
    if (fEncoding == other.fEncoding) return fBytes == other.fBytes;
    GBuffer scratchA, scratchB;
    return UnicodeView(*this, scratchA) == UnicodeView(other, scratchB);
}

// Strings of equal encoding get no shortcut here, because byte order in another encoding may
// differ from the order of the Unicode forms and mixed sorting would become inconsistent. As the
// low byte comes first, U+0100 (bytes 00 01) sorts before "A" (bytes 41 00).
bool GString::operator<(const GString& other) const {
    GBuffer scratchA, scratchB;
    return UnicodeView(*this, scratchA) < UnicodeView(other, scratchB);
}

bool GString::LessNoCase(const GString& a, const GString& b) {
    // Lower-casing works in place and turns a string into Unicode, so it is done on copies.
    GString lowerA(a), lowerB(b);
    lowerA.ToLower();
    lowerB.ToLower();
    return lowerA < lowerB;
}

// Hashing the raw bytes would give "A" in ASCII (one byte) and in Unicode (two bytes) different
// hashes although operator== finds them equal, and a dictionary keyed by GString would miss the
// entry.
uint32_t GString::Hash() const {
    GBuffer scratch;
    return UnicodeView(*this, scratch).Hash();
}

void GString::ASCIIForm(GBuffer& out) const { ConvertTo(out, ASCII()); }

int32_t GString::ToInt() const {
    GBuffer text;
    ASCIIForm(text);
    return text.ToInt();
}

int32_t GString::ParseInt() const {
    GBuffer text;
    ASCIIForm(text);
    // The casts through unsigned types keep the low 32 bits: 4294967295 becomes -1 and 4294967297
    // becomes 1.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(text.ToInt64())));
}

double GString::ToDouble() const {
    GBuffer text;
    ASCIIForm(text);
    return text.ToDouble();
}

// ---------------------------------------------------------------------------
// Editing

void GString::Append(const GString& other) {
    // An empty string takes over the other one whole, encoding included: empty ASCII text plus
    // Unicode text is Unicode, and appending a string without encoding removes this one's
    // encoding.
    if (!fEncoding || fBytes.IsEmpty()) {
        *this = other;
        return;
    }
    if (!other.fEncoding || other.fBytes.IsEmpty()) return;
    // A string appended to itself always ends in this branch. Below it `other` is a different
    // object, so converting this string cannot disturb the view of the tail.
    if (fEncoding == other.fEncoding) {
        fBytes.Append(other.fBytes);
        return;
    }
    // Two encodings meet: both sides go through Unicode. The joined text is
    // not normalised again.
    GBuffer scratch;
    const GBuffer& tail = UnicodeView(other, scratch);
    ConvertToUnicode();
    fBytes.Append(tail);
}

GString operator+(const GString& a, const GString& b) {
    GString result(a);
    result.Append(b);
    return result;
}

void GString::MapCase(bool upper) {
    // Returning before the conversion lets an empty string keep its encoding.
    if (!fEncoding || fBytes.IsEmpty()) return;
    ConvertToUnicode();
    const int32_t units = UnitLength();
    if (units == 0) return;
    // Simple one-to-one mapping of each unit, independent of the process
    // locale; a lone surrogate maps to itself.
    uint8_t* data = reinterpret_cast<uint8_t*>(fBytes.TerminatedData());
    for (int32_t i = 0; i < units; ++i) {
        const char16_t u = LoadUnit(data, i);
        const UChar32 mapped = upper ? u_toupper(u) : u_tolower(u);
        // The text keeps its length: a result outside 16 bits is not stored. U+00DF stays as it is
        // in upper case, since a one-to-one mapping cannot give "SS", and letters beyond U+FFFF
        // keep their case because each surrogate is looked up alone.
        if (mapped != u && mapped >= 0 && mapped <= 0xFFFF) StoreUnit(data, i, static_cast<char16_t>(mapped));
    }
}

void GString::Escape() {
    ConvertToUnicode();
    GBufferEscapeUnits(fBytes);
}

void GString::NormaliseLineEnds() {
    ConvertToUnicode();
    GBufferNormalizeLineEnds(fBytes, true);
}

void GString::ToLower() { MapCase(false); }

void GString::ToUpper() { MapCase(true); }

void GString::Insert(int32_t index, const GString& text) {
    ConvertToUnicode();
    // An index equal to the length appends. The conversion has already happened, so the string is
    // Unicode even when the index is refused.
    if (index < 0 || index > UnitLength()) return;
    GBuffer scratch;
    const GBuffer& units = UnicodeView(text, scratch);
    fBytes.Replace(2 * index, 0, units);
}

void GString::Insert(int32_t index, char16_t unit) {
    ConvertToUnicode();
    if (index < 0 || index > UnitLength()) return;
    fBytes.Replace(2 * index, 0, &unit, 2);
}

void GString::Remove(int32_t index, int32_t count) {
    ConvertToUnicode();
    const int32_t units = UnitLength();
    if (index < 0 || count <= 0 || index >= units) return;
    // Comparing with units - index avoids the sum index + count, which could overflow for a large
    // count. With 5 units, index 3 and count 10, the count becomes 2 and 4 bytes go from offset 6.
    if (count > units - index) count = units - index;
    fBytes.Delete(2 * index, 2 * count);
}

GString GString::Mid(int32_t start, int32_t count) {
    GString result;
    Mid(result, start, count);
    return result;
}

void GString::Mid(GString& out, int32_t start, int32_t count) {
    ConvertToUnicode();
    const int32_t units = UnitLength();
    // A negative start moves to 0 without shortening the count: start -2 with count 3 gives units
    // 0 to 2.
    if (start < 0) start = 0;
    GBuffer part;
    // Any count below -1, a count of 0 or a start at or past the end gives empty text. For 10
    // units, start 7 and count 5, the count is cut to 3, so 6 bytes are copied from offset 14.
    if (start < units && (count > 0 || count == -1)) {
        const int32_t n = (count == -1 || count > units - start) ? units - start : count;
        part.Assign(fBytes.Data() + 2 * static_cast<int64_t>(start), 2 * n);
    }
    fEncoding->Normalize(part);
    // `out` may be this string: its bytes are replaced only now.
    out.fBytes.Swap(part);
    out.SetEncoding(fEncoding);
}

int32_t GString::Find(const GString& pattern, int32_t start) {
    ConvertToUnicode();
    GBuffer scratch;
    return fBytes.Find(UnicodeView(pattern, scratch), start, true);
}

int32_t GString::FindChar(char16_t unit, int32_t start) {
    ConvertToUnicode();
    return fBytes.FindUnit(unit, start);
}

int32_t GString::FindFirstOf(const char16_t* units, int32_t count, int32_t start) {
    ConvertToUnicode();
    return fBytes.FindFirstOfUnits(units, count, start);
}

int32_t GString::FindFirstNotOf(const char16_t* units, int32_t count, int32_t start) {
    ConvertToUnicode();
    return fBytes.FindFirstNotOfUnits(units, count, start);
}

int32_t GString::ReverseFindChar(char16_t unit, int32_t end) {
    ConvertToUnicode();
    return fBytes.FindLastUnit(unit, end);
}

bool GString::ReplaceAll(int32_t start, const GString& pattern, const GString& replacement) {
    // An empty pattern leaves the string as it is, encoding included.
    if (pattern.IsEmpty()) return false;
    ConvertToUnicode();
    // Own copies: the pattern or the replacement may be this very string.
    GBuffer find, with;
    pattern.ConvertTo(find, Unicode());
    replacement.ConvertTo(with, Unicode());
    // A pattern may have bytes and still convert to nothing, as when it has no encoding.
    if (find.IsEmpty()) return false;
    // Searching resumes behind the inserted text, so a replacement that holds
    // the pattern cannot make the loop run forever.
    const int32_t skip = (with.Length() + 1) / 2;
    bool replaced = false;
    int32_t i = fBytes.Find(find, start, true);
    // Replacing "a" by "aa" in "aba": the hit at 0 gives "aaba", the search resumes at 2 and finds
    // 3, giving "aabaa", and resumes at 5, the end. An empty replacement makes the skip 0, but
    // each hit then shortens the text, so the loop still ends.
    while (i >= 0) {
        fBytes.Replace(2 * i, find.Length(), with);
        replaced = true;
        i = fBytes.Find(find, i + skip, true);
    }
    return replaced;
}

bool GString::ReplaceForbiddenFileNameChars(GString& text, int32_t mask, char16_t replacement) {
    static const char16_t kForbidden[] = {u':', u'/', u'\\', u'*', u'?', u'"', u'<', u'>', u'|'};
    bool replaced = false;
    for (int32_t i = 0; i < 9; ++i) {
        // Mask 5 has bits 0 and 2 set and so chooses ':' and the backslash. A character equal to
        // the replacement is skipped, because ReplaceChar would report a change that alters
        // nothing.
        if ((mask & (1 << i)) != 0 && kForbidden[i] != replacement) {
            // The call stands left of the || so that it runs for every chosen character, also
            // after an earlier one was replaced.
            replaced = text.ReplaceChar(0, kForbidden[i], replacement) || replaced;
        }
    }
    return replaced;
}

bool GString::ReplaceChar(int32_t start, char16_t oldUnit, char16_t newUnit) {
    ConvertToUnicode();
    int32_t i = fBytes.FindUnit(oldUnit, start);
    if (i < 0) return false;
    // One pointer serves the whole loop, since units are overwritten in place and the length never
    // changes.
    uint8_t* data = reinterpret_cast<uint8_t*>(fBytes.TerminatedData());
    // Searching on after the hit ends the loop also when both units are equal.
    while (i >= 0) {
        StoreUnit(data, i, newUnit);
        i = fBytes.FindUnit(oldUnit, i + 1);
    }
    return true;
}

void GString::Substitute(const GTable<const GString*>& arguments) {
    GBuffer source;
    // The template and all arguments are converted into buffers of their own before fBytes
    // changes, so this string may also be one of its arguments.
    NormalizedUnicodeForm(this, source);
    const int32_t count = arguments.Count();
    GTable<GBuffer> forms;
    forms.Reserve(count);
    for (int32_t k = 0; k < count; ++k) {
        GBuffer form;
        NormalizedUnicodeForm(arguments[k], form);
        forms.Append(form);
    }

    const uint8_t* data = source.Data();
    const int32_t units = source.Length() / 2;
    GBuffer result;
    result.Reserve(source.Length());
    int32_t running = 0;  // the next argument for "%s"
    int32_t i = 0;
    while (i < units) {
        const char16_t u = LoadUnit(data, i);
        // A '%' as the last unit has no partner and is copied. In "%%1" the first '%' is copied
        // alone, and the second then begins the placeholder "%1".
        if (u == u'%' && i + 1 < units) {
            const char16_t next = LoadUnit(data, i + 1);
            const GBuffer* argument = nullptr;
            // One digit is read: "%12" is argument 1 followed by the character "2". With two
            // arguments, "%3" finds none and stays.
            if (next >= u'1' && next <= u'9') {
                const int32_t k = next - u'1';
                if (k < count) argument = &forms[k];
            } else if (next == u's') {
                // Numbered placeholders do not move this counter: "%s %2 %s" with "a" and "b"
                // gives "a b b".
                if (running < count) argument = &forms[running++];
            }
            if (argument) {
                // Scanning goes on behind the inserted text: arguments are literal.
                result.Append(*argument);
                i += 2;
                continue;
            }
        }
        result.AppendUnit(u);
        ++i;
    }
    // An odd last byte is no whole unit, so the loop never reaches it; it is carried over
    // unchanged.
    if (source.Length() & 1) result.AppendByte(data[source.Length() - 1]);

    GEncoding* unicode = Unicode();
    unicode->Normalize(result);
    fBytes.Swap(result);
    SetEncoding(unicode);
}

void GString::Substitute(const GString& a1) {
    GTable<const GString*> arguments;
    arguments.Append(&a1);
    Substitute(arguments);
}

void GString::Substitute(const GString& a1, const GString& a2) {
    GTable<const GString*> arguments;
    arguments.Append(&a1);
    arguments.Append(&a2);
    Substitute(arguments);
}

void GString::Substitute(const GString& a1, const GString& a2, const GString& a3) {
    GTable<const GString*> arguments;
    arguments.Append(&a1);
    arguments.Append(&a2);
    arguments.Append(&a3);
    Substitute(arguments);
}

void GString::SubstituteList(const GString* first, ...) {
    GTable<const GString*> arguments;
    va_list list;
    va_start(list, first);
    // The closing null must be passed as a GString pointer, as va_arg reads that type and a bare 0
    // would be an int. Without it the loop reads past the arguments. A null `first` means no
    // arguments, yet the string still becomes Unicode.
    for (const GString* s = first; s; s = va_arg(list, const GString*)) arguments.Append(s);
    va_end(list);
    Substitute(arguments);
}

// ---------------------------------------------------------------------------
// Free functions

bool GIsValidInEncoding(const GBuffer& bytes, const GEncoding* encoding) {
    if (!encoding) return false;
    static const char* const kChecked[] = {"ASCIIEncoding",   "MacRomanEncoding", "PDFDocEncoding",
                                           "UnicodeEncoding", "WinAnsiEncoding",  "UTF-8Encoding"};
    bool checked = false;
    for (const char* name : kChecked) {
        GBuffer n;
        n.AttachCString(name);
        if (encoding->IsNamed(n)) {
            checked = true;
            break;
        }
    }
    // Encodings with other names are accepted without looking at the bytes.
    if (!checked) return true;
    GBuffer out;
    // Only the status matters and `out` is dropped. A substituted character already makes the
    // bytes invalid, not just a malformed sequence.
    return Unicode()->ConvertFrom(bytes, encoding, out) == kEncodingExact;
}

GBuffer GBufferFromStdString(const std::string& text) {
    // A text too long for a buffer ends in GMemoryException from CheckedLength rather than being
    // cut.
    return GBuffer(text.data(), CheckedLength(text.size()));
}

std::string GBufferToStdString(const GBuffer& bytes) {
    if (bytes.Length() <= 0) return std::string();
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
}
