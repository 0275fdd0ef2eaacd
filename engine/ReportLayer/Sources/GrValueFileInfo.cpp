/*
 * Collects facts about an open document into a value, and stores that value in a dictionary or
 * restores it from one. The document constructor calls Gather, which reads the document's own
 * structures and ends with the page walk in GatherPages; Read takes the same fields from a
 * dictionary made by Write, so the keys of those two must match. Gather and Read share helpers
 * that check an entry's type before using it and otherwise answer a default. A new field has to be
 * carried through Clone, Read, Write and IsEqual by hand.
 */
#include "GrValueFileInfo.h"

#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GAValueUtilities.h"
#include "GException.h"
#include "GName.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GPathName.h"
#include "GrValueVisitor.h"

// The index here is also the index into fTexts and the argument of GetText. The same keys serve
// the document information and the persisted dictionary, so a changed key affects both.
const char* const GrValueFileInfo::kTextKeys[kTextCount] = {"Producer", "Creator", "Author",
                                                            "Title",    "Subject", "Keywords"};

namespace {

// The entry when it is of the type, else the null object.
GAObject GrFileInfoEntry(const GADict& dict, const char* key, int32_t type) {
    GAObject value;
    dict.Get(value, GName(key));
    return value.GetType() == type ? value : GAObject();
}

// A missing entry, or one that is no string, gives the empty text.
GString GrFileInfoText(const GADict& dict, const char* key) {
    const GAObject value = GrFileInfoEntry(dict, key, kGAString);
    GString text;
    if (value.GetType() == kGAString) GAString(value).GetText(text);
    return text;
}

// The fallback also covers an entry of another type, not just a missing one.
int32_t GrFileInfoInteger(const GADict& dict, const char* key, int32_t otherwise) {
    const GAObject value = GrFileInfoEntry(dict, key, kGANumber);
    return value.GetType() == kGANumber ? GANumber(value).GetLong() : otherwise;
}

bool GrFileInfoBool(const GADict& dict, const char* key) {
    const GAObject value = GrFileInfoEntry(dict, key, kGABool);
    return value.GetType() == kGABool && GABool(value).GetValue();
}

bool GrFileInfoNameIs(const GADict& dict, const char* key, const char* name) {
    const GAObject value = GrFileInfoEntry(dict, key, kGAName);
    return value.GetType() == kGAName && GAName(value).Equals(name);
}

// Anything but the names True and False, including a missing entry or a string of that spelling,
// counts as unknown.
int32_t GrFileInfoTrapped(const GADict& dict) {
    if (GrFileInfoNameIs(dict, "Trapped", "True")) return GrValueFileInfo::kTrappedTrue;
    if (GrFileInfoNameIs(dict, "Trapped", "False")) return GrValueFileInfo::kTrappedFalse;
    return GrValueFileInfo::kTrappedUnknown;
}

// With `always` false an empty text leaves no entry, which GrFileInfoText reads back as empty, so
// nothing is lost.
void GrFileInfoPutText(const GADict& dict, const char* key, const GString& text, bool always) {
    if (always || !text.IsEmpty()) PutTextEntry(dict, GName(key), text);
}

void GrFileInfoPutNumber(const GADict& dict, const char* key, int32_t value) {
    dict.Put(GName(key), GANumber(dict.GetDoc(), value, kGADirect));
}

void GrFileInfoPutBool(const GADict& dict, const char* key, bool value) {
    dict.Put(GName(key), GABool(dict.GetDoc(), value, kGADirect));
}

}  // namespace

GrValueFileInfo::GrValueFileInfo(GODocument& document) {
    try {
        Gather(document);
    } catch (const GAException&) {
        // What was reached stays; the rest keeps its defaults.
    }
}

