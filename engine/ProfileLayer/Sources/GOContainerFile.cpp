/*
 * Keeps named sets of page content objects inside a PDF document. Each set is a marked section on
 * the page returned by GetPage(1), found by its tag and an ID in its inline properties. Storing or
 * removing edits that page's content, marks it as changed and saves, and the save first writes the
 * content back to the page. Fetching hands out clones made for another document, so callers never
 * hold the stored objects. A count per ID, built on first need, must follow every edit, because
 * lookups and new IDs rely on it.
 */
#include "GOContainerFile.h"

#include <memory>

#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAString.h"
#include "GDate.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GName.h"
#include "GOCloneStrategyMergeRes.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOMarkedContainer.h"
#include "GOPage.h"
#include "GSharedObject.h"

// Searches skip sections with any other tag, so changing this text would hide the entries of files
// already written.
const char* const GOContainerFile::kRepositoryTag = "ZQRN:Repository";

namespace {

// Save kind 1 of the document model: equal objects merged.
constexpr uint32_t kContainerSaveFlags = GADocSaveParams::kMergeEqualObjects;

// The identifier of a section's inline properties {ID (bytes)}; false for
// any other properties.
bool ContainerEntryId(const GOMarkedContainer& section, GBuffer& out) {
    if (!section.HasProperties()) return false;
    GAObject properties;
    section.GetProperties(properties);
    if (!properties.IsValid() || properties.GetType() != kGADict) return false;
    const GADict dict(properties);
    GAObject id;
    dict.Get(id, GName("ID"));
    if (!id.IsValid() || id.GetType() != kGAString) return false;
    GAString(id).GetBytes(out);
    return true;
}

// The length is passed explicitly, so an ID containing zero bytes is kept whole and two such IDs
// do not fall together.
std::string ContainerKey(const GBuffer& id) {
    return std::string(reinterpret_cast<const char*>(id.Data()), static_cast<size_t>(id.Length()));
}

// A null object or one of another class gives false, which makes the static_cast in FindEntries
// valid after this test.
bool ContainerIsEntry(GOContentObject* object) {
    const GOMarkedContainer* section = dynamic_cast<GOMarkedContainer*>(object);
    return section && section->GetTag() == GBuffer(GOContainerFile::kRepositoryTag);
}

// "__" and the local date and time as YYYYMMDDHHmmSS.
void ContainerAppendStamp(GBuffer& id) {
    GBuffer date;
    GDate(true).ToPDFString(date);
    id.Append("__");
    // A PDF date starts with "D:", which is skipped; the 14 digits after it end at length 16. A
    // shorter date leaves only the two underscores.
    if (date.Length() >= 16) id.Append(date.Data() + 2, 14);
}

}  // namespace

// Works on a document that belongs to the caller and is not deleted here. Pages are added until
// there are two, since the repository page must exist before any other method runs.
GOContainerFile::GOContainerFile(GODocument* document, const GRectBase<double>& pageBox, bool saveEnabled,
                                 bool saveToPath)
    : fDocument(document), fSaveEnabled(saveEnabled), fSaveToPath(saveToPath), fOwnsDocument(false) {
    while (fDocument->GetPageCount() < 2) fDocument->InsertNewPage(0, pageBox);
}

// Opens the file at the path, or creates it when it is missing or to be replaced. An empty path
// gives a new document that is not saved yet.
GOContainerFile::GOContainerFile(const GPathName& path, bool replace, bool saveToPath)
    : fPath(path), fSaveEnabled(true), fSaveToPath(saveToPath), fOwnsDocument(true) {
    try {
        if (!fPath.GetString().IsEmpty()) {
            if (!GFileSystem::FileExists(fPath) || replace) {
                // A replaced file is written beside and renamed over the old
                // one by the save, so a failed save never loses it.
                MakeNewDocument();
                SaveNew();
            } else {
                // Held by a unique_ptr until the page count is known, so a document that does not
                // fit is closed again.
                std::unique_ptr<GODocument> opened(new GODocument(fPath));
                if (opened->GetPageCount() == 2) {
                    fDocument = opened.release();
                } else {
                    // A file without exactly two pages is not taken as a container. Dropping the
                    // path keeps the saves here from naming that file, and a new document is made
                    // below.
                    fPath = GPathName();
                }
            }
        }
        if (!fDocument) MakeNewDocument();
    } catch (...) {
        // The destructor does not run when a constructor throws, so the document has to be deleted
        // here.
        delete fDocument;
        throw;
    }
}

