/*
 * Judges an XMP property value by its form first and its content second. Simple types refuse
 * arrays and structures by their option bits, then hand the text to IsValidValue, which for all
 * but Text examines its UTF-8 bytes. Arrays and structures test their own form bits, then walk
 * their children and call the item or field check on each path, so nested types recurse through
 * Check. A child fails its container only by answering 0. The scanning helpers share a cursor that
 * moves only on success.
 */
#include "GotXMPTypeCheck.h"

#include <memory>

#include "GBuffer.h"
#include "GDate.h"
#include "GOXMPMetadata.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace {

// The tests look at ASCII characters only, so the UTF-8 form answers as the
// 16-bit one would: a character outside ASCII is never accepted where a
// digit, sign or letter is wanted.
GBuffer GotXMPTypeBytes(const GString& value) { return value.Converted(GUTF8Encoding::Instance()); }

bool GotXMPTypeIsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Reads exactly `count` digits at `at` into `out`.
bool GotXMPTypeDigits(const GBuffer& text, int32_t& at, int32_t count, int32_t& out) {
    // The length is tested before any byte is read. On failure `at` stays put, though `out` may
    // hold part of the number. For "2004" and a count of 4, `out` goes 2, 20, 200, 2004.
    if (at + count > text.Length()) return false;
    out = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t c = text[at + i];
        if (!GotXMPTypeIsDigit(c)) return false;
        out = out * 10 + (c - '0');
    }
    at += count;
    return true;
}

bool GotXMPTypeExpect(const GBuffer& text, int32_t& at, char c) {
    if (at >= text.Length() || text[at] != static_cast<uint8_t>(c)) return false;
    ++at;
    return true;
}

// The local name of the last step of a path, and its prefix (empty when
// the step has none).
void GotXMPTypeLastStep(const GBuffer& path, GBuffer& prefix, GBuffer& name) {
    const int32_t slash = path.FindLastByte('/', path.Length());
    // Without a slash the whole path is the step. For "a:b/c:d" the slash is at 3, so the step is
    // "c:d", the prefix "c" and the name "d".
    const int32_t start = slash < 0 ? 0 : slash + 1;
    const GBuffer step = path.Mid(start);
    const int32_t colon = step.FindLastByte(':', step.Length());
    if (colon < 0) {
        prefix = GBuffer();
        name = step;
        return;
    }
    prefix = step.Mid(0, colon);
    name = step.Mid(colon + 1);
}

}  // namespace

GotXMPTypeCheck::~GotXMPTypeCheck() = default;

int32_t GotXMPTypeCheck_Simple::Check(const GOXMPMetadata& metadata, const GBuffer& ns, const GBuffer& path) const {
    // The toolkit reads an array or a structure as an empty text: the form
    // is judged first (ISO 19005-1 6.7.2, a simple type is one text).
    uint32_t options = 0;
    const int32_t found = metadata.GetOptions(ns, path, options);
    if (found == GOXMPMetadata::kBadPath) return 0;
    if (found != GOXMPMetadata::kFound) return 2;
    if ((options & (GOXMPMetadata::kValueIsArray | GOXMPMetadata::kValueIsStruct)) != 0) return 0;
    GString value;
    // This second read has its own status, so a failure here is not judged as an empty text.
    const int32_t status = metadata.GetText(ns, path, value);
    if (status == GOXMPMetadata::kBadPath) return 0;
    if (status != GOXMPMetadata::kFound) return 2;
    return IsValidValue(value) ? 1 : 0;
}

bool GotXMPTypeCheck_Text::IsValidValue(const GString&) const { return true; }

bool GotXMPTypeCheck_Boolean::IsValidValue(const GString& value) const {
    const GBuffer text = GotXMPTypeBytes(value);
    return text == GBuffer("True") || text == GBuffer("False");
}

// One cursor runs left to right, and the length tests between the parts are what accept the short
// forms. "2004-05" ends after the month and passes; "2004-05T10:00" fails because a '-' is wanted
// where the 'T' stands.
bool GotXMPTypeCheck_Date::IsXMPDate(const GBuffer& text) {
    int32_t at = 0;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!GotXMPTypeDigits(text, at, 4, year)) return false;
    if (at == text.Length()) return true;
    if (!GotXMPTypeExpect(text, at, '-') || !GotXMPTypeDigits(text, at, 2, month) || month < 1 || month > 12)
        return false;
    if (at == text.Length()) return true;
    if (!GotXMPTypeExpect(text, at, '-') || !GotXMPTypeDigits(text, at, 2, day) || day < 1 || day > 31) return false;
    if (at == text.Length()) return true;
    // No end test stands between hour and minute, so "2004-05-01T10" fails. Digits alone cannot
    // give a negative number, so upper bounds are enough.
    if (!GotXMPTypeExpect(text, at, 'T') || !GotXMPTypeDigits(text, at, 2, hour) || hour > 23) return false;
    if (!GotXMPTypeExpect(text, at, ':') || !GotXMPTypeDigits(text, at, 2, minute) || minute > 59) return false;
    if (at < text.Length() && text[at] == ':') {
        ++at;
        if (!GotXMPTypeDigits(text, at, 2, second) || second > 59) return false;
        if (at < text.Length() && text[at] == '.') {
            ++at;
            // Marks where the fraction starts, so that a '.' with no digit after it is refused.
            const int32_t first = at;
            while (at < text.Length() && GotXMPTypeIsDigit(text[at])) ++at;
            if (at == first) return false;
        }
    }
    if (at == text.Length()) return true;
    // Nothing may follow the zone: 'Z' has to be the last byte, and the final return holds an
    // offset to the same rule.
    if (text[at] == 'Z') return at + 1 == text.Length();
    if (text[at] != '+' && text[at] != '-') return false;
    ++at;
    int32_t zoneHour = 0, zoneMinute = 0;
    if (!GotXMPTypeDigits(text, at, 2, zoneHour) || zoneHour > 23) return false;
    if (!GotXMPTypeExpect(text, at, ':') || !GotXMPTypeDigits(text, at, 2, zoneMinute) || zoneMinute > 59)
        return false;
    return at == text.Length();
}

