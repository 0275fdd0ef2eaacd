#pragma once
// How the report sections of the inform steps read one entry: the entry's
// dictionary holds each value under the key it was logged with, in the form
// the value persists itself in; "Page" is the 0-based page of the entry's
// object and "ObjectInfo" its box. Entries come from files: a value of
// another kind reads as absent.
#include <cstdint>

#include "GAutoPtr.h"
#include "GRectBase.h"

class GBuffer;
class GString;
class GrValue;
class XAReportRecordCursor;

namespace GOVInformEntry {

// The value under the key, or none.
GAutoPtr<GrValue> Read(const XAReportRecordCursor& entry, const char* key);
bool GetStringID(const XAReportRecordCursor& entry, const char* key, int32_t& out);
bool GetNumber(const XAReportRecordCursor& entry, const char* key, double& out);
bool GetBool(const XAReportRecordCursor& entry, const char* key, bool& out);
bool GetSize(const XAReportRecordCursor& entry, const char* key, double& width, double& height);
bool GetText(const XAReportRecordCursor& entry, const char* key, GString& out);
bool GetBytes(const XAReportRecordCursor& entry, const char* key, GBuffer& out);
// The entry's page counted from 1 (0 without one) and its box (zero without one).
int32_t GetPage(const XAReportRecordCursor& entry, GRectBase<double>& box);

}  // namespace GOVInformEntry