GOContainerFile::~GOContainerFile() {
    if (fOwnsDocument) delete fDocument;
}

void GOContainerFile::MakeNewDocument() {
    std::unique_ptr<GODocument> document(new GODocument(true));
    while (document->GetPageCount() < 2) document->InsertNewPage(0, GRectBase<double>(0, 0, 500, 500));
    fDocument = document.release();
}

void GOContainerFile::Save() {
    // With saving off, edits stay in memory and the changed mark stays set.
    if (!fSaveEnabled) return;
    // Must come before the document is saved: edits to the content objects reach the page only
    // through WriteContent.
    Flush();
    if (fSaveToPath) {
        fDocument->Save(GADocSaveParams(kContainerSaveFlags, fPath, 0, 0));
        // The stored file stays the owner's: read and write for the owner
        // and the current user, never for everyone.
        try {
            // The document is already written at this point, so a failure to set the rights is
            // ignored and does not make the save fail.
            GFileSystem::SetAccessRights(fPath, 1 | 8, true, true, false);
        } catch (const GException&) {
        }
    } else {
        fDocument->Save(GADocSaveParams(kContainerSaveFlags));
    }
}

void GOContainerFile::SaveNew() {
    if (!fSaveEnabled || fPath.GetString().IsEmpty()) return;
    // A new document has to be written to the path even if later saves are not, so the setting is
    // switched on for this one save and put back on success and on failure.
    const bool saveToPath = fSaveToPath;
    fSaveToPath = true;
    try {
        Save();
    } catch (...) {
        fSaveToPath = saveToPath;
        throw;
    }
    fSaveToPath = saveToPath;
}

GOContent* GOContainerFile::RepositoryContent() {
    GSharedObject<GOPage> page = fDocument->GetPage(1);
    return page->GetContent();
}

// With a null id this collects every repository section, even one without a usable ID. With an id
// it takes exact matches only. The scan runs from the end, so results come last first, and they
// are added to out without clearing it.
void GOContainerFile::FindEntries(const GBuffer* id, GTable<GOMarkedContainer*>& out) {
    GOContent* content = RepositoryContent();
    for (int32_t i = content->GetCount() - 1; i >= 0; --i) {
        GOContentObject* object = content->GetAt(i);
        if (!ContainerIsEntry(object)) continue;
        GOMarkedContainer* section = static_cast<GOMarkedContainer*>(object);
        if (id) {
            GBuffer stored;
            // The properties must be exactly {ID (id)}.
            if (!ContainerEntryId(*section, stored) || stored != *id) continue;
            GAObject properties;
            section->GetProperties(properties);
            if (GADict(properties).GetCount() != 1) continue;
        }
        out.Append(section);
    }
}

std::map<std::string, int32_t>& GOContainerFile::EntryCounts() {
    // The map is filled locally and moved in when complete, so an exception during the scan does
    // not leave half a count behind.
    if (!fEntryCounts) {
        std::unique_ptr<std::map<std::string, int32_t>> counts(new std::map<std::string, int32_t>());
        GTable<GOMarkedContainer*> entries;
        FindEntries(nullptr, entries);
        for (int32_t i = 0; i < entries.Count(); ++i) {
            GBuffer id;
            // Sections whose ID has further properties beside it are counted here, though
            // FindEntries does not match them by id. A count above zero therefore means that a
            // match is possible, not certain.
            if (ContainerEntryId(*entries[i], id)) ++(*counts)[ContainerKey(id)];
        }
        fEntryCounts = std::move(counts);
    }
    return *fEntryCounts;
}

