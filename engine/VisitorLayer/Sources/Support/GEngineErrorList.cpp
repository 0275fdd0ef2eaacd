/*
 * Appends errors to one shared list and hands back the newest, leaving older entries in place
 * until Clear.
 */
#include "GEngineErrorList.h"

GEngineErrorList& GEngineErrorList::Instance() {
    // Never deleted, so the list outlives the destructors of other static objects at exit.
    static GEngineErrorList* list = new GEngineErrorList();
    return *list;
}

void GEngineErrorList::Append(int32_t messageId, int32_t level) {
    GEngineError error;
    error.messageId = messageId;
    error.level = level;
    fErrors.Append(error);
}

bool GEngineErrorList::GetLast(GEngineError& out) const {
    if (fErrors.IsEmpty()) return false;
    out = fErrors[fErrors.Count() - 1];
    return true;
}

int32_t GetLastEngineError() {
    GEngineError error;
    return GEngineErrorList::Instance().GetLast(error) ? error.messageId : 0;
}
