/*
 * Keeps a stored file's properties together with the modification date they were taken at, so that
 * they can be shown without opening the file again. InitFromFile fills them from an opened file,
 * WriteInfo and ReadInfo carry them through a record, and IsOutdated compares the kept date with
 * the disk.
 */
#include "GfmFileSingle.h"

#include "GFileType.h"
#include "GfmFileProperties.h"
#include "GmActionListFile.h"

GfmFileSingle::GfmFileSingle() : fModificationDate(GDate(1, 1, 1980, 0, 0, 0, true)) {}

GfmFileSingle::~GfmFileSingle() {}

bool GfmFileSingle::IsOutdated() {
    GDate now;
    return !ReadModificationDate(now) || now != fModificationDate;
}

bool GfmFileSingle::ReadModificationDate(GDate& out) const { return GfmReadModificationDate(fPath, out); }

void GfmFileSingle::WriteInfo(GfmInfoRecord& record) const {
    WriteExtraValues(record);
    GfmSetInfo(record, "PathName", fPath.GetString());
    GfmSetInfo(record, "InfoType", GString("File"));
    GfmSetInfo(record, "FileType", GfmFileTypeText(fFileType));
    GfmSetInfo(record, "ModificationDate", GfmDateText(fModificationDate));
    GfmSetInfo(record, "Description", fDescription);
    GfmSetInfo(record, "Name", fName);
    GfmSetInfoIfNotEmpty(record, "Author", fAuthor);
    GfmSetInfoIfNotEmpty(record, "Company", fCompany);
}

bool GfmFileSingle::ReadInfo(const GfmInfoRecord& record) {
    ReadExtraValues(record);
    GString text;
    // A missing date is no failure: a new object then keeps 1 January 1980 from the constructor,
    // and a file with any other date counts as outdated.
    if (GfmGetInfo(record, "ModificationDate", text)) GfmParseDate(text, fModificationDate);
    if (GfmGetInfo(record, "FileType", text)) fFileType = text.IsEmpty() ? nullptr : GFileType::FindByExtension(text);
    if (!GfmGetInfo(record, "PathName", text)) return false;
    fPath = GPathName(text);
    ReadStoredTexts(record);
    return true;
}

bool GfmFileSingle::InitFromFile(const GPathName& path, GfmFile& file) {
    fPath = path;
    // Without properties the type and texts stay as they were; only the path, extra values and
    // date are renewed.
    if (GfmFileProperties* properties = file.GetProperties()) {
        fFileType = properties->GetFileType();
        properties->GetName(fName);
        properties->GetAuthor(fAuthor);
        properties->GetCompany(fCompany);
        properties->GetDescription(fDescription);
        fDescription.NormaliseLineEnds();
    }
    fExtraValues.RemoveAll();
    return ReadModificationDate(fModificationDate);
}
