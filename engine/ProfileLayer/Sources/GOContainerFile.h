#pragma once
// A PDF document used as a store rather than for printing: a stored action
// list or profile lives in its dictionaries, and its second page keeps a
// repository of graphic objects under byte-string identifiers, each entry a
// marked-content section tagged ZQRN:Repository whose inline properties hold
// the identifier under ID.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "GBuffer.h"
#include "GPathName.h"
#include "GPtrTable.h"
#include "GRectBase.h"
#include "GTable.h"

class GADoc;
class GOContent;
class GOContentObject;
class GODocument;
class GOMarkedContainer;

class GOContainerFile {
public:
    // Over the caller's document (not owned), which is given pages of
    // `pageBox` at the front until it has two.
    GOContainerFile(GODocument* document, const GRectBase<double>& pageBox, bool saveEnabled, bool saveToPath);
    // Creates the file, or (with `replace`) a new container in its place, or
    // opens it. A file that is not a container (not exactly two pages) is
    // left alone: the container starts afresh with no path.
    GOContainerFile(const GPathName& path, bool replace, bool saveToPath);
    ~GOContainerFile();
    GOContainerFile(const GOContainerFile&) = delete;
    GOContainerFile& operator=(const GOContainerFile&) = delete;

    GODocument* GetDocument() const { return fDocument; }
    const GPathName& GetPath() const { return fPath; }

    // Writes the repository page and saves; nothing unless saving is enabled.
    void Save();
    // Writes the changed repository into the second page's content stream.
    // Stores and removals change the page's content in memory only, so that
    // many of them cost one writing of the page; a container whose saving
    // is disabled is flushed by its owner before the owner saves the
    // document.
    void Flush();
    // Nothing unless saving is enabled and there is a path.
    void SaveNew();

    // Replaces the entry of `id` by copies of the objects, then saves.
    void StoreObjects(const GBuffer& id, const GPtrTable<GOContentObject>& objects);
    void StoreObject(const GBuffer& id, GOContentObject* object);
    // The objects inside one marked section of `tag`, stored as the entry.
    void StoreContainer(const GBuffer& id, const GPtrTable<GOContentObject>& objects, const GBuffer& tag);
    void RemoveObjects(const GBuffer& id);
    bool HasObjects(const GBuffer& id);
    // Appends copies for `target` of the objects of the one entry of `id`;
    // nothing when no entry or several have it.
    void FetchObjects(const GBuffer& id, const GADoc& target, GPtrTable<GOContentObject>& out);
    void FetchObjectsToScratch(const GBuffer& id, GPtrTable<GOContentObject>& out);
    void FetchContainerContent(const GBuffer& id, GPtrTable<GOContentObject>& out);
    void ListIds(GTable<GBuffer>& out);
    // Appends "__", the local date and time as 14 digits, "_" and the first
    // counter no entry uses.
    void MakeUniqueId(GBuffer& id);
    // An identifier no entry uses, keeping the stem of one made above.
    void RenewId(GBuffer& id);

    static const char* const kRepositoryTag;

private:
    void MakeNewDocument();
    GOContent* RepositoryContent();
    // Top-level sections of the repository tag, last first; only those of
    // `id` when it is given.
    void FindEntries(const GBuffer* id, GTable<GOMarkedContainer*>& out);
    void RemoveEntries(GOContent* content, const GBuffer& id);
    void FinishUniqueId(GBuffer& id);
    // How many entries hold each identifier, read from the page on first
    // use and kept up to date by stores and removals: new identifiers are
    // made and stored without a walk over every entry.
    std::map<std::string, int32_t>& EntryCounts();

    GODocument* fDocument = nullptr;
    GPathName fPath;
    bool fSaveEnabled = false;
    bool fSaveToPath = false;
    bool fOwnsDocument = false;
    bool fRepositoryChanged = false;
    std::unique_ptr<std::map<std::string, int32_t>> fEntryCounts;
};
