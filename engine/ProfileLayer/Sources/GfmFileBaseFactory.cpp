/*
 * Turns paths and stored records into database entries. Where a client is registered for the file
 * type it may supply the entry itself, and otherwise the built-in folder, link and single-file
 * classes are tried. The functions that make an entry from a path turn a GException into an empty
 * reference, so their callers test one result; writing a link file lets the exception through. The
 * registry is one object, made when it is first asked for, and it deletes its clients at the end.
 */
#include "GfmFileBaseFactory.h"

#include "GException.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GUTF8Encoding.h"
#include "GfmFileCollection.h"
#include "GfmFileLink.h"
#include "GfmFileSingle.h"
#include "GmAcquiredFile.h"
#include "GmActionListFile.h"

GfmFileBaseFactoryClient::~GfmFileBaseFactoryClient() {}

GfmFileBase* GfmFileBaseFactoryClient::CreateFromInfo(GFileType*, const GString&) { return nullptr; }

GfmFileBase* GfmFileBaseFactoryClient::CreateEntry(const GPathName&, GFileType*, int32_t) { return nullptr; }

GfmFileBaseFactory::GfmFileBaseFactory() : fClients(7) {}

GfmFileBaseFactory::~GfmFileBaseFactory() { UnregisterAll(); }

GfmFileBaseFactory& GfmFileBaseFactory::Instance() {
    static GfmFileBaseFactory registry;
    return registry;
}

// Ownership of the client passes to the registry whatever the outcome, so the caller must not use
// a refused client afterwards. Registering the same pointer again deletes nothing, since the old
// and the new client are then one object.
void GfmFileBaseFactory::RegisterClient(GFileType* type, GfmFileBaseFactoryClient* client, bool replace) {
    GfmFileBaseFactoryClient* old = nullptr;
    if (fClients.Get(type, old) && old != client) {
        if (!replace) {
            // Kept: the registry owns exactly one client per type.
            delete client;
            return;
        }
        delete old;
    }
    fClients.Set(type, client);
}

GfmFileBaseFactoryClient* GfmFileBaseFactory::FindClient(GFileType* type) const {
    GfmFileBaseFactoryClient* client = nullptr;
    fClients.Get(type, client);
    return client;
}

void GfmFileBaseFactory::UnregisterAll() {
    for (int32_t i = fClients.FirstEntry(); i >= 0; i = fClients.NextEntry(i)) delete fClients.ValueAt(i);
    fClients.RemoveAll();
}

GfmFileRef GfmFileBaseFactory::CreateFromInfo(const GfmInfoRecord& record, GFileType* type) {
    GString infoType;
    if (!GfmGetInfo(record, "InfoType", infoType)) return GfmFileRef();
    GfmFileRef entry;
    // The client is asked first, so that it can supply an entry class of its own. The record's
    // "InfoType" chooses a built-in class only when the client makes nothing.
    if (GfmFileBaseFactoryClient* client = FindClient(type)) entry = client->CreateFromInfo(type, infoType);
    if (!entry) {
        if (infoType == GString("File"))
            entry = new GfmFileSingle();
        else if (infoType == GString("Collection"))
            entry = new GfmFileCollection();
        else if (infoType == GString("Link"))
            entry = new GfmFileLink();
        else
            return GfmFileRef();
    }
    // An entry that lacks a required key is dropped here, so callers don't see one that is half
    // filled.
    if (!entry->ReadInfo(record)) return GfmFileRef();
    return entry;
}

GfmFileRef GfmFileBaseFactory::CreateSingle(const GPathName& path, GFileType* type, bool askClient) {
    GfmFileBaseFactoryClient* client = FindClient(type);
    if (!client) return GfmFileRef();
    try {
        GfmFileRef entry;
        if (askClient) entry = client->CreateEntry(path, type, GfmFileBase::kSingle);
        if (entry) return entry;
        GfmFileHolder file;
        if (!client->OpenFile(path, type, file) || !file) return GfmFileRef();
        GfmFileSingle* single = new GfmFileSingle();
        // The counted reference takes the entry over before the file is read into it, so an
        // exception from InitFromFile frees it.
        entry = single;
        single->InitFromFile(file->GetPath(), *file);
        return entry;
    } catch (const GException&) {
        return GfmFileRef();
    }
}

