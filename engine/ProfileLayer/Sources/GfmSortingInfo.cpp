/*
 * Holds a folder's sort mode and order list, and keeps them in step with the sorting file on disk.
 * Changes in memory only set the dirty flag; WriteIfDirty stores them and Reload replaces them
 * with the file's content. Both then note the file's modification date, which IsOutdated compares
 * to notice changes made by others.
 */
#include "GfmSortingInfo.h"

#include "GException.h"
#include "GFileSystem.h"
#include "GTableText.h"
#include "GUnicodeEncoding.h"

void GfmSortingInfo::WriteInfo(GfmInfoRecord& record) const {
    if (fSortMode == kManual)
        GfmSetInfo(record, "sortmode", GString("manual"));
    else if (fSortMode == kAlphabetic)
        GfmSetInfo(record, "sortmode", GString("alphabetic"));
    GfmSetInfo(record, "orderlist", TableText(fOrderList));
}

bool GfmSortingInfo::ReadInfo(const GfmInfoRecord& record) {
    GString text;
    if (!GfmGetInfo(record, "sortmode", text)) return false;
    if (text == GString("manual"))
        fSortMode = kManual;
    else if (text == GString("alphabetic"))
        fSortMode = kAlphabetic;
    else
        return false;
    // The list is emptied only once the mode is known to be valid. A record without "orderlist"
    // therefore gives an empty list, not the old one.
    fOrderList.RemoveAll();
    if (GfmGetInfo(record, "orderlist", text)) ReadTableText(text, fOrderList);
    return true;
}

GString GfmSortingInfo::TableText(const GTable<GString>& names) {
    GString text;
    GTableTextWrite(names, text);
    return text;
}

void GfmSortingInfo::ReadTableText(const GString& text, GTable<GString>& names) {
    GTableTextRead(text, names, kMaxOrderListNames);
}

GfmSortingInfoFile::GfmSortingInfoFile(const GPathName& path)
    : GfmFileInfo(path), fDirty(!GFileSystem::FileExistsNoThrow(path)) {}

bool GfmSortingInfoFile::IsOutdated() {
    // Unsaved changes in memory take precedence over whatever the disk holds.
    if (fDirty) return false;
    GDate now;
    return !GfmReadModificationDate(fPath, now) || now != fModificationDate;
}

void GfmSortingInfoFile::WriteInfo(GfmInfoRecord& record) const {
    GfmFileInfo::WriteInfo(record);
    fInfo.WriteInfo(record);
}

bool GfmSortingInfoFile::ReadInfo(const GfmInfoRecord& record) {
    return GfmFileInfo::ReadInfo(record) && fInfo.ReadInfo(record);
}

bool GfmSortingInfoFile::WriteIfDirty() {
    if (!fDirty) return true;
    try {
        GfmInfoRecord record;
        // Only the mode and the list go into the file; the record made by this class's own
        // WriteInfo also has what GfmFileInfo adds.
        fInfo.WriteInfo(record);
        GfmWriteRecordFile(fPath, GUnicodeEncoding::Instance(), &record, 1);
        // A name that begins with a dot is hidden already.
        if (!GFileSystem::IsHidden(fPath)) GFileSystem::SetHidden(fPath, true);
        GDate date;
        // Read after writing and hiding, so that the program's own write does not make the file
        // look outdated. The dirty flag falls last, and a failed write can be tried again.
        if (GfmReadModificationDate(fPath, date)) fModificationDate = date;
        fDirty = false;
        return true;
    } catch (const GException&) {
        return false;
    }
}

bool GfmSortingInfoFile::Reload() {
    if (!GFileSystem::FileExistsNoThrow(fPath)) return false;
    // The old date is given up before reading, so it does not outlive a failed reload.
    fModificationDate = GDate(true);
    GfmInfoRecord record;
    if (!GfmReadRecordFile(fPath, GUnicodeEncoding::Instance(), kMaxSortingFileBytes, record)) return false;
    if (!fInfo.ReadInfo(record)) return false;
    // Unsaved changes are replaced by what was read.
    fDirty = false;
    GfmReadModificationDate(fPath, fModificationDate);
    return true;
}

void GfmSortingInfoFile::SetSortMode(int32_t mode) {
    if (mode == fInfo.GetSortMode()) return;
    fInfo.SetSortMode(mode);
    fDirty = true;
}

void GfmSortingInfoFile::RebuildOrderList(const GfmFileNode& node) {
    GTable<GString>& list = fInfo.GetOrderList();
    list.RemoveAll();
    for (int32_t i = 0; i < node.ChildCount(); ++i) {
        // Children without an entry have no file name and are left out of the list.
        const GfmFileRef& entry = node.ChildAt(i)->GetEntry();
        if (entry) list.Append(entry->GetPathName().GetLeafName());
    }
    fDirty = true;
}
