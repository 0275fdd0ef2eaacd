#pragma once
// Typed reading of the certified history's values. The history is read from
// files anyone may have written, so a value that is missing, or of another
// type than the one asked for, counts as absent: the accessor answers false
// and empties its result, and never raises. An empty dictionary or array
// handle holds nothing. Every reader of the history reads through these.
#include <cstdint>

#include "GAArray.h"
#include "GADict.h"
#include "GAObject.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GDate.h"
#include "GString.h"

class GADoc;

namespace GcwHistoryValues {

// The value under the key (references resolved), or the null object.
GAObject Get(const GADict& dict, const char* key);
// The element at the index, or the null object (also out of range).
GAObject Get(const GAArray& array, int32_t index);

bool GetDict(const GADict& dict, const char* key, GADict& out);
bool GetDict(const GAArray& array, int32_t index, GADict& out);
bool GetArray(const GADict& dict, const char* key, GAArray& out);
bool GetArray(const GAArray& array, int32_t index, GAArray& out);
bool GetStream(const GADict& dict, const char* key, GAStream& out);
bool GetStream(const GAArray& array, int32_t index, GAStream& out);
bool GetNumber(const GADict& dict, const char* key, double& out);
bool GetNumber(const GAArray& array, int32_t index, double& out);
// A number truncated toward zero to 32 bits.
bool GetInteger(const GADict& dict, const char* key, int32_t& out);
bool GetInteger(const GAArray& array, int32_t index, int32_t& out);
bool GetBool(const GADict& dict, const char* key, bool& out);
// A name's bytes.
bool GetName(const GADict& dict, const char* key, GBuffer& out);
bool GetName(const GAArray& array, int32_t index, GBuffer& out);
// A name's bytes as ASCII text.
bool GetNameText(const GADict& dict, const char* key, GString& out);
// A string's text (PDFDocEncoding or UTF-16 with its byte-order mark).
bool GetText(const GADict& dict, const char* key, GString& out);
bool GetText(const GAArray& array, int32_t index, GString& out);
// A string's bytes as stored.
bool GetBytes(const GADict& dict, const char* key, GBuffer& out);
// A name holding a PDF date. A name that is no PDF date, and a stored
// no-date, give false too; `out` is then the no-date.
bool GetDate(const GADict& dict, const char* key, GDate& out);

// The workflow's "no date": 1 January 1900, 00:00:00 UTC.
GDate NoDate();
bool IsNoDate(const GDate& date);

// Writes the date as a name of its PDF date form.
void PutDate(const GADoc& doc, const GADict& dict, const char* key, const GDate& date);
// Writes the real number.
void PutNumber(const GADoc& doc, const GADict& dict, const char* key, double value);
// The dictionary under the key; a new indirect one is put there when the
// key holds none or a value of another type.
GADict GetOrCreateDict(const GADoc& doc, const GADict& holder, const char* key);

}  // namespace GcwHistoryValues
