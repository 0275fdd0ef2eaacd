/*
 * Turns the entries of two old single-file PDF databases into stored files of their own.
 * GmConvertLegacyDatabases chooses the folders, opens each database that has no marker file yet,
 * and has the base class walk it by index; that walk asks the derived class for the count, the
 * entry and the writing. Entries are built on demand from arrays inside the open document and
 * cached by index, so the document has to outlive the cache. This start-up path relies on its
 * marker files, while MarkConverted records the conversion inside the old PDF itself.
 */
#include "GmLegacyDatabase.h"

#include <iostream>
#include <ostream>

#include "GABool.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GANumber.h"
#include "GDate.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GName.h"
#include "GOContainerFile.h"
#include "GODocument.h"
#include "GRectBase.h"
#include "GSpecialFolder.h"
#include "GUTF8Encoding.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GmProfile.h"
#include "GmProfileFile.h"

namespace {

// The element of the array at the index as a dictionary, or an empty handle.
GADict LegacyDatabaseElement(const GAArray& array, int32_t index) {
    // Indexes outside the array give an empty handle here, so GetEntry can be called with any
    // number and simply finds nothing.
    if (!array.IsValid() || index < 0 || index >= array.GetCount()) return GADict();
    GAObject object;
    array.Get(object, index);
    if (!object.IsValid() || object.GetType() != kGADict) return GADict();
    return GADict(object);
}

// The array under the key of the dictionary, or an empty handle.
GAArray LegacyDatabaseArray(const GADict& dict, const char* key) {
    if (!dict.IsValid()) return GAArray();
    GAObject object;
    dict.Get(object, GName(key));
    if (!object.IsValid() || object.GetType() != kGAArray) return GAArray();
    return GAArray(object);
}

int32_t LegacyDatabaseCount(const GAArray& array) { return array.IsValid() ? array.GetCount() : 0; }

bool LegacyDatabaseHasID(const GADict& dict, int32_t id) {
    if (!dict.IsValid()) return false;
    GAObject object;
    // A missing or non-numeric ID matches no number, not even 0.
    dict.Get(object, GName("IDWithinDatabase"));
    return object.IsValid() && object.GetType() == kGANumber && GANumber(object).GetValue() == id;
}

// The current time, or the entry's last-changed date when it has one.
GDate LegacyDatabaseDate(const GfmFileProperties& entry) {
    GDate date(true);
    entry.GetLastChanged(date);
    return date;
}

GString LegacyDatabaseExtension(int32_t kind, const char* fallback) {
    // The fallback serves when no file type is found for the kind.
    const GFileType* type = GFileType::FindByKind(kind);
    return type ? type->GetExtension() : GString(fallback);
}

std::string LegacyDatabaseText(const GPathName& path) {
    return path.GetString().ToStdString(GUTF8Encoding::Instance());
}

// The cached entry of the index, or the one `make` gives for the element
// (kept only when valid), cached either way.
template <class Entry, class Make>
Entry* LegacyDatabaseCached(std::map<int32_t, std::shared_ptr<Entry>>& cache, int32_t index, const GADict& element,
                            Make make) {
    // A null result is cached too: an element that failed once is not parsed again until its index
    // is forgotten or the whole cache is cleared.
    const auto cached = cache.find(index);
    if (cached != cache.end()) return cached->second.get();
    std::shared_ptr<Entry> entry;
    try {
        if (element.IsValid()) {
            entry.reset(make(element));
            if (!entry->IsValid()) entry.reset();
        }
    } catch (const GException&) {
        // An engine exception from one damaged element becomes a null entry, so a walk over the
        // database goes on with the next index.
        entry.reset();
    }
    cache[index] = entry;
    return entry.get();
}

// A new stored file of the entry's kind at the path, holding a copy of the
// entry stamped with its own date; false when it was not written.
template <class Entry, class File, class Get>
bool LegacyDatabaseWrite(GfmFileProperties& entry, const GPathName& path, Get get) {
    // An entry of the other kind is refused before the new file object is made.
    Entry* source = dynamic_cast<Entry*>(&entry);
    if (!source) return false;
    File file(path, true);
    Entry* copy = get(file);
    if (!copy || !copy->CopyFrom(*source)) return false;
    // The date is set after the copy, so that the new file carries the old entry's date and not
    // one that came with the copying.
    copy->Touch(LegacyDatabaseDate(entry));
    return file.SaveIfModified() && GFileSystem::FileExistsNoThrow(path);
}

}  // namespace

// --- Common part ------------------------------------------------------------

GmLegacyMutatorDatabase::~GmLegacyMutatorDatabase() = default;