void GOContainerFile::RemoveEntries(GOContent* content, const GBuffer& id) {
    std::map<std::string, int32_t>& counts = EntryCounts();
    const auto found = counts.find(ContainerKey(id));
    // An ID without a count has no section, which saves the scan of the page.
    if (found == counts.end()) return;
    GTable<GOMarkedContainer*> entries;
    FindEntries(&id, entries);
    for (int32_t i = 0; i < entries.Count(); ++i) content->Delete(entries[i]);
    // Only the deleted sections are subtracted. With a count of 2 of which one had extra
    // properties, one is deleted and 1 remains, so the ID still counts as taken.
    found->second -= entries.Count();
    if (found->second <= 0) counts.erase(found);
}

void GOContainerFile::Flush() {
    if (!fRepositoryChanged) return;
    GOContextScope scope(fDocument);
    GSharedObject<GOPage> page = fDocument->GetPage(1);
    page->WriteContent(true);
    // Cleared only after the write, so that if WriteContent throws, the next save tries again.
    fRepositoryChanged = false;
}

// Replaces whatever is stored under the ID with clones of the objects and saves. The caller's
// objects are left as they are.
void GOContainerFile::StoreObjects(const GBuffer& id, const GPtrTable<GOContentObject>& objects) {
    GOContextScope scope(fDocument);
    const GADoc& doc = fDocument->GetGADoc();
    const GADict properties(doc, kGAInline);
    properties.Put(GName("ID"), GAString(doc, id, kGAInline));
    GOContent* content = RepositoryContent();
    // Has to run before the new section is appended, or it would delete that one too. It also
    // builds the counts, so that the increment below counts the new section once; a first scan
    // after the append would already include it.
    RemoveEntries(content, id);
    GOMarkedContainer* section = new GOMarkedContainer(GBuffer(kRepositoryTag), properties);
    content->Append(section);
    ++EntryCounts()[ContainerKey(id)];
    // Clones are made for this document, as the objects may come from another one.
    GOCloneStrategyMergeRes strategy(doc);
    for (int32_t i = 0; i < objects.Count(); ++i) {
        GOContentObject* copy = static_cast<GOContentObject*>(objects[i]->Clone(strategy));
        section->GetContent()->Append(copy);
    }
    fRepositoryChanged = true;
    Save();
}

void GOContainerFile::StoreObject(const GBuffer& id, GOContentObject* object) {
    // The table must not own the object: StoreContainer passes one that its own unique_ptr
    // deletes.
    GPtrTable<GOContentObject> objects(false);
    objects.Append(object);
    StoreObjects(id, objects);
}

// Wraps the clones in one section with the given tag and stores that as a single object, the form
// that FetchContainerContent expects. The section here is temporary, since StoreObjects clones it
// again.
void GOContainerFile::StoreContainer(const GBuffer& id, const GPtrTable<GOContentObject>& objects,
                                     const GBuffer& tag) {
    GOContextScope scope(fDocument);
    std::unique_ptr<GOMarkedContainer> section(new GOMarkedContainer(tag));
    GOCloneStrategyMergeRes strategy(fDocument->GetGADoc());
    for (int32_t i = 0; i < objects.Count(); ++i) {
        section->GetContent()->Append(static_cast<GOContentObject*>(objects[i]->Clone(strategy)));
    }
    StoreObject(id, section.get());
}

void GOContainerFile::RemoveObjects(const GBuffer& id) {
    GOContextScope scope(fDocument);
    RemoveEntries(RepositoryContent(), id);
    // Set even if nothing was stored under the ID, so the page is written and saved in that case
    // as well.
    fRepositoryChanged = true;
    Save();
}

bool GOContainerFile::HasObjects(const GBuffer& id) {
    GOContextScope scope(fDocument);
    if (EntryCounts().count(ContainerKey(id)) == 0) return false;
    GTable<GOMarkedContainer*> entries;
    // The count alone does not settle it, because it includes sections with extra properties; the
    // scan confirms an exact match.
    FindEntries(&id, entries);
    return entries.Count() > 0;
}

