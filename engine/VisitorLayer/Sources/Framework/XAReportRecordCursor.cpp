/*
 * Reads typed values out of one report record, a dictionary whose keys are field numbers in a
 * short base-62 notation. SetRecord chooses the record; each reader then encodes its field number,
 * checks that the key is present and converts the entry. An absent field gives false and leaves
 * the output as it was, except that GetPageRanges empties its set first. Structured fields are
 * arrays, and some start with a name that tags their layout and is checked before the rest is
 * read.
 */
#include "XAReportRecordCursor.h"

#include <type_traits>

#include "GAArray.h"
#include "GABool.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GString.h"

XAReportRecordCursor::~XAReportRecordCursor() = default;

void XAReportRecordCursor::SetRecord(const GADict& record, const GADoc& doc) {
    fRecord = record;
    fDoc = doc;
}

// Writes the lowest digit first. For 75, which is 1 * 62 + 13, the loop emits "D" for 13 and then
// "1", giving "D1".
GBuffer XAReportRecordCursor::EncodeKey(int32_t number) {
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // A negative number is written as its 32-bit pattern, which DecodeKey
    // turns back into the number.
    uint32_t rest = static_cast<uint32_t>(number);
    // Six digits are enough for 32 bits, since 62^6 is above 2^32, so the loop cannot overrun the
    // eight places.
    char text[8];
    int32_t length = 0;
    // The test comes last so that 0 still yields one digit, "0", and not an empty key.
    do {
        text[length++] = kDigits[rest % 62];
        rest /= 62;
    } while (rest != 0);
    return GBuffer(text, length);
}

// Reverses EncodeKey. The last character is the highest digit, so the walk runs from the end: "D1"
// gives 1, then 1 * 62 + 13 = 75. An empty text decodes to 0.
int32_t XAReportRecordCursor::DecodeKey(const GBuffer& text) {
    // Any text decodes (other characters count as their code minus 61), but
    // only values of 32 bits are kept: from -2^31 + 1 up to 2^32 - 1, the
    // upper half being the patterns of negative numbers.
    constexpr int64_t kLimit = int64_t(1) << 33;
    int64_t value = 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(text.Data());
    for (int32_t i = text.Length() - 1; i >= 0; --i) {
        const uint8_t c = bytes[i];
        int64_t digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'Z') {
            digit = c - 'A' + 10;
        } else {
            // Lower-case letters land on their digits this way: "a" is 97, giving 36, and "z" is
            // 122, giving 61. Characters below 61 give negative digits, which is why the value is
            // signed and both limits are tested.
            digit = static_cast<int64_t>(c) - 61;
        }
        // The value is within 2^33 either way when a round begins, so this product stays far
        // inside 64 bits.
        value = value * 62 + digit;
        // Past this no later digit brings the value back into range.
        if (value > kLimit || value < -kLimit) return kRefusedKey;
    }
    if (value > int64_t(UINT32_MAX) || value <= int64_t(INT32_MIN)) return kRefusedKey;
    // The step through unsigned maps both forms of a negative number to the same result:
    // 4294967291 and -5 both give -5.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

bool XAReportRecordCursor::Has(const GName& key) const { return fRecord.IsValid() && fRecord.Has(key); }

// True means that the field is present; whether it holds a whole number is what IsInteger answers.
// Callers can preset a default in the output, because an absent field does not touch it.
bool XAReportRecordCursor::GetLong(int32_t field, int32_t& out) const {
    const GName key(EncodeKey(field));
    if (!Has(key)) return false;
    GANumber number;
    fRecord.GetNumber(number, key);
    out = number.GetLong();
    return true;
}

bool XAReportRecordCursor::GetReal(int32_t field, double& out) const {
    const GName key(EncodeKey(field));
    if (!Has(key)) return false;
    GANumber number;
    fRecord.GetNumber(number, key);
    out = number.GetValue();
    return true;
}

bool XAReportRecordCursor::GetBool(int32_t field, bool& out) const {
    const GName key(EncodeKey(field));
    if (!Has(key)) return false;
    GABool value;
    fRecord.GetBool(value, key);
    out = value.GetValue();
    return true;
}

// Reads the same kind of entry as GetBytes, but as text instead of raw bytes.
bool XAReportRecordCursor::GetText(int32_t field, GString& out) const {
    const GName key(EncodeKey(field));
    if (!Has(key)) return false;
    GAString value;
    fRecord.GetString(value, key);
    value.GetText(out);
    return true;
}

// The value is itself a name in the key notation, so a stored name "D1" is returned as 75. A name
// that does not decode still returns true, with kRefusedKey as the code, so callers must compare
// against that.
bool XAReportRecordCursor::GetCode(int32_t field, int32_t& out) const {
    const GName key(EncodeKey(field));
    if (!Has(key)) return false;
    GAName value;
    fRecord.GetName(value, key);
    GBuffer text;
    value.GetString(text);
    out = DecodeKey(text);
    return true;
}