// Goes down two levels from the catalog and checks the type at each, so a file without these
// dictionaries, or with something else under their keys, gives an empty handle.
GADict GmLegacyMutatorDatabase::DatabaseDict(GODocument& document) {
    GADict catalog;
    document.GetGADoc().GetCatalog(catalog);
    if (!catalog.IsValid()) return GADict();
    GAObject object;
    catalog.Get(object, GName("ZQRN:Palvenne"));
    if (!object.IsValid() || object.GetType() != kGADict) return GADict();
    GADict(object).Get(object, GName("Wayhold"));
    if (!object.IsValid() || object.GetType() != kGADict) return GADict();
    return GADict(object);
}

void GmLegacyMutatorDatabase::WriteConverted(GODocument& document) {
    const GADoc& doc = document.GetGADoc();
    GADict catalog;
    doc.GetCatalog(catalog);
    GAObject object;
    catalog.Get(object, GName("ZQRN:Palvenne"));
    GADict palvenne;
    if (object.IsValid() && object.GetType() == kGADict) {
        // An existing dictionary is extended rather than replaced, because the Wayhold dictionary
        // with the entries lies in it and LoadArrays looks there again after the save.
        palvenne = GADict(object);
    } else {
        palvenne = GADict(doc, kGAIndirect);
        catalog.Put(GName("ZQRN:Palvenne"), palvenne);
    }
    palvenne.Put(GName("Converted"), GABool(doc, true, kGADirect));
    document.Save(GADocSaveParams(0, fPath, 0, 0));
}

// With keepPath the path is the target file itself; without it the path is a folder, and the file
// name comes from the entry. An entry named Trim with the extension kxl goes to Trim.kxl in that
// folder, or to a name built on Trim_XXX.kxl when that file exists.
bool GmLegacyMutatorDatabase::ConvertEntry(int32_t index, GPathName path, bool keepPath) {
    GfmFileProperties* entry = GetEntry(index);
    if (!entry) return false;
    bool placeholder = false;
    if (!keepPath) {
        GString name;
        entry->GetName(name);
        name.Append(GString("."));
        name.Append(GetFileExtension());
        // Runs after the extension was added, so the whole file name is cleaned before it becomes
        // part of the path.
        GPathName::ReplaceIllegalCharacters(name, 4, u'_');
        path.AppendText(name);
        const GPathName wanted = path;
        MakeUniquePath(path);
        // Making the name unique reserved it with an empty file.
        placeholder = path != wanted;
    }
    if (WriteEntry(*entry, path)) return true;
    // Only a file reserved by this call is removed. A path that was free, or that the caller gave,
    // stays as WriteEntry left it.
    if (placeholder) GFileSystem::DeleteNoThrow(path);
    std::cerr << "Could not write the converted file " << LegacyDatabaseText(path) << "\n";
    return false;
}

// With no entries the loop does nothing and the result is true. An exception from writing is not
// caught here; it ends the walk and reaches the caller.
bool GmLegacyMutatorDatabase::ConvertAll(const GPathName& folder) {
    if (!GFileSystem::FolderExistsNoThrow(folder)) GFileSystem::CreateFolder(folder);
    bool complete = true;
    const int32_t count = GetCount();
    for (int32_t i = 0; i < count; ++i) {
        // An entry that converted is not needed again, so a long database
        // holds one entry at a time.
        if (!ConvertEntry(i, folder, false) && GetEntry(i)) complete = false;
        Forget(i);
    }
    return complete;
}

void GmLegacyMutatorDatabase::MakeUniquePath(GPathName& path) {
    if (!GFileSystem::FileExistsNoThrow(path)) return;
    GString name = path.GetBaseName();
    name.Append(GString("_XXX"));
    const GString extension = path.GetExtension();
    if (!extension.IsEmpty()) {
        name.Append(GString("."));
        name.Append(extension);
    }
    GPathName templ = path.GetParent();
    templ.AppendText(name);
    GPathName unique;
    GFileSystem::MakeUniqueFileName(templ, unique, nullptr, false);
    path = unique;
}

// --- Action lists -----------------------------------------------------------

GmLegacyActionListDatabase::GmLegacyActionListDatabase(const GPathName& path) : GmLegacyMutatorDatabase(path) {
    // Without a file the document stays null, the array stays empty and the count is 0.
    if (!GFileSystem::FileExistsNoThrow(path)) return;
    try {
        fDocument.reset(new GODocument(path));
        // The container works on the document's raw pointer, so the document is opened first and
        // must be released last.
        fContainer.reset(new GOContainerFile(fDocument.get(), GRectBase<double>(0, 0, 500, 500), false, true));
        LoadArrays();
    } catch (const GException&) {
        // The document may remain open after a failure, but the count goes by the array alone, so
        // the database appears empty.
        fDatabase = GAArray();
    }
}

