#pragma once
// What the document checks and fixes share: reading their named parameters
// back and their stored settings, and the way every fix and check of a
// document is registered.
#include <cstdint>

#include "GADict.h"
#include "GBuffer.h"
#include "GOVisitorBase.h"
#include "GOValueDict.h"
#include "GRectBase.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GValue.h"

class GAArray;
class GAObject;
class GName;
class GOColorSpaceResource;
class GOColorSpec;
class XAReportRecordCursor;

namespace GOVDocumentSupport {

// The value under `key` (the element at `index`) as the document checks
// read the file's structures: one whose object the file does not hold in
// readable form (1000110) reads as absent, the shared null, so that one
// damaged object leaves the checks going on with the others (the
// document's repair on open reports the damage). False for such a value.
bool ReadEntry(const GADict& dict, const GName& key, GAObject& out);
bool ReadElement(const GAArray& array, int32_t index, GAObject& out);

// Copies the named parameter into the field when it holds a value of the
// field's type; otherwise the field keeps its value.
template <class T>
void ReadParameter(GOVisitorBase& visitor, const char* name, T& field) {
    const GValue* value = visitor.FindParameter(GBuffer(name));
    if (value && value->GetType() == GValueTypeOf<T>::kType) value->GetValue(field);
}

// A stored setting; a key that is absent or holds another type reads as the
// type's empty value. Answers whether the key was found.
inline bool LoadLong(const GOValueDict& stored, int32_t key, int32_t& out) {
    out = 0;
    if (stored.GetLong(key, out)) return true;
    out = 0;
    return false;
}
inline bool LoadBool(const GOValueDict& stored, int32_t key, bool& out) {
    out = false;
    if (stored.GetBool(key, out)) return true;
    out = false;
    return false;
}
// The value under the key when it is there with the right type; the
// output is left as it was otherwise.
inline bool TakeLong(const GOValueDict& stored, int32_t key, int32_t& out) {
    int32_t value = out;
    if (!stored.GetLong(key, value)) return false;
    out = value;
    return true;
}
inline bool TakeBool(const GOValueDict& stored, int32_t key, bool& out) {
    bool value = out;
    if (!stored.GetBool(key, value)) return false;
    out = value;
    return true;
}
inline bool TakeDouble(const GOValueDict& stored, int32_t key, double& out) {
    double value = out;
    if (!stored.GetDouble(key, value)) return false;
    out = value;
    return true;
}
inline bool TakeString(const GOValueDict& stored, int32_t key, GString& out) {
    GString value;
    if (!stored.GetString(key, value)) return false;
    out = value;
    return true;
}
inline bool LoadString(const GOValueDict& stored, int32_t key, GString& out) {
    out = GString();
    if (stored.GetString(key, out)) return true;
    out = GString();
    return false;
}

// Replaces the stored settings versions by the one version.
inline void StoreVersion(GOValueDict& stored, int32_t version) {
    GTable<int32_t> versions;
    versions.Append(version);
    stored.PutLongTable(GOVisitorBase::kKeyVersions, versions);
}

// Fields of the records that the document actions read back for their
// report lines: the level (13 for a warning, 14 for a failure), the count,
// and the values that the action recorded, in the order it names them.
enum RecordField : int32_t { kFieldLevel = 7, kFieldCount = 8, kFieldValue1 = 9, kFieldValue2 = 10, kFieldValue3 = 11 };
// The value fields of the records that earlier versions stored (the older
// report database read back from checked files); field 9 of those records
// is the object's area.
enum OldRecordField : int32_t { kFieldOldValue1 = 16, kFieldOldValue2 = 17, kFieldOldValue3 = 18 };
constexpr int32_t kWordFixed = 301000;
constexpr int32_t kWordWarning = 301001;
constexpr int32_t kWordError = 301002;

// The hit count of a record (1 without one) and the page (1-based, 0 for
// none) and box of its object, from the area in field 9, else field 11.
struct RecordObject {
    int32_t count = 1;
    int32_t page = 0;
    GRectBase<double> box;
};
RecordObject ReadRecordObject(const XAReportRecordCursor& record);

// "Fixed" for a fix's record, "Error" for a failure's.
int32_t FixWord(const XAReportRecordCursor& record);
// "Warning" for a check's record of warning level, "Error" otherwise.
int32_t CheckWord(const XAReportRecordCursor& record);
// Writes the line through the current report interpreter, when there is one.
void WriteLine(int32_t word, const GString& text);
// Writes a check's line for one object: the severity word, the text, the
// page and the object's place. Answers whether the line was a warning.
bool WriteCheckObjectLine(const XAReportRecordCursor& record, int32_t textId);
bool WriteCheckObjectLine(const XAReportRecordCursor& record, const GString& text);
// The text of the id with "%1".."%3" replaced by the given texts.
GString FormatText(int32_t id, const GString& first = GString(), const GString& second = GString(),
                   const GString& third = GString());

// Whether the dictionary's value under the key is the name given.
bool NameEntryIs(const GADict& dict, const char* key, const char* name);

// A copy of a stream's dictionary, for a new stream in the same document:
// the same entries (objects they refer to stay shared) less the length and
// the filter entries, which belong to the data.
GADict StreamDictCopy(const GADict& dict);

// The space as a resource of the document: itself when it is there already,
// else a copy of its objects made in the document; none for none.
GSharedObject<GOColorSpaceResource> CopySpaceInto(GOColorSpaceResource* space, const GADoc& document);
// The colour with its space made a resource of the document (CopySpaceInto)
// and its value copied; a colour without space is returned as it is, and
// one whose space cannot be copied gives no colour.
GOColorSpec CopyColorInto(const GOColorSpec& color, const GADoc& document);

// The document that what a fix makes goes into: the current one, else the
// space's own.
GADoc RunDocumentFor(GOColorSpaceResource* space);
// A new copy of the space and of everything it refers to, in
// RunDocumentFor(space); none when no space comes of it.
GSharedObject<GOColorSpaceResource> FreshSpaceCopy(GOColorSpaceResource* space);

}  // namespace GOVDocumentSupport