// With force, a folder that is missing still gets an entry, which then counts as broken. LoadRoot
// relies on this to show a root whose folder is not there at the moment.
GfmFileRef GfmFileBaseFactory::CreateCollection(const GPathName& path, GFileType* type, bool force, bool askClient) {
    try {
        GfmFileBaseFactoryClient* client = FindClient(type);
        if (askClient && client) {
            GfmFileRef entry = client->CreateEntry(path, type, GfmFileBase::kCollection);
            if (entry) return entry;
        }
        if (force || GFileSystem::FolderExistsNoThrow(path)) return GfmFileRef(new GfmFileCollection(path, type));
    } catch (const GException&) {
    }
    return GfmFileRef();
}

GfmFileRef GfmFileBaseFactory::ReadLinkFile(const GPathName& path, GFileType* type, bool outside) {
    try {
        if (!GFileSystem::FileExistsNoThrow(path) || !GfmMayRead(path)) return GfmFileRef();
        GfmInfoRecord record;
        // The limit is 1 << 20, or 1048576 bytes, which keeps a large stored file from being read
        // through just to learn that it is no link.
        if (!GfmReadRecordFile(path, GUTF8Encoding::Instance(), kMaxLinkFileBytes, record)) return GfmFileRef();
        GfmFileLink* link = new GfmFileLink(path, outside);
        GfmFileRef entry(link);
        // A link to a stored file of another type is refused too, so a database root for one type
        // doesn't list links of another.
        if (!link->ReadLinkInfo(record, false) || link->GetFileType() != type) return GfmFileRef();
        link->Refresh();
        return entry;
    } catch (const GException&) {
        return GfmFileRef();
    }
}

// The client is asked once, with kind 0, and the later calls pass askClient as false so that it
// isn't asked again. Opening the path as a stored file comes last, after the folder and link tests
// have failed.
GfmFileRef GfmFileBaseFactory::CreateForPath(const GPathName& path, GFileType* type) {
    GfmFileRef entry;
    if (GfmFileBaseFactoryClient* client = FindClient(type)) {
        try {
            entry = client->CreateEntry(path, type, 0);
        } catch (const GException&) {
            entry = GfmFileRef();
        }
        if (entry) return entry;
    }
    entry = CreateCollection(path, type, false, false);
    if (entry) return entry;
    entry = ReadLinkFile(path, type, false);
    if (entry) return entry;
    return CreateSingle(path, type, false);
}

GfmFileRef GfmFileBaseFactory::CreateByKind(const GPathName& path, GFileType* type, int32_t kind) {
    switch (kind) {
        case GfmFileBase::kCollection:
            return CreateCollection(path, type, false, true);
        case GfmFileBase::kSingle:
            return CreateSingle(path, type, true);
        case GfmFileBase::kLink:
            return ReadLinkFile(path, type, false);
    }
    return GfmFileRef();
}

GfmAcquiredHolder GfmFileBaseFactory::Acquire(const GPathName& path, GFileType* type) {
    GfmFileBaseFactoryClient* client = FindClient(type);
    if (!client) return GfmAcquiredHolder();
    return client->Acquire(path, type);
}

// The original's properties, path and checksum are put into the link first, then written to disk,
// and the refresh comes last, when the file exists. If writing throws, the reference held in entry
// frees the link.
GfmFileRef GfmFileBaseFactory::CreateLinkFile(const GPathName& linkPath, GfmFileBase& original) {
    GfmFileLink* link = new GfmFileLink(linkPath, false);
    GfmFileRef entry(link);
    link->CopyPropertiesFrom(original);
    link->fOriginal = original.GetPathName();
    link->fOriginalCheckSum = GfmFileLink::CheckSumOf(original.GetPathName());
    GfmInfoRecord record;
    link->WriteLinkInfo(record, false);
    GfmWriteRecordFile(linkPath, GUTF8Encoding::Instance(), &record, 1);
    link->Refresh();
    return entry;
}