// Releases users before what they use: the cached lists hold the container, and the container and
// the array rest on the document.
GmLegacyActionListDatabase::~GmLegacyActionListDatabase() {
    fCache.clear();
    fDatabase = GAArray();
    fContainer.reset();
    fDocument.reset();
}

void GmLegacyActionListDatabase::LoadArrays() {
    fDatabase = fDocument ? LegacyDatabaseArray(DatabaseDict(*fDocument), "ActionListDatabase") : GAArray();
}

int32_t GmLegacyActionListDatabase::GetCount() const { return LegacyDatabaseCount(fDatabase); }

// The returned pointer belongs to the cache. It ends with Forget for that index, with
// MarkConverted or with the database, and the list inside it uses this database's container.
GfmFileProperties* GmLegacyActionListDatabase::GetEntry(int32_t index) {
    GOContainerFile* container = fContainer.get();
    return LegacyDatabaseCached(fCache, index, LegacyDatabaseElement(fDatabase, index),
                                [container](const GADict& element) { return new GmActionList(element, container); });
}

// Compares the ID in the raw element first and builds the list only on a match, so a search does
// not parse the elements it passes over. When an ID occurs twice and the first element gives no
// valid list, the second is found.
int32_t GmLegacyActionListDatabase::FindByID(int32_t id) {
    for (int32_t i = 0; i < GetCount(); ++i) {
        if (LegacyDatabaseHasID(LegacyDatabaseElement(fDatabase, i), id) && GetEntry(i)) return i;
    }
    return -1;
}

bool GmLegacyActionListDatabase::WriteEntry(GfmFileProperties& entry, const GPathName& path) {
    return LegacyDatabaseWrite<GmActionList, GmActionListFile>(
        entry, path, [](GmActionListFile& file) { return file.GetActionList(); });
}

// Cached lists and the array refer to objects of the document, so they are dropped before it is
// changed and saved, and the array is fetched anew afterwards. Pointers obtained earlier from
// GetEntry are invalid after this call.
void GmLegacyActionListDatabase::MarkConverted() {
    fCache.clear();
    fDatabase = GAArray();
    if (!fDocument) return;
    WriteConverted(*fDocument);
    LoadArrays();
}

GString GmLegacyActionListDatabase::GetFileExtension() const {
    return LegacyDatabaseExtension(kFileTypeActionList, "kxl");
}

// --- Profiles ---------------------------------------------------------------

GmLegacyProfileDatabase::GmLegacyProfileDatabase(const GPathName& path) : GmLegacyMutatorDatabase(path) {
    if (!GFileSystem::FileExistsNoThrow(path)) return;
    try {
        fDocument.reset(new GODocument(path));
        LoadArrays();
    } catch (const GException&) {
        // Both arrays are emptied, so that a failure between the two loads does not leave half a
        // database.
        fDatabase = GAArray();
        fDatabase2 = GAArray();
    }
}

GmLegacyProfileDatabase::~GmLegacyProfileDatabase() {
    fCache.clear();
    fDatabase = GAArray();
    fDatabase2 = GAArray();
    fDocument.reset();
}

// A document that does not have exactly one page counts as empty. Either array may be missing and
// then adds nothing to the count.
void GmLegacyProfileDatabase::LoadArrays() {
    fDatabase = GAArray();
    fDatabase2 = GAArray();
    if (!fDocument || fDocument->GetPageCount() != 1) return;
    const GADict dict = DatabaseDict(*fDocument);
    fDatabase = LegacyDatabaseArray(dict, "JobProfileDatabase");
    fDatabase2 = LegacyDatabaseArray(dict, "JobProfileDatabase2");
}

int32_t GmLegacyProfileDatabase::GetCount() const {
    return LegacyDatabaseCount(fDatabase) + LegacyDatabaseCount(fDatabase2);
}

// The two arrays share one run of indexes, the second following the first. With 3 and 2 elements,
// index 4 is element 4 - 3 = 1 of the second array; index 5 becomes 2 there, which is out of range
// and gives null.
GfmFileProperties* GmLegacyProfileDatabase::GetEntry(int32_t index) {
    const int32_t first = LegacyDatabaseCount(fDatabase);
    const GADict element =
        index < first ? LegacyDatabaseElement(fDatabase, index) : LegacyDatabaseElement(fDatabase2, index - first);
    return LegacyDatabaseCached(fCache, index, element, [](const GADict& dict) { return new GmProfile(dict); });
}