bool GotXMPTypeCheck_Date::IsValidValue(const GString& value) const {
    const GBuffer text = GotXMPTypeBytes(value);
    // An XMP date starts with a digit, so a leading 'D' can only mean the PDF form. An empty text
    // goes on to IsXMPDate, which refuses it for want of a year.
    if (text.Length() > 0 && text[0] == 'D') {
        GDate date;
        return date.ParsePDFDate(text) == 1;
    }
    return IsXMPDate(text);
}

bool GotXMPTypeCheck_Integer::IsValidValue(const GString& value) const {
    const GBuffer text = GotXMPTypeBytes(value);
    int32_t at = 0;
    if (at < text.Length() && (text[at] == '-' || text[at] == '+')) ++at;
    // No number is built, so a long run of digits cannot overflow.
    for (; at < text.Length(); ++at)
        if (!GotXMPTypeIsDigit(text[at])) return false;
    return true;
}

bool GotXMPTypeCheck_Real::IsValidValue(const GString& value) const {
    const GBuffer text = GotXMPTypeBytes(value);
    int32_t at = 0;
    if (at < text.Length() && (text[at] == '-' || text[at] == '+')) ++at;
    if (at >= text.Length()) return false;
    int32_t points = 0;
    for (; at < text.Length(); ++at) {
        if (text[at] == '.')
            ++points;
        else if (!GotXMPTypeIsDigit(text[at]))
            return false;
    }
    // "1.5" counts one point and passes; "15" counts none and "1.5.2" two, so both fail.
    return points == 1;
}

int32_t GotXMPTypeCheck_Array::Check(const GOXMPMetadata& metadata, const GBuffer& ns, const GBuffer& path) const {
    uint32_t options = 0;
    if (metadata.GetOptions(ns, path, options) != GOXMPMetadata::kFound) return 2;
    if (!IsValidForm(options)) return 0;
    // Without an item type the form alone decides.
    if (!itemType) return 1;
    std::unique_ptr<GOXMPPropertyIterator> it(metadata.BeginChildren(ns, path));
    for (; !it->AtEnd(); it->Next()) {
        if (itemType->Check(metadata, ns, it->GetItem()->path) == 0) return 0;
    }
    return 1;
}

bool GotXMPTypeCheck_Array::IsArray(uint32_t options) { return (options & GOXMPMetadata::kValueIsArray) != 0; }

// The toolkit marks an alternative as ordered too.
bool GotXMPTypeCheck_Seq::IsValidForm(uint32_t options) const {
    return IsArray(options) && (options & GOXMPMetadata::kArrayIsOrdered) != 0 &&
           (options & GOXMPMetadata::kArrayIsAlternate) == 0;
}

bool GotXMPTypeCheck_Bag::IsValidForm(uint32_t options) const {
    // Alternatives carry the ordered bit too, so this one test also keeps them out.
    return IsArray(options) && (options & GOXMPMetadata::kArrayIsOrdered) == 0;
}

bool GotXMPTypeCheck_Alt::IsValidForm(uint32_t options) const {
    return IsArray(options) && (options & GOXMPMetadata::kArrayIsAlternate) != 0;
}

// The Text check as item type makes an item that is itself an array or a structure fail.
GotXMPTypeCheck_LangAlt::GotXMPTypeCheck_LangAlt() : GotXMPTypeCheck_Alt(std::make_shared<GotXMPTypeCheck_Text>()) {}

bool GotXMPTypeCheck_LangAlt::IsValidForm(uint32_t options) const {
    // Replaces the test of the Alt base: an alternative without the alternate-text bit is refused.
    return IsArray(options) && (options & GOXMPMetadata::kArrayIsAltText) != 0;
}

int32_t GotXMPTypeCheck_Struct::Check(const GOXMPMetadata& metadata, const GBuffer& ns, const GBuffer& path) const {
    uint32_t options = 0;
    if (metadata.GetOptions(ns, path, options) != GOXMPMetadata::kFound) return 2;
    if ((options & GOXMPMetadata::kValueIsStruct) == 0) return 0;
    std::unique_ptr<GOXMPPropertyIterator> it(metadata.BeginChildren(ns, path));
    for (; !it->AtEnd(); it->Next()) {
        const GOXMPPropertyIterator::Item* item = it->GetItem();
        GBuffer prefix, name;
        GotXMPTypeLastStep(item->path, prefix, name);
        // The toolkit's iterator reports the namespace of the top-level
        // property for every node below it; a field's own namespace is the
        // one its prefix stands for.
        GBuffer fieldNS = item->ns;
        if (!prefix.IsEmpty()) GOXMPMetadata::GetNamespaceURI(prefix, fieldNS);
        // The field's own namespace serves this lookup only; the value below is read with the
        // property's `ns` and the item's path.
        const GotXMPTypeCheckHolder* check = fields.Lookup(GotXMPNameKey(fieldNS, name));
        if (!check || !*check) continue;
        if ((*check)->Check(metadata, ns, item->path) == 0) return 0;
    }
    // Also reached when there are no children: no field is required, so an empty structure
    // conforms.
    return 1;
}
