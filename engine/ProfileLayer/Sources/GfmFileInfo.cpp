/*
 * Saves and restores a path and a modification date as text in a record, and detects a changed
 * file by comparing the stored date with the one on disk.
 */
#include "GfmFileInfo.h"

#include "GfmFileBase.h"

GfmFileInfo::GfmFileInfo() : fModificationDate(GfmUnknownDate()) {}

GfmFileInfo::GfmFileInfo(const GPathName& path) : fPath(path), fModificationDate(GfmUnknownDate()) {}

GfmFileInfo::~GfmFileInfo() {}

void GfmFileInfo::WriteInfo(GfmInfoRecord& record) const {
    record.RemoveAll();
    GfmSetInfo(record, "PathName", fPath.GetString());
    GfmSetInfo(record, "ModificationDate", GfmDateText(fModificationDate));
    GfmSetInfo(record, "InfoType", GString(InfoType()));
}

bool GfmFileInfo::ReadInfo(const GfmInfoRecord& record) {
    GString path, date;
    if (!GfmGetInfo(record, "PathName", path) || !GfmGetInfo(record, "ModificationDate", date)) return false;
    GDate parsed;
    // Both values are checked before either member is set, so a failed read leaves the object as
    // it was.
    if (!GfmParseDate(date, parsed)) return false;
    fPath = GPathName(path);
    fModificationDate = parsed;
    return true;
}

GfmUnknownFile::GfmUnknownFile(const GPathName& path) : GfmFileInfo(path) {
    if (!GfmReadModificationDate(path, fModificationDate)) fModificationDate = GDate(true);
}

bool GfmUnknownFile::IsOutdated() {
    GDate now;
    // Any difference counts, so a file replaced by one with an older date is outdated too.
    return !GfmReadModificationDate(fPath, now) || now != fModificationDate;
}