// Reads the ID from the root of the built profile, so each entry up to the match is parsed and
// stays in the cache. The cast holds because GetEntry creates nothing but GmProfile objects.
int32_t GmLegacyProfileDatabase::FindByID(int32_t id) {
    for (int32_t i = 0; i < GetCount(); ++i) {
        GmProfile* profile = static_cast<GmProfile*>(GetEntry(i));
        if (profile && LegacyDatabaseHasID(profile->GetRoot(), id)) return i;
    }
    return -1;
}

bool GmLegacyProfileDatabase::WriteEntry(GfmFileProperties& entry, const GPathName& path) {
    return LegacyDatabaseWrite<GmProfile, GmProfileFile>(entry, path,
                                                         [](GmProfileFile& file) { return file.GetProfile(); });
}

// Drops the profiles and both arrays before the save for the same reason as the action lists do;
// the page count is tested again on reloading.
void GmLegacyProfileDatabase::MarkConverted() {
    fCache.clear();
    fDatabase = GAArray();
    fDatabase2 = GAArray();
    if (!fDocument) return;
    WriteConverted(*fDocument);
    LoadArrays();
}

GString GmLegacyProfileDatabase::GetFileExtension() const {
    return LegacyDatabaseExtension(kFileTypeVudurudizProfile, "qvp");
}

// --- The start-up's conversion ------------------------------------------------

namespace {

GPathName LegacyDatabasePrefsFolder(GSpecialFolder base) {
    GPathName folder(base);
    // An unknown base folder stays empty instead of turning into a relative path;
    // LegacyDatabaseConvertOne tests for that.
    if (folder.GetString().IsEmpty()) return folder;
    folder.AppendText(GString("Palvenne Prefs Folder"));
    return folder;
}

GPathName LegacyDatabaseChild(const GPathName& folder, const char* name) {
    GPathName path(folder);
    path.AppendText(GString(name));
    return path;
}

// Converts one old database when it is there and not yet converted; the
// marker is written only when every valid entry was written.
template <class Database>
void LegacyDatabaseConvertOne(std::ostream& log, const GPathName& oldFolder, const GPathName& prefsFolder,
                              const char* oldName, const char* marker, const char* kindFolder) {
    const GPathName oldFile = LegacyDatabaseChild(oldFolder, oldName);
    const GPathName markerFile = LegacyDatabaseChild(prefsFolder, marker);
    // These tests come before the database is opened, so a start with nothing to convert costs
    // only a few file checks.
    if (oldFolder.GetString().IsEmpty() || prefsFolder.GetString().IsEmpty() ||
        !GFileSystem::FileExistsNoThrow(oldFile) || GFileSystem::FileExistsNoThrow(markerFile)) {
        log << " did not need conversion.";
        return;
    }
    Database database(oldFile);
    const GPathName target = LegacyDatabaseChild(LegacyDatabaseChild(prefsFolder, kindFolder), "From Old Database");
    // ConvertAll creates the target folder itself, so its parent has to exist by then.
    if (!GFileSystem::FolderExistsNoThrow(target.GetParent())) GFileSystem::CreateFolder(target.GetParent());
    if (!database.ConvertAll(target)) {
        log << " not converted completely.";
        return;
    }
    if (!GFileSystem::FolderExistsNoThrow(prefsFolder)) GFileSystem::CreateFolder(prefsFolder);
    // The marker's existence is what counts, not its content. It comes last, so an interrupted
    // conversion leaves none and is repeated.
    GFileSystem::CreateEmptyFile(markerFile);
    log << " converted.";
}

}  // namespace

// No exception leaves this function, so a failed conversion does not stop the caller. One try
// block covers both databases: an exception in the profiles also skips the action lists until the
// next run. A typical line reads "Converting old databases... PDF Profiles did not need
// conversion. Action lists converted.Done".
void GmConvertLegacyDatabases(std::ostream& log) {
    try {
        log << "  Converting old databases... ";
        const GPathName oldFolder = LegacyDatabasePrefsFolder(kSpecialFolderWindows);
        const GPathName prefsFolder = LegacyDatabasePrefsFolder(kSpecialFolderCommonApplicationData);
        log << "PDF Profiles";
        LegacyDatabaseConvertOne<GmLegacyProfileDatabase>(log, oldFolder, prefsFolder, "Wayhold 4 Profiles DB.pdf",
                                                          "Converted Old PDF Profile DataBase", "PDF Profiles");
        log << " Action lists";
        LegacyDatabaseConvertOne<GmLegacyActionListDatabase>(log, oldFolder, prefsFolder,
                                                             "Wayhold 4 ActionList DB.pdf",
                                                             "Converted Old Action List DataBase", "Action Lists");
        log << "Done\n";
    } catch (...) {
        log << "Unknown error\n";
    }
}
