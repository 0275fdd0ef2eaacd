/*
 * Moves plain C++ values in and out of PDF arrays, dictionaries and streams. The entry readers
 * first reset their output and return false when the entry is not of the wanted type. The entry
 * writers compare with the old value first and return whether they stored a new one. New values
 * are created as direct objects in the container's document. The remaining functions decode text,
 * compare, clone and remap objects, create streams and compute the byte size of an image.
 */
#include "GAValueUtilities.h"

#include <limits>

#include "GAArray.h"
#include "GABool.h"
#include "GADeepEquivalenceStrategy.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAFilter.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GAString.h"
#include "GATextDecoding.h"
#include "GBuffer.h"
#include "GInStream.h"
#include "GName.h"
#include "GPlatformEncoding.h"
#include "GString.h"
#include "GTable.h"
#include "GUTF8Encoding.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

GANumber MakeNumber(const GAObject& container, double value) {
    return GANumber(container.GetDoc(), value, kGADirect);
}

// Reads the number as it stands; unlike GetArrayNumber it does not turn the reserved values into
// infinities.
double NumberAt(const GAArray& array, int32_t index) {
    GANumber number;
    array.GetNumber(number, index);
    return number.GetValue();
}

// The entry's value when it is of `type`, else an empty handle.
GAObject EntryOfType(const GADict& dict, const GName& key, int32_t type) {
    GAObject value;
    dict.Get(value, key);
    if (value.GetType() != type) value.Reset();
    return value;
}

}  // namespace

void PutArrayNumber(double value, int32_t index, const GAArray& array) {
    // Infinities are replaced by two reserved finite numbers, which GetArrayNumber turns back.
    if (value == -kInfinity)
        value = kGANegativeInfinityNumber;
    else if (value == kInfinity)
        value = kGAPositiveInfinityNumber;
    array.Put(index, MakeNumber(array, value));
}

double GetArrayNumber(const GAArray& array, int32_t index) {
    GANumber number;
    array.GetNumber(number, index);
    const double value = number.GetValue();
    // Only an integer can stand for infinity; a real number of the same value is returned as it
    // is.
    if (number.IsInteger()) {
        if (value == kGANegativeInfinityNumber) return -kInfinity;
        if (value == kGAPositiveInfinityNumber) return kInfinity;
    }
    return value;
}

void PutRect(double x1, double y1, double x2, double y2, const GAArray& array) {
    // Extra elements go from the end, so the remaining indices do not shift: with six elements, 5
    // and then 4 are removed. The first four slots are then overwritten in place.
    for (int32_t count = array.GetCount(); count > 4; --count) array.RemoveAt(count - 1);
    PutArrayNumber(x1, 0, array);
    PutArrayNumber(y1, 1, array);
    PutArrayNumber(x2, 2, array);
    PutArrayNumber(y2, 3, array);
}

void GetRect(const GAArray& array, double& x1, double& y1, double& x2, double& y2) {
    // The corners come back in stored order without sorting, so x1 may be greater than x2.
    x1 = GetArrayNumber(array, 0);
    y1 = GetArrayNumber(array, 1);
    x2 = GetArrayNumber(array, 2);
    y2 = GetArrayNumber(array, 3);
}

void PutMatrix(double a, double b, double c, double d, double e, double f, const GAArray& array) {
    // Clearing first leaves exactly six elements whatever the array held. The values go in without
    // the replacement of infinities that PutArrayNumber does.
    array.Clear();
    for (const double value : {a, b, c, d, e, f}) array.Append(MakeNumber(array, value));
}

void GetMatrix(const GAArray& array, double& a, double& b, double& c, double& d, double& e, double& f) {
    a = NumberAt(array, 0);
    b = NumberAt(array, 1);
    c = NumberAt(array, 2);
    d = NumberAt(array, 3);
    e = NumberAt(array, 4);
    f = NumberAt(array, 5);
}

bool GetBoolEntry(const GADict& dict, const GName& key, bool& out) {
    // The output is false both for a stored false and for no usable entry; the return value tells
    // them apart.
    out = false;
    const GAObject value = EntryOfType(dict, key, kGABool);
    if (!value.IsValid()) return false;
    out = GABool(value).GetValue();
    return true;
}

bool PutBoolEntry(const GADict& dict, const GName& key, bool value) {
    const GAObject old = EntryOfType(dict, key, kGABool);
    // An equal value leaves the dictionary untouched. An entry of another type counts as no old
    // value and is replaced.
    if (old.IsValid() && GABool(old).GetValue() == value) return false;
    dict.Put(key, GABool(dict.GetDoc(), value, kGADirect));
    return true;
}

bool GetTextEntry(const GADict& dict, const GName& key, GString& out) {
    out.Clear();
    const GAObject value = EntryOfType(dict, key, kGAString);
    if (!value.IsValid()) return false;
    GAString(value).GetText(out);
    return true;
}

bool PutTextEntry(const GADict& dict, const GName& key, const GString& text) {
    const GAObject old = EntryOfType(dict, key, kGAString);
    if (old.IsValid()) {
        GString oldText;
        GAString(old).GetText(oldText);
        // The decoded texts are compared, so an entry that holds the same text in another encoding
        // keeps its bytes.
        if (oldText == text) return false;
    }
    dict.Put(key, GAString(dict.GetDoc(), text, kGADirect));
    return true;
}