bool XAReportRecordCursor::GetBytes(int32_t field, GBuffer& out) const {
    const GName key(EncodeKey(field));
    if (!Has(key)) return false;
    GAString value;
    fRecord.GetString(value, key);
    value.GetBytes(out);
    return true;
}

bool XAReportRecordCursor::IsBoolean(int32_t field) const {
    const GName key(EncodeKey(field));
    if (!Has(key)) return false;
    // Fetched as a plain object so that its real type can be looked at before a typed reader is
    // chosen.
    GAObject value;
    fRecord.Get(value, key);
    return value.IsValid() && value.GetType() == kGABool;
}

bool XAReportRecordCursor::IsInteger(int32_t field) const {
    const GName key(EncodeKey(field));
    if (!Has(key)) return false;
    GAObject value;
    fRecord.Get(value, key);
    // The type is tested first, so the entry is viewed as a number only when it is one.
    return value.IsValid() && value.GetType() == kGANumber && GANumber(value).IsInteger();
}

// Common first step of the array readers. It checks presence only; tag and length are up to the
// caller.
bool XAReportRecordCursor::GetArrayField(int32_t field, GAArray& out) const {
    const GName key(EncodeKey(field));
    if (!Has(key)) return false;
    fRecord.GetArray(out, key);
    return true;
}

// The tag must be a name: a number 1 in first place does not match the tag "1". An empty array has
// no tag.
bool XAReportRecordCursor::HasTag(const GAArray& array, const char* tag) {
    if (array.GetCount() < 1) return false;
    GAObject first;
    array.Get(first, 0);
    if (!first.IsValid() || first.GetType() != kGAName) return false;
    GBuffer text;
    GAName(first).GetString(text);
    return text == GBuffer(tag);
}

bool XAReportRecordCursor::GetPageRanges(int32_t field, PageRangeSet& out) const {
    // Cleared before anything can fail, so a false result leaves an empty set and never the ranges
    // of an earlier record.
    out.Clear();
    GAArray array;
    if (!GetArrayField(field, array) || !HasTag(array, "0")) return false;
    const int32_t count = array.GetCount();
    // After the tag come pairs of first page and page count: 3, 2, 10, 1 adds 2 pages from 3 and 1
    // page from 10. The bound needs both halves of a pair, so a single number left at the end is
    // ignored.
    for (int32_t i = 1; i + 1 < count; i += 2) {
        GANumber first;
        GANumber pages;
        array.GetNumber(first, i);
        array.GetNumber(pages, i + 1);
        // The set clamps ranges that would run past the integers.
        out.AddCount(first.GetLong(), pages.GetLong());
    }
    return true;
}

namespace {

// The tag, four whole numbers and four rectangle values.
constexpr int32_t kXAReportAreaLength = 9;
// The tag and the 25 entries that GetOPIInfo reads.
constexpr int32_t kXAReportOPILength = 26;

bool XAReportIsNumberAt(const GAArray& array, int32_t index, bool integer) {
    GAObject value;
    array.Get(value, index);
    if (!value.IsValid() || value.GetType() != kGANumber) return false;
    return !integer || GANumber(value).IsInteger();
}

// This and the next readers do not check index or type; their callers test the array's length
// beforehand.
int32_t XAReportLongAt(const GAArray& array, int32_t index) {
    GANumber number;
    array.GetNumber(number, index);
    return number.GetLong();
}

double XAReportRealAt(const GAArray& array, int32_t index) {
    GANumber number;
    array.GetNumber(number, index);
    return number.GetValue();
}

bool XAReportBoolAt(const GAArray& array, int32_t index) {
    GABool value;
    array.GetBool(value, index);
    return value.GetValue();
}

void XAReportBytesAt(const GAArray& array, int32_t index, GBuffer& out) {
    GAString value;
    array.GetString(value, index);
    value.GetBytes(out);
}

// An inner array of exactly `length` numbers; false for another length.
template <class T>
bool XAReportNumbersAt(const GAArray& array, int32_t index, T* out, int32_t length) {
    GAArray inner;
    array.GetArray(inner, index);
    // Tested before the first write, so the target, which must have room for `length` values, is
    // left alone on a mismatch.
    if (inner.GetCount() != length) return false;
    for (int32_t i = 0; i < length; ++i) {
        GANumber number;
        inner.GetNumber(number, i);
        // Integer targets take the number's whole value, others its real value.
        out[i] = static_cast<T>(std::is_integral<T>::value ? number.GetLong() : number.GetValue());
    }
    return true;
}

}  // namespace

