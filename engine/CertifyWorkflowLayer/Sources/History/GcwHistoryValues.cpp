/*
 * Reads typed values out of dictionaries and arrays that may hold anything, and writes dates,
 * numbers and nested dictionaries back. A typed read goes first through Get, which turns an empty
 * handle, an index out of range or a GException into the null object, and then through GcwTyped,
 * which lets only the wanted type pass. Results are emptied before or by that test, so a failed
 * read leaves nothing from an earlier call. Dates travel as names, and the no-date value stands
 * for an absent one.
 */
#include "GcwHistoryValues.h"

#include "GABool.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GASCIIEncoding.h"
#include "GAString.h"
#include "GException.h"
#include "GName.h"

namespace {

// The object when it has the type, else an empty handle of the wanted kind.
template <class Handle>
bool GcwTyped(const GAObject& value, int32_t type, Handle& out) {
    if (value.IsValid() && value.GetType() == type) {
        out = Handle(value);
        return true;
    }
    // Callers may reuse one handle across reads, so a failed read must not leave the object of the
    // read before it.
    out = Handle();
    return false;
}

bool GcwNumberOf(const GAObject& value, double& out) {
    GANumber number;
    out = 0;
    if (!GcwTyped(value, kGANumber, number)) return false;
    out = number.GetValue();
    return true;
}

bool GcwIntegerOf(const GAObject& value, int32_t& out) {
    GANumber number;
    out = 0;
    if (!GcwTyped(value, kGANumber, number)) return false;
    out = number.GetLong();
    return true;
}

bool GcwNameOf(const GAObject& value, GBuffer& out) {
    GAName name;
    out = GBuffer();
    if (!GcwTyped(value, kGAName, name)) return false;
    name.GetString(out);
    return true;
}

bool GcwTextOf(const GAObject& value, GString& out) {
    GAString string;
    out.Clear();
    if (!GcwTyped(value, kGAString, string)) return false;
    string.GetText(out);
    return true;
}

}  // namespace

namespace GcwHistoryValues {

GAObject Get(const GADict& dict, const char* key) {
    GAObject value;
    // An empty handle answers like a missing key, so the result of a failed GetDict can go
    // straight into the next read without a test in between.
    if (!dict.IsValid()) return value;
    try {
        dict.Get(value, GName(key));
    } catch (const GException&) {
        // A reference that cannot be resolved holds nothing.
        value = GAObject();
    }
    return value;
}

GAObject Get(const GAArray& array, int32_t index) {
    GAObject value;
    if (!array.IsValid()) return value;
    try {
        if (index >= 0 && index < array.GetCount()) array.Get(value, index);
    } catch (const GException&) {
        value = GAObject();
    }
    return value;
}

bool GetDict(const GADict& dict, const char* key, GADict& out) { return GcwTyped(Get(dict, key), kGADict, out); }
bool GetDict(const GAArray& array, int32_t index, GADict& out) { return GcwTyped(Get(array, index), kGADict, out); }
bool GetArray(const GADict& dict, const char* key, GAArray& out) { return GcwTyped(Get(dict, key), kGAArray, out); }
bool GetArray(const GAArray& array, int32_t index, GAArray& out) {
    return GcwTyped(Get(array, index), kGAArray, out);
}
bool GetStream(const GADict& dict, const char* key, GAStream& out) {
    return GcwTyped(Get(dict, key), kGAStream, out);
}
bool GetStream(const GAArray& array, int32_t index, GAStream& out) {
    return GcwTyped(Get(array, index), kGAStream, out);
}
bool GetNumber(const GADict& dict, const char* key, double& out) { return GcwNumberOf(Get(dict, key), out); }
bool GetNumber(const GAArray& array, int32_t index, double& out) { return GcwNumberOf(Get(array, index), out); }
bool GetInteger(const GADict& dict, const char* key, int32_t& out) { return GcwIntegerOf(Get(dict, key), out); }
bool GetInteger(const GAArray& array, int32_t index, int32_t& out) { return GcwIntegerOf(Get(array, index), out); }

// `out` is false for a stored false and for an absent value alike; only the return value tells
// them apart.
bool GetBool(const GADict& dict, const char* key, bool& out) {
    GABool value;
    out = false;
    if (!GcwTyped(Get(dict, key), kGABool, value)) return false;
    out = value.GetValue();
    return true;
}

bool GetName(const GADict& dict, const char* key, GBuffer& out) { return GcwNameOf(Get(dict, key), out); }
bool GetName(const GAArray& array, int32_t index, GBuffer& out) { return GcwNameOf(Get(array, index), out); }

bool GetNameText(const GADict& dict, const char* key, GString& out) {
    GBuffer bytes;
    out.Clear();
    if (!GetName(dict, key, bytes)) return false;
    out = GString(bytes, GASCIIEncoding::Instance());
    return true;
}

bool GetText(const GADict& dict, const char* key, GString& out) { return GcwTextOf(Get(dict, key), out); }
bool GetText(const GAArray& array, int32_t index, GString& out) { return GcwTextOf(Get(array, index), out); }

bool GetBytes(const GADict& dict, const char* key, GBuffer& out) {
    GAString string;
    out = GBuffer();
    if (!GcwTyped(Get(dict, key), kGAString, string)) return false;
    string.GetBytes(out);
    return true;
}

bool GetDate(const GADict& dict, const char* key, GDate& out) {
    out = NoDate();
    GBuffer text;
    if (!GetName(dict, key, text)) return false;
    GDate date;
    // Parsing goes into a local date, so a failed parse cannot leave half a date in `out`. A
    // stored no-date may parse but is refused here, so true means a date other than the no-date.
    if (date.ParsePDFDate(text) == 0 || IsNoDate(date)) return false;
    out = date;
    return true;
}

GDate NoDate() { return GDate(1, 1, 1900, 0, 0, 0, true); }

bool IsNoDate(const GDate& date) { return date == NoDate(); }

void PutDate(const GADoc& doc, const GADict& dict, const char* key, const GDate& date) {
    GBuffer text;
    date.ToPDFString(text);
    // Written as a name because GetDate reads through GetName and would count a string as absent.
    // A no-date is written like other dates and reads back as false.
    dict.Put(GName(key), GAName(doc, text, kGADirect));
}

void PutNumber(const GADoc& doc, const GADict& dict, const char* key, double value) {
    dict.Put(GName(key), GANumber(doc, value, kGADirect));
}

GADict GetOrCreateDict(const GADoc& doc, const GADict& holder, const char* key) {
    GADict dict;
    if (GetDict(holder, key, dict)) return dict;
    // A value of another type under the key is replaced here. The holder must be a valid handle:
    // the read above tolerates an empty one, but Put is still called on it.
    dict = GADict(doc, kGAIndirect);
    holder.Put(GName(key), dict);
    return dict;
}

}  // namespace GcwHistoryValues
