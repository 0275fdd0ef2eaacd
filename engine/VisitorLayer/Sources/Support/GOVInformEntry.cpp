/*
 * Typed reads of single values from a report entry's dictionary. Each typed getter fetches the
 * value through Read, tests its kind with As, and copies the content out only when the kind
 * matches, answering whether it did. GetPage joins two such reads, a box and a page number, into
 * one result.
 */
#include "GOVInformEntry.h"

#include "GADict.h"
#include "GBuffer.h"
#include "GString.h"
#include "GrFactory.h"
#include "GrValue.h"
#include "GrValueBool.h"
#include "GrValueBuffer.h"
#include "GrValueNumber.h"
#include "GrValueObjectInfo.h"
#include "GrValueSize.h"
#include "GrValueString.h"
#include "GrValueStringID.h"
#include "XAReportRecordCursor.h"

namespace GOVInformEntry {

namespace {

template <class Value>
const Value* As(const GAutoPtr<GrValue>& value) {
    // dynamic_cast gives null for a null pointer as well as for an object of another kind, so the
    // getters need one test for both.
    return dynamic_cast<const Value*>(value.Get());
}

}  // namespace

GAutoPtr<GrValue> Read(const XAReportRecordCursor& entry, const char* key) {
    const GADict& dict = entry.GetRecord();
    if (!dict.IsValid()) return GAutoPtr<GrValue>();
    return GrReadOptionalValue(dict, key);
}

bool GetStringID(const XAReportRecordCursor& entry, const char* key, int32_t& out) {
    const GAutoPtr<GrValue> value = Read(entry, key);
    // The cast pointer is borrowed from `value`, so the content is copied out while `value` is in
    // scope. On a mismatch `out` keeps what the caller had in it.
    if (const GrValueStringID* id = As<GrValueStringID>(value)) {
        out = id->GetID();
        return true;
    }
    return false;
}

bool GetNumber(const XAReportRecordCursor& entry, const char* key, double& out) {
    const GAutoPtr<GrValue> value = Read(entry, key);
    if (const GrValueNumber* number = As<GrValueNumber>(value)) {
        out = number->GetValue();
        return true;
    }
    return false;
}

bool GetBool(const XAReportRecordCursor& entry, const char* key, bool& out) {
    const GAutoPtr<GrValue> value = Read(entry, key);
    if (const GrValueBool* flag = As<GrValueBool>(value)) {
        out = flag->GetValue();
        return true;
    }
    return false;
}

bool GetSize(const XAReportRecordCursor& entry, const char* key, double& width, double& height) {
    const GAutoPtr<GrValue> value = Read(entry, key);
    if (const GrValueSize* size = As<GrValueSize>(value)) {
        width = size->GetWidth();
        height = size->GetHeight();
        return true;
    }
    return false;
}

bool GetText(const XAReportRecordCursor& entry, const char* key, GString& out) {
    const GAutoPtr<GrValue> value = Read(entry, key);
    if (const GrValueString* text = As<GrValueString>(value)) {
        out = text->GetText();
        // An empty text is still copied to `out` but answered with false, so here false does not
        // mean that `out` is unchanged.
        return !out.IsEmpty();
    }
    return false;
}

bool GetBytes(const XAReportRecordCursor& entry, const char* key, GBuffer& out) {
    const GAutoPtr<GrValue> value = Read(entry, key);
    if (const GrValueBuffer* bytes = As<GrValueBuffer>(value)) {
        out = bytes->GetBytes();
        return true;
    }
    return false;
}

int32_t GetPage(const XAReportRecordCursor& entry, GRectBase<double>& box) {
    // Cleared first, so that a box from an earlier entry cannot survive an entry without
    // ObjectInfo.
    box = GRectBase<double>();
    const GAutoPtr<GrValue> info = Read(entry, "ObjectInfo");
    if (const GrValueObjectInfo* object = As<GrValueObjectInfo>(info)) box = object->GetBox();
    double page = -1;
    // The test is written as !(page >= 0) so that NaN is refused too, and the upper limit keeps
    // the cast and the + 1 inside int32_t. A stored 0 gives 1, 2.7 gives 3, and -1 gives 0. The
    // box stays filled even when the page is refused.
    if (!GetNumber(entry, "Page", page) || !(page >= 0) || page > 1e9) return 0;
    return static_cast<int32_t>(page) + 1;
}

}  // namespace GOVInformEntry
