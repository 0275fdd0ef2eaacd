#include "GODBWalkerRoutines.h"

#include "XARecordCursor.h"

namespace {
constexpr int32_t kGODBWalkKindField = 7;
constexpr int32_t kGODBWalkFailureKind = 14;
constexpr int32_t kGODBWalkWarningKind = 13;
constexpr int32_t kGODBWalkLesserKind = 15;
}  // namespace

bool IsRecordFormatReadable(XARecordCursor& cursor, int32_t recordType, int32_t newestFormat) {
    bool readable = true;
    const int32_t count = cursor.GetAllCount(recordType);
    // Every record is looked at, also after an unreadable one: each
    // selection tells the current interpreter, as a full walk would.
    for (int32_t i = 0; i < count; ++i) {
        cursor.SelectAll(recordType, i);
        if (cursor.GetRecordVersion(newestFormat) <= 0) readable = false;
    }
    return readable;
}

int32_t WorstRecordKind(XARecordCursor& cursor, int32_t recordType) {
    int32_t worst = 0;
    const int32_t count = cursor.GetAllCount(recordType);
    for (int32_t i = 0; i < count; ++i) {
        cursor.SelectAll(recordType, i);
        int32_t kind = 0;
        if (!cursor.GetLong(kGODBWalkKindField, kind)) continue;
        if (kind == kGODBWalkFailureKind) {
            worst = 4;
            break;
        }
        if (kind == kGODBWalkWarningKind) {
            worst = 3;
        } else if (kind == kGODBWalkLesserKind && worst == 0) {
            worst = 1;
        }
    }
    cursor.Select(recordType, 0);
    return worst;
}
