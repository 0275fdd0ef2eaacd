/*
 * Converts a link between its fields and a text record, and judges whether it still leads to its
 * original. A record with state also holds the link file's own path, date and broken mark; without
 * state these stay as the constructor or Refresh left them, and the outside flag is recorded in
 * neither form. CopyPropertiesFrom takes over an entry's type and texts but leaves the original's
 * path and digest alone.
 */
#include "GfmFileLink.h"

#include "GASCIIEncoding.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "MD5.h"

GfmFileLink::GfmFileLink()
    : fModificationDate(GfmUnknownDate()), fBroken(false), fOutside(false) {}

GfmFileLink::GfmFileLink(const GPathName& path, bool outside)
    : GfmStoredFileEntry(path), fModificationDate(true), fBroken(true), fOutside(outside) {}

GfmFileLink::~GfmFileLink() {}

bool GfmFileLink::IsOutdated() {
    if (fOutside) return false;
    GDate now;
    // An unreadable link file gets the unknown date, 1 January 1901, which is not later than an
    // ordinary stored date, so the link is not reported as outdated.
    if (!GfmReadModificationDate(fPath, now)) now = GfmUnknownDate();
    return fModificationDate.Compare(now) < 0;
}

void GfmFileLink::WriteLinkInfo(GfmInfoRecord& record, bool withState) const {
    WriteExtraValues(record);
    GfmSetInfo(record, "InfoType", GString("Link"));
    GfmSetInfo(record, "Name", fName);
    GfmSetInfo(record, "Original", fOriginal.GetString());
    GfmSetInfo(record, "OriginalCheckSum", GString(fOriginalCheckSum, GASCIIEncoding::Instance()));
    if (fFileType) GfmSetInfo(record, "FileType", GfmFileTypeText(fFileType));
    GfmSetInfoIfNotEmpty(record, "Author", fAuthor);
    GfmSetInfoIfNotEmpty(record, "Company", fCompany);
    GfmSetInfoIfNotEmpty(record, "Description", fDescription);
    if (withState) {
        GfmSetInfo(record, "PathName", fPath.GetString());
        GfmSetInfo(record, "ModificationDate", GfmDateText(fModificationDate));
        if (fBroken) GfmSetInfo(record, "Broken", GString("true"));
    }
}

bool GfmFileLink::ReadLinkInfo(const GfmInfoRecord& record, bool withState) {
    ReadExtraValues(record);
    GString text;
    // A record without a version is accepted, but one that names a version must say 1.
    if (GfmGetInfo(record, "Version", text) && !(text.ParseInt() == 1 && text.ToInt() == 1)) return false;
    if (withState) {
        if (!GfmGetInfo(record, "ModificationDate", text) || !GfmParseDate(text, fModificationDate)) return false;
        if (!GfmGetInfo(record, "PathName", text)) return false;
        fPath = GPathName(text);
        fBroken = GfmHasInfo(record, "Broken");
    }
    if (!GfmGetInfo(record, "FileType", text) || text.IsEmpty()) return false;
    fFileType = GFileType::FindByExtension(text);
    if (!GfmGetInfo(record, "Original", text) || text.IsEmpty()) return false;
    fOriginal = GPathName(text);
    if (!GfmGetInfo(record, "OriginalCheckSum", text)) return false;
    fOriginalCheckSum = text.Converted(GASCIIEncoding::Instance());
    ReadStoredTexts(record);
    return true;
}

void GfmFileLink::Refresh() {
    if (!GfmReadModificationDate(fPath, fModificationDate)) fModificationDate = GfmUnknownDate();
    // A link may stand for a folder as well as a file, so either one counts as present.
    const bool present = GFileSystem::FileExistsNoThrow(fOriginal) || GFileSystem::FolderExistsNoThrow(fOriginal);
    fBroken = !(present && GfmMayRead(fOriginal));
}

bool GfmFileLink::IsOriginalOf(const GfmFileBase& entry) const {
    GString name;
    entry.GetName(name);
    // The names are compared first because the digest needs the whole file to be read.
    if (name != fName) return false;
    const GBuffer sum = CheckSumOf(entry.GetPathName());
    // A file that cannot be read gives an empty digest, which would equal the checksum of a link
    // that has none yet; the first test prevents that match.
    return !sum.IsEmpty() && sum == fOriginalCheckSum;
}

void GfmFileLink::CopyPropertiesFrom(GfmFileBase& entry) {
    fFileType = entry.GetFileType();
    entry.GetName(fName);
    entry.GetAuthor(fAuthor);
    entry.GetCompany(fCompany);
    entry.GetDescription(fDescription);
    fExtraValues = entry.GetExtraValues();
}

GBuffer GfmFileLink::CheckSumOf(const GPathName& path) {
    GBuffer sum;
    try {
        if (!GFileSystem::FileExistsNoThrow(path)) return sum;
        GFileInStream in(path);
        MD5StreamHexDigest(in, sum);
    } catch (const GException&) {
        // A read that fails midway must not leave a partial result, since callers take an empty
        // digest as the sign of failure.
        sum.Clear();
    }
    return sum;
}