// Stricter than GetArea, which checks the length and the tag but not the type of each entry.
bool XAReportRecordCursor::IsArea(int32_t field) const {
    const GName key(EncodeKey(field));
    if (!Has(key)) return false;
    GAObject value;
    fRecord.Get(value, key);
    if (!value.IsValid() || value.GetType() != kGAArray) return false;
    const GAArray array(value);
    if (array.GetCount() != kXAReportAreaLength || !HasTag(array, "1")) return false;
    for (int32_t i = 1; i < kXAReportAreaLength; ++i) {
        // Entries 1 to 4 must be whole numbers; the rectangle in entries 5 to 8 may hold
        // fractions.
        if (!XAReportIsNumberAt(array, i, i <= 4)) return false;
    }
    return true;
}

bool XAReportRecordCursor::GetArea(int32_t field, XAReportArea& out) const {
    GAArray array;
    if (!GetArrayField(field, array)) return false;
    if (array.GetCount() != kXAReportAreaLength || !HasTag(array, "1")) return false;
    XAReportArea area;
    // Entry 0 is the tag, so the whole numbers start at 1 and the rectangle at 5.
    for (int32_t i = 0; i < 4; ++i) area.numbers[i] = XAReportLongAt(array, 1 + i);
    for (int32_t i = 0; i < 4; ++i) area.rect[i] = XAReportRealAt(array, 5 + i);
    out = area;
    return true;
}

// The order of the reads below is the stored layout. Each read moves the index on by one, so
// adding, dropping or moving one shifts every entry after it.
bool XAReportRecordCursor::GetOPIInfo(int32_t field, XAReportOPIInfo& out) const {
    GAArray array;
    if (!GetArrayField(field, array) || !HasTag(array, "3")) return false;
    // A longer array is accepted and its additional entries are ignored; a shorter one is refused
    // before any entry is read.
    if (array.GetCount() < kXAReportOPILength) return false;
    // Filled locally and copied at the end, because an inner array of the wrong length can still
    // end the read halfway; the caller's structure then stays unchanged.
    XAReportOPIInfo info;
    int32_t i = 1;
    info.versions = XAReportLongAt(array, i++);
    // An inner array takes up one entry of the outer one, whatever its own length.
    if (!XAReportNumbersAt(array, i++, info.cropRect13, 4)) return false;
    if (!XAReportNumbersAt(array, i++, info.cropFixed, 4)) return false;
    if (!XAReportNumbersAt(array, i++, info.color, 4)) return false;
    XAReportBytesAt(array, i++, info.colorName);
    info.colorType = XAReportLongAt(array, i++);
    info.tint = XAReportRealAt(array, i++);
    XAReportBytesAt(array, i++, info.comments);
    info.samplesPerPixel = XAReportLongAt(array, i++);
    info.bitsPerSample = XAReportLongAt(array, i++);
    info.overprint13 = XAReportBoolAt(array, i++);
    if (!XAReportNumbersAt(array, i++, info.position, 8)) return false;
    if (!XAReportNumbersAt(array, i++, info.resolution, 2)) return false;
    if (!XAReportNumbersAt(array, i++, info.size, 2)) return false;
    info.transparency = XAReportLongAt(array, i++);
    XAReportBytesAt(array, i++, info.file13);
    if (!XAReportNumbersAt(array, i++, info.size20, 2)) return false;
    if (!XAReportNumbersAt(array, i++, info.cropRect20, 4)) return false;
    if (!XAReportNumbersAt(array, i++, info.includedImageDimensions, 2)) return false;
    info.includedImageQuality = XAReportLongAt(array, i++);
    info.inks = XAReportLongAt(array, i++);
    XAReportBytesAt(array, i++, info.mainImage);
    info.overprint20 = XAReportBoolAt(array, i++);
    XAReportBytesAt(array, i++, info.file20);
    info.automaticPictureReplacement = XAReportBoolAt(array, i++);
    out = info;
    return true;
}

// The three list readers append and do not clear, so a table that is used again must be emptied by
// the caller. These arrays have no tag: entry 0 is already a value.
bool XAReportRecordCursor::GetLongList(int32_t field, GTable<int32_t>& out) const {
    GAArray array;
    if (!GetArrayField(field, array)) return false;
    const int32_t count = array.GetCount();
    for (int32_t i = 0; i < count; ++i) out.Append(XAReportLongAt(array, i));
    return true;
}

bool XAReportRecordCursor::GetRealList(int32_t field, GTable<double>& out) const {
    GAArray array;
    if (!GetArrayField(field, array)) return false;
    const int32_t count = array.GetCount();
    for (int32_t i = 0; i < count; ++i) out.Append(XAReportRealAt(array, i));
    return true;
}

// An empty array returns true and adds nothing, which callers can tell apart from an absent field.
bool XAReportRecordCursor::GetBytesList(int32_t field, GTable<GBuffer>& out) const {
    GAArray array;
    if (!GetArrayField(field, array)) return false;
    const int32_t count = array.GetCount();
    for (int32_t i = 0; i < count; ++i) {
        GBuffer bytes;
        XAReportBytesAt(array, i, bytes);
        out.Append(bytes);
    }
    return true;
}