// The order of the steps decides what survives a failure, because the constructor catches the
// exception and keeps the fields set so far. If GetCatalog throws, for example, the page count,
// version, ids, path, permissions and encryption are kept, while the texts stay empty and the
// trapped state unknown.
void GrValueFileInfo::Gather(GODocument& document) {
    fPageCount = document.GetPageCount();
    const GADoc& doc = document.GetGADoc();
    try {
        // Has its own handler so that a failure here does not end the gathering; both numbers are
        // then reset together, so no half-read version remains.
        doc.GetVersion(fMajor, fMinor);
    } catch (const GAException&) {
        // A header without a readable version leaves the version unknown;
        // the rest of the file's facts are still there to read.
        fMajor = fMinor = -1;
    }
    doc.GetID(fIDFirst, fIDSecond);
    fPath = doc.PathName().GetString();
    fPermissions = doc.GetPermissionCode();
    fEncryption = doc.GetEncryptionKind();
    GADict catalog;
    doc.GetCatalog(catalog);
    const GAObject preferences = GrFileInfoEntry(catalog, "ViewerPreferences", kGADict);
    // Left to right is the default: it turns false only for the name R2L under Direction in a
    // ViewerPreferences dictionary.
    fLeftToRight = !(preferences.GetType() == kGADict && GrFileInfoNameIs(GADict(preferences), "Direction", "R2L"));
    // The presence of either key is enough; the type and content of the entry are not looked at.
    fJobTicket = catalog.Has(GName("JT")) || catalog.Has(GName("JobTicket"));
    GAObject info;
    doc.GetInfo(info);
    if (info.GetType() == kGADict) {
        const GADict dict(info);
        for (int32_t i = 0; i < kTextCount; ++i) fTexts[i] = GrFileInfoText(dict, kTextKeys[i]);
        fTrapped = GrFileInfoTrapped(dict);
        // A date the file does not give stays empty: a missing modification
        // date is no copy of the creation date.
        if (GrFileInfoEntry(dict, "CreationDate", kGAString).GetType() == kGAString)
            fCreationDate = GrFileInfoText(dict, "CreationDate");
        if (GrFileInfoEntry(dict, "ModDate", kGAString).GetType() == kGAString)
            fModDate = GrFileInfoText(dict, "ModDate");
    }
    fRepaired = doc.WasRepaired();
    fLinearized = doc.IsLinearized();
    // Runs last, so an exception during the walk costs none of the facts gathered above.
    GatherPages(document);
}

// Folds a yes or no per page into one share for the whole document, separately for thumbnails and
// trapping marks. The two use different codes for "none", 0 and 3, so their results must not be
// compared with each other.
void GrValueFileInfo::GatherPages(GODocument& document) {
    // These values stand when the loop finds no page at all.
    fThumbnails = kOnNoPage;
    fTrappingMarks = kMarksOnNoPage;
    // The count is asked again on every page: a tree whose count lies is
    // corrected when a position inside it holds no page, and the walk ends
    // with the pages that exist.
    for (int32_t i = 0; i < document.GetPageCount(); ++i) {
        GSharedObject<GOPage> page;
        // The constructor handles only GAException, so the wider failure of fetching a page is
        // handled here. The pages already seen then still decide both shares.
        try {
            page = document.GetPage(i);
        } catch (const GException&) {
            break;
        }
        if (!page) break;
        const GADict& dict = page->GetDict();
        const int32_t thumbnails = dict.Has(GName("Thumb")) ? kOnEveryPage : kOnNoPage;
        const GAObject tools = GrFileInfoEntry(dict, "DORO_Tools", kGADict);
        // Both dictionaries must be there: DORO_Tools without a TrapInfo dictionary inside counts
        // as no marks.
        const int32_t marks = tools.GetType() == kGADict &&
                                      GrFileInfoEntry(GADict(tools), "TrapInfo", kGADict).GetType() == kGADict
                                  ? kOnEveryPage
                                  : kMarksOnNoPage;
        // The first page sets the share that later pages are compared with; comparing it with the
        // start values instead would turn a document with a thumbnail on every page into "some".
        if (i == 0) {
            fThumbnails = thumbnails;
            fTrappingMarks = marks;
        } else {
            // A page yields only "none" or "every", so once the share is "some" it differs from
            // every later page and stays. Pages with, without and with a thumbnail give 2, then 1,
            // then 1 again.
            if (thumbnails != fThumbnails) fThumbnails = kOnSomePages;
            if (marks != fTrappingMarks) fTrappingMarks = kOnSomePages;
        }
        // Once both shares are "some", no further page can change them.
        if (fThumbnails == kOnSomePages && fTrappingMarks == kOnSomePages) break;
    }
}