void GOContainerFile::FetchObjects(const GBuffer& id, const GADoc& target, GPtrTable<GOContentObject>& out) {
    GOContextScope scope(fDocument);
    GTable<GOMarkedContainer*> entries;
    FindEntries(&id, entries);
    // No entry and several entries under one ID are treated alike: out stays as it was. A caller
    // sees a missing set only by the table not growing.
    if (entries.Count() != 1) return;
    GOContent* content = entries[0]->GetContent();
    GOCloneStrategyMergeRes strategy(target);
    for (int32_t i = 0; i < content->GetCount(); ++i) {
        out.Append(static_cast<GOContentObject*>(content->GetAt(i)->Clone(strategy)));
    }
}

void GOContainerFile::FetchObjectsToScratch(const GBuffer& id, GPtrTable<GOContentObject>& out) {
    FetchObjects(id, GADoc::GetScratchDoc(), out);
}

void GOContainerFile::FetchContainerContent(const GBuffer& id, GPtrTable<GOContentObject>& out) {
    // The fetched clones belong to this table and go when it does, so the inner objects are cloned
    // once more for the caller.
    GPtrTable<GOContentObject> fetched(true);
    FetchObjectsToScratch(id, fetched);
    // Anything other than a single marked section was not stored by StoreContainer, and nothing is
    // returned for it.
    if (fetched.Count() != 1) return;
    GOMarkedContainer* section = dynamic_cast<GOMarkedContainer*>(fetched[0]);
    if (!section) return;
    GOContextScope scope(fDocument);
    GOContent* content = section->GetContent();
    GOCloneStrategyMergeRes strategy(GADoc::GetScratchDoc());
    for (int32_t i = 0; i < content->GetCount(); ++i) {
        out.Append(static_cast<GOContentObject*>(content->GetAt(i)->Clone(strategy)));
    }
}

void GOContainerFile::ListIds(GTable<GBuffer>& out) {
    GOContextScope scope(fDocument);
    out.RemoveAll();
    GTable<GOMarkedContainer*> entries;
    FindEntries(nullptr, entries);
    // Found last first: listed in content order.
    for (int32_t i = entries.Count() - 1; i >= 0; --i) {
        GBuffer id;
        // Sections without a readable ID are left out, and an ID held by two sections is listed
        // twice.
        if (ContainerEntryId(*entries[i], id)) out.Append(id);
    }
}

// Appends an underscore and the first free number: with x_1 taken, x becomes x_2. The ID is not
// reserved, so a second call before anything is stored under it can return the same one.
void GOContainerFile::FinishUniqueId(GBuffer& id) {
    GOContextScope scope(fDocument);
    const std::map<std::string, int32_t>& counts = EntryCounts();
    for (int32_t n = 1;; ++n) {
        GBuffer candidate = id;
        candidate.AppendByte('_');
        candidate.Append(GBuffer(n));
        if (counts.count(ContainerKey(candidate)) == 0) {
            id = candidate;
            return;
        }
    }
}

void GOContainerFile::MakeUniqueId(GBuffer& id) {
    ContainerAppendStamp(id);
    FinishUniqueId(id);
}

// Gives an ID a new number while keeping its stamp, if it has the form MakeUniqueId builds;
// otherwise a stamp is added first. If a__YYYYMMDDHHmmSS_1 is stored, it becomes the same text
// ending in _2.
void GOContainerFile::RenewId(GBuffer& id) {
    int32_t last = -1;
    for (int32_t i = id.Length() - 1; i >= 0; --i) {
        if (id.Data()[i] == '_') {
            last = i;
            break;
        }
    }
    // The stamp takes 14 characters after two underscores, so these stand 16 and 15 places before
    // the last one. In a__YYYYMMDDHHmmSS_1 the last underscore is at 17 and the pair at 1 and 2.
    // The limits ask for at least one character before the pair and one after the last underscore;
    // the 14 characters themselves are not checked.
    if (id.Length() > 18 && last > 16 && id.Data()[last - 16] == '_' && id.Data()[last - 15] == '_') {
        id.SetLength(last);
    } else {
        ContainerAppendStamp(id);
    }
    FinishUniqueId(id);
}
