/*
 * Reads typed fields of one dictionary record. Each getter turns the field number into a key text
 * with EncodeKey, asks Has, and only then fetches the value. SetRecord has to supply a valid
 * dictionary first; until then the getters answer false.
 */
#include "XAReportRecordCursor.h"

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

GBuffer XAReportRecordCursor::EncodeKey(int32_t number) {
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // A negative number is written as its 32-bit pattern, which DecodeKey
    // turns back into the number.
    uint32_t rest = static_cast<uint32_t>(number);
    // Six digits hold 32 bits, since 62^6 exceeds 2^32, so the text always fits.
    char text[8];
    int32_t length = 0;
    // The test comes last so that 0 still yields one digit, "0". For 125 the digits are 1 and then
    // 2, giving "12".
    do {
        text[length++] = kDigits[rest % 62];
        rest /= 62;
    } while (rest != 0);
    return GBuffer(text, length);
}

int32_t XAReportRecordCursor::DecodeKey(const GBuffer& text) {
    // Any text decodes (other characters count as their code minus 61), but
    // only values of 32 bits are kept: from -2^31 + 1 up to 2^32 - 1, the
    // upper half being the patterns of negative numbers.
    constexpr int64_t kLimit = int64_t(1) << 33;
    int64_t value = 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(text.Data());
    // Starts at the last byte, the most significant digit: "12" gives 2, then 2 * 62 + 1 = 125.
    for (int32_t i = text.Length() - 1; i >= 0; --i) {
        const uint8_t c = bytes[i];
        int64_t digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'Z') {
            digit = c - 'A' + 10;
        } else {
            // The offset puts 'a' (97) at 36 and 'z' (122) at 61, their places in kDigits.
            digit = static_cast<int64_t>(c) - 61;
        }
        // The bound tested after each step also keeps this product far from 64-bit overflow,
        // however long the text is.
        value = value * 62 + digit;
        // Past this no later digit brings the value back into range.
        if (value > kLimit || value < -kLimit) return kRefusedKey;
    }
    // The pattern 4294967295 passes and casts back to -1. INT32_MIN is shut out because it doubles
    // as kRefusedKey.
    if (value > int64_t(UINT32_MAX) || value <= int64_t(INT32_MIN)) return kRefusedKey;
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

bool XAReportRecordCursor::Has(const GName& key) const { return fRecord.IsValid() && fRecord.Has(key); }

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

bool XAReportRecordCursor::GetText(int32_t field, GString& out) const {
    const GName key(EncodeKey(field));
    if (!Has(key)) return false;
    GAString value;
    fRecord.GetString(value, key);
    value.GetText(out);
    return true;
}

bool XAReportRecordCursor::GetCode(int32_t field, int32_t& out) const {
    const GName key(EncodeKey(field));
    if (!Has(key)) return false;
    GAName value;
    fRecord.GetName(value, key);
    GBuffer text;
    value.GetString(text);
    // A refused text still answers true, so callers must compare the output with kRefusedKey.
    out = DecodeKey(text);
    return true;
}