// Copies field by field, including the relative path, which equality ignores; a field forgotten
// here would silently keep its default in the copy.
GAutoPtr<GrValue> GrValueFileInfo::Clone() const {
    GrValueFileInfo* copy = new GrValueFileInfo();
    // Builds a new buffer from the bytes and length of the old one, where the other fields are
    // simply assigned.
    copy->fIDFirst = GBuffer(fIDFirst.Data(), fIDFirst.Length());
    copy->fIDSecond = GBuffer(fIDSecond.Data(), fIDSecond.Length());
    copy->fPath = fPath;
    copy->fRelativePath = fRelativePath;
    copy->fCreationDate = fCreationDate;
    copy->fModDate = fModDate;
    for (int32_t i = 0; i < kTextCount; ++i) copy->fTexts[i] = fTexts[i];
    copy->fTrapped = fTrapped;
    copy->fPageCount = fPageCount;
    copy->fMajor = fMajor;
    copy->fMinor = fMinor;
    copy->fRepaired = fRepaired;
    copy->fLinearized = fLinearized;
    copy->fThumbnails = fThumbnails;
    copy->fLeftToRight = fLeftToRight;
    copy->fJobTicket = fJobTicket;
    copy->fEncryption = fEncryption;
    copy->fPermissions = fPermissions;
    copy->fTrappingMarks = fTrappingMarks;
    return GAutoPtr<GrValue>(copy);
}

// Sets every field, so nothing of the earlier content survives; missing entries give the fallbacks
// named here, such as -1 for the version.
void GrValueFileInfo::Read(const GAObject& object) {
    const GADict dict(object);
    for (int32_t i = 0; i < kTextCount; ++i) fTexts[i] = GrFileInfoText(dict, kTextKeys[i]);
    fTrapped = GrFileInfoTrapped(dict);
    fPageCount = GrFileInfoInteger(dict, "NumberOfPages", 0);
    fMajor = GrFileInfoInteger(dict, "Major", -1);
    fMinor = GrFileInfoInteger(dict, "Minor", -1);
    // Cleared first, because the loop below fills an id only when the array has a string at its
    // place.
    fIDFirst = GBuffer();
    fIDSecond = GBuffer();
    const GAObject id = GrFileInfoEntry(dict, "UniqueID", kGAArray);
    if (id.GetType() == kGAArray) {
        const GAArray parts(id);
        GBuffer* targets[] = {&fIDFirst, &fIDSecond};
        // Stops at two parts or at the end of a shorter array; with one element the second id
        // stays empty.
        for (int32_t i = 0; i < 2 && i < parts.GetCount(); ++i) {
            GAObject part;
            parts.Get(part, i);
            if (part.GetType() == kGAString) GAString(part).GetBytes(*targets[i]);
        }
    }
    fPath = GrFileInfoText(dict, "DIPath");
    fRelativePath = GrFileInfoText(dict, "RelativeDIPath");
    fCreationDate = GrFileInfoText(dict, "CreationDate");
    fModDate = GrFileInfoText(dict, "ModDate");
    fRepaired = GrFileInfoBool(dict, "WasRepairedOnOpen");
    fLinearized = GrFileInfoBool(dict, "IsLinearized");
    fLeftToRight = GrFileInfoBool(dict, "LeftToRightReading");
    fJobTicket = GrFileInfoBool(dict, "HasJobTicket");
    fEncryption = GrFileInfoInteger(dict, "Encryption", 0);
    fPermissions = GrFileInfoInteger(dict, "Permissions", 0);
    fTrappingMarks = GrFileInfoInteger(dict, "PrinergyTrapped", 0);
    const GAObject thumbnails = GrFileInfoEntry(dict, "HasThumbnails", kGAString);
    GBuffer word;
    if (thumbnails.GetType() == kGAString) GAString(thumbnails).GetBytes(word);
    // Reverses the words chosen in Write: "false" is 0, "true" is 2, and "latent", like any other
    // or missing word, is 1.
    fThumbnails = word == GBuffer("false") ? kOnNoPage : word == GBuffer("true") ? kOnEveryPage : kOnSomePages;
}

