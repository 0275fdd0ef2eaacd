/*
 * Stores and looks up save records, with flag bits stripped from ids on the way in and out.
 */
#include "GASaveInfoTable.h"

GASaveInfoTable::GASaveInfoTable() : fRecords(7) {}

GASaveInfoTable::~GASaveInfoTable() {}

bool GASaveInfoTable::Lookup(const GAObjectId& id, GAObjectId& saved) const {
    const GASaveInfo* info = Find(id);
    // A miss leaves saved unchanged, so its value means nothing unless true is returned.
    if (!info) return false;
    saved = GAObjectId(info->number & GAObjectId::kNumberMask, info->generation);
    return true;
}

GASaveInfo& GASaveInfoTable::Set(const GAObjectId& id, const GASaveInfo& info) {
    return fRecords.Set(Key(id), info);
}