bool GetBytesEntry(const GADict& dict, const GName& key, GBuffer& out) {
    out.Clear();
    const GAObject value = EntryOfType(dict, key, kGAString);
    if (!value.IsValid()) return false;
    GAString(value).GetBytes(out);
    return true;
}

bool PutBytesEntry(const GADict& dict, const GName& key, const GBuffer& bytes) {
    const GAObject old = EntryOfType(dict, key, kGAString);
    if (old.IsValid()) {
        GBuffer oldBytes;
        GAString(old).GetBytes(oldBytes);
        // Only the bytes count here: a string with equal bytes stays as it is, in hexadecimal form
        // or not.
        if (oldBytes == bytes) return false;
    }
    dict.Put(key, GAString(dict.GetDoc(), bytes, kGADirect));
    return true;
}

bool GetStreamBytesEntry(const GADict& dict, const GName& key, GBuffer& out) {
    out.Clear();
    const GAObject value = EntryOfType(dict, key, kGAStream);
    if (!value.IsValid()) return false;
    GAStream(value).GetData(out);
    return true;
}

bool GetStreamReaderEntry(const GADict& dict, const GName& key, std::unique_ptr<GInStream>& out) {
    out.reset();
    const GAObject value = EntryOfType(dict, key, kGAStream);
    if (!value.IsValid()) return false;
    // The new reader belongs to the caller through the pointer and delivers decoded data.
    out.reset(GAStream(value).GetInStream(true));
    return true;
}

void DecodePDFTextString(const GBuffer& bytes, GString& out) {
    GTable<GEncoding*> utf8;
    if (GUTF8Encoding* encoding = GUTF8Encoding::Instance()) {
        utf8.Append(encoding);
        // The table is filled before this call because an empty one would select the default
        // candidates. A UTF-16 byte-order mark still takes precedence over UTF-8.
        if (DecodeTextBytes(bytes, out, utf8)) return;
    }
    out.Assign(bytes, GPlatformEncoding::Default());
}

bool IsDeepEqual(const GAObject& object, const GAObject& other) {
    GADeepEquivalenceStrategy strategy;
    // The implementation is used without a check, so the first object must not be an empty handle.
    return object.GetObjectImp()->IsEquivalent(other, strategy);
}

int64_t ImageDataSize(const GSizeBase<int32_t>& size, int32_t components, int32_t bitsPerComponent) {
    // 128 bits hold every product of these 32-bit factors.
    const __int128 bits = static_cast<__int128>(size.width) * components * bitsPerComponent + 7;
    // The 7 added above rounds a row up to whole bytes: 10 pixels of one 1-bit component give 17 /
    // 8 = 2 bytes, and four such rows 8.
    __int128 rowBytes = bits / 8;
    // Division truncates toward zero, so a width of -2 with 8 bits gives -9 / 8 = -1, corrected to
    // -2.
    if (bits % 8 != 0 && bits < 0) --rowBytes;  // rounded down, also below zero
    const __int128 total = rowBytes * size.height;
    // The result lies between 1 and the largest 64-bit value: an empty or negative size gives 1,
    // and a larger product is capped.
    if (total <= 0) return 1;
    if (total > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(total);
}

void CopyDictContents(const GADict& source, const GADict& target, GACloneStrategy& strategy) {
    // Copying a dictionary onto itself must stop here, as clearing the target would also empty the
    // source.
    if (source.IsSameObject(target)) return;
    const GADoc doc = target.GetDoc();
    // Every clone is made before the target changes, so a source that the
    // target reaches is copied as it was.
    GTable<GName> keys;
    GTable<GAObject> clones;
    {
        GADictIterator it(source);
        GName key("");
        GAObject value;
        while (it.Next(key, value)) {
            // The clone takes the place of the original in the handle and is made for the target's
            // document, which may differ from the source's.
            value.Clone(strategy, doc);
            keys.Append(key);
            clones.Append(value);
        }
    }
    // A failure while cloning leaves the target as it was, since it is first changed here.
    target.Clear();
    for (int32_t i = 0; i < keys.Count(); ++i) target.Put(keys[i], clones[i]);
}

GAObject MapObject(const GAObject& object, GAObjectMap& map) {
    // Replacement works on a handle of its own, so the caller's handle keeps its object. With an
    // empty map the result refers to the same object.
    GAObject result(object);
    if (map.Count() > 0) GAReplaceObjects(result, map);
    return result;
}

GAStream MakeStreamFromBytes(const GBuffer& bytes, const GADoc& doc) {
    // The stream starts with a fresh, empty dictionary and no filters.
    const GADict dict(doc, kGADirect);
    const GTable<GAFilter> noFilters;
    return GAStream(doc, dict, bytes, noFilters, kGADirect);
}

GAStream MakeStreamFromInput(GInStream& input, const GADoc& doc) {
    const GADict dict(doc, kGADirect);
    const GTable<GAFilter> noFilters;
    return GAStream(doc, dict, input, noFilters, kGADirect);
}