GAObject GrValueFileInfo::Write(const GADoc& doc) const {
    GADict dict = GrNewTypedDict(doc, "FileInfo", kGAIndirect);
    GrFileInfoPutNumber(dict, "NumberOfPages", fPageCount);
    GrFileInfoPutNumber(dict, "Major", fMajor);
    GrFileInfoPutNumber(dict, "Minor", fMinor);
    const GAArray id(doc, kGADirect);
    id.Append(GAString(doc, fIDFirst, kGADirect));
    id.Append(GAString(doc, fIDSecond, kGADirect));
    dict.Put(GName("UniqueID"), id);
    // The path is written even when empty, unlike the other texts.
    GrFileInfoPutText(dict, "DIPath", fPath, true);
    GrFileInfoPutText(dict, "CreationDate", fCreationDate, false);
    GrFileInfoPutText(dict, "ModDate", fModDate, false);
    for (int32_t i = 0; i < kTextCount; ++i) GrFileInfoPutText(dict, kTextKeys[i], fTexts[i], false);
    // Any state other than true or false is written as Unknown, and GrFileInfoTrapped reads that
    // name back as kTrappedUnknown.
    const char* trapped = fTrapped == kTrappedTrue ? "True" : fTrapped == kTrappedFalse ? "False" : "Unknown";
    dict.Put(GName("Trapped"), GAName(doc, GBuffer(trapped), kGADirect));
    GrFileInfoPutText(dict, "RelativeDIPath", fRelativePath, false);
    GrFileInfoPutBool(dict, "WasRepairedOnOpen", fRepaired);
    GrFileInfoPutBool(dict, "IsLinearized", fLinearized);
    // A string and not a boolean, since three states have to be told apart.
    const char* thumbnails = fThumbnails == kOnNoPage ? "false" : fThumbnails == kOnEveryPage ? "true" : "latent";
    dict.Put(GName("HasThumbnails"), GAString(doc, GBuffer(thumbnails), kGADirect));
    GrFileInfoPutBool(dict, "LeftToRightReading", fLeftToRight);
    GrFileInfoPutBool(dict, "HasJobTicket", fJobTicket);
    GrFileInfoPutNumber(dict, "Encryption", fEncryption);
    GrFileInfoPutNumber(dict, "Permissions", fPermissions);
    GrFileInfoPutNumber(dict, "PrinergyTrapped", fTrappingMarks);
    return dict;
}

// Mixes only fields that IsEqual compares, so equal values hash alike. Equal parts cancel under
// exclusive or: two identical ids add nothing, which can cause more collisions but no wrong match.
int32_t GrValueFileInfo::Hash() const {
    uint32_t hash = fIDFirst.Hash() ^ fIDSecond.Hash() ^ fPath.Hash() ^ fCreationDate.Hash() ^ fModDate.Hash();
    for (int32_t i = 0; i < kTextCount; ++i) hash ^= fTexts[i].Hash();
    const int32_t numbers[] = {fTrapped,
                               fPageCount,
                               fMajor,
                               fMinor,
                               fRepaired ? 1 : 0,
                               fLinearized ? 1 : 0,
                               fLeftToRight ? 1 : 0,
                               fJobTicket ? 1 : 0,
                               fThumbnails,
                               fEncryption,
                               fPermissions,
                               fTrappingMarks};
    for (int32_t n : numbers) hash ^= static_cast<uint32_t>(n);
    return static_cast<int32_t>(hash);
}

bool GrValueFileInfo::IsEqual(const GrValue& other) const {
    // The kind has to be checked before the cast, which is valid only for another file info.
    if (other.GetKind() != kFileInfo) return false;
    const GrValueFileInfo& o = static_cast<const GrValueFileInfo&>(other);
    for (int32_t i = 0; i < kTextCount; ++i)
        if (!(fTexts[i] == o.fTexts[i])) return false;
    return fIDFirst == o.fIDFirst && fIDSecond == o.fIDSecond && fPath == o.fPath &&
           fCreationDate == o.fCreationDate && fModDate == o.fModDate && fTrapped == o.fTrapped &&
           fPageCount == o.fPageCount && fMajor == o.fMajor && fMinor == o.fMinor && fRepaired == o.fRepaired &&
           fLinearized == o.fLinearized && fThumbnails == o.fThumbnails && fLeftToRight == o.fLeftToRight &&
           fJobTicket == o.fJobTicket && fEncryption == o.fEncryption && fPermissions == o.fPermissions &&
           fTrappingMarks == o.fTrappingMarks;
}

void GrValueFileInfo::Accept(GrValueVisitor& visitor) const { visitor.VisitFileInfo(*this); }
