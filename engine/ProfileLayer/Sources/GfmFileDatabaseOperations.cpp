// The file database's queries and the user's file operations.
#include <vector>

#include "GException.h"
#include "GFileSystem.h"
#include "GFileSystemIterator.h"
#include "GFileType.h"
#include "GfmFileBaseFactory.h"
#include "GfmFileCollection.h"
#include "GfmFileDatabase.h"
#include "GfmFileLink.h"
#include "GfmFileProperties.h"
#include "GfmFileSingle.h"
#include "GfmReadOnlyFiles.h"
#include "GmAcquiredFile.h"
#include "GmActionListFile.h"

namespace {

bool DatabaseOpIsKind(const GfmFileRef& entry, int32_t kind) { return entry && entry->GetKind() == kind; }

GString DatabaseOpBaseName(const GPathName& path, GString& extension) {
    GString leaf = path.GetLeafName();
    leaf.ConvertToUnicode();
    const int32_t length = leaf.UnitLength();
    const int32_t dot = leaf.ReverseFindChar(u'.', length - 1);
    if (dot > 0 && dot < length - 1) {
        extension = leaf.Mid(dot + 1, -1);
        return leaf.Mid(0, dot);
    }
    extension.Clear();
    return leaf;
}

GString DatabaseOpLeaf(const GString& base, const GString& extension) {
    GString leaf(base);
    if (!extension.IsEmpty()) {
        leaf.Append(GString("."));
        leaf.Append(extension);
    }
    return leaf;
}

// The stored texts of an acquired file's stored object.
GfmFileProperties* DatabaseOpProperties(GfmAcquiredFile* acquired) {
    if (!acquired) return nullptr;
    GfmFile* file = acquired->GetFile();
    return file ? file->GetProperties() : nullptr;
}

// Empties the current import when an operation ends, however it ends.
class DatabaseOpImportScope {
public:
    explicit DatabaseOpImportScope(std::unique_ptr<GfmAcquiredFile>& slot) : fSlot(slot) {}
    ~DatabaseOpImportScope() { fSlot.reset(); }

private:
    std::unique_ptr<GfmAcquiredFile>& fSlot;
};

}  // namespace

// ---------------------------------------------------------------------------
// Queries

bool GfmFileDatabase::FindIndexPath(const GPathName& path, GfmIndexPath& out) {
    ProcessPendingRoots();
    out.RemoveAll();
    if (path.GetString().IsEmpty()) return false;
    if (const GfmIndexPath* hint = fPathHints.Lookup(path)) {
        GfmFileNode* node = fTree->NodeAt(*hint);
        if (node && node != fTree->GetRoot() && node->GetEntry() && node->GetEntry()->GetPathName() == path) {
            out = *hint;
            return true;
        }
    }
    if (fPathHints.Count() > kMaxPathHints) fPathHints.RemoveAll();
    // Descends only into folders that hold the path.
    GfmFileNode* node = fTree->GetRoot();
    for (;;) {
        int32_t next = -1;
        for (int32_t i = 0; i < node->ChildCount(); ++i) {
            const GfmFileRef& entry = node->ChildAt(i)->GetEntry();
            if (!entry) continue;
            if (entry->GetPathName() == path) {
                out.Append(i);
                fPathHints.Set(path, out);
                return true;
            }
            if (next < 0 && entry->GetKind() == GfmFileBase::kCollection &&
                GPathName::IsSameOrInside(path, entry->GetPathName()))
                next = i;
        }
        if (next < 0) {
            out.RemoveAll();
            return false;
        }
        out.Append(next);
        node = node->ChildAt(next);
    }
}

void GfmFileDatabase::FindIndexPaths(const GTable<GString>& pathTexts, GTable<GfmIndexPath>& out) {
    out.RemoveAll();
    for (int32_t i = 0; i < pathTexts.Count(); ++i) {
        GfmIndexPath path;
        if (FindIndexPath(GPathName(pathTexts[i]), path)) out.Append(path);
    }
}

GfmFileNode* GfmFileDatabase::GetNode(const GfmIndexPath& indexPath, bool followLinks) {
    ProcessPendingRoots();
    GfmFileNode* node = fTree->NodeAt(indexPath);
    if (!node || !followLinks) return node;
    // Links to links are followed to the end; a ring leads nowhere.
    std::vector<GfmFileNode*> seen;
    while (node && DatabaseOpIsKind(node->GetEntry(), GfmFileBase::kLink)) {
        for (GfmFileNode* visited : seen)
            if (visited == node) return nullptr;
        seen.push_back(node);
        GfmIndexPath originalPath;
        if (!FindIndexPath(static_cast<GfmFileLink*>(node->GetEntry().Get())->GetOriginal(), originalPath))
            return nullptr;
        node = fTree->NodeAt(originalPath);
    }
    return node;
}

GfmFileNode* GfmFileDatabase::FindNode(const GPathName& path, bool followLinks) {
    GfmIndexPath indexPath;
    if (!FindIndexPath(path, indexPath)) return nullptr;
    return GetNode(indexPath, followLinks);
}

GfmFileRef GfmFileDatabase::GetEntry(const GfmIndexPath& indexPath, bool followLinks) {
    GfmFileNode* node = GetNode(indexPath, followLinks);
    return node ? node->GetEntry() : GfmFileRef();
}

GfmFileRef GfmFileDatabase::FindEntry(const GPathName& path, bool followLinks) {
    GfmFileNode* node = FindNode(path, followLinks);
    return node ? node->GetEntry() : GfmFileRef();
}

GfmFileSingle* GfmFileDatabase::GetSingle(const GfmIndexPath& indexPath) {
    GfmFileRef entry = GetEntry(indexPath, true);
    return DatabaseOpIsKind(entry, GfmFileBase::kSingle) ? static_cast<GfmFileSingle*>(entry.Get()) : nullptr;
}

GfmFileCollection* GfmFileDatabase::GetCollection(const GfmIndexPath& indexPath) {
    GfmFileRef entry = GetEntry(indexPath, true);
    return DatabaseOpIsKind(entry, GfmFileBase::kCollection) ? static_cast<GfmFileCollection*>(entry.Get())
                                                             : nullptr;
}

GfmFileLink* GfmFileDatabase::GetLink(const GfmIndexPath& indexPath) {
    GfmFileRef entry = GetEntry(indexPath, false);
    return DatabaseOpIsKind(entry, GfmFileBase::kLink) ? static_cast<GfmFileLink*>(entry.Get()) : nullptr;
}

GfmFileSingle* GfmFileDatabase::FindSingle(const GPathName& path) {
    GfmIndexPath indexPath;
    return FindIndexPath(path, indexPath) ? GetSingle(indexPath) : nullptr;
}

GfmFileCollection* GfmFileDatabase::FindCollection(const GPathName& path) {
    GfmIndexPath indexPath;
    return FindIndexPath(path, indexPath) ? GetCollection(indexPath) : nullptr;
}

GfmFileLink* GfmFileDatabase::FindLink(const GPathName& path) {
    GfmIndexPath indexPath;
    return FindIndexPath(path, indexPath) ? GetLink(indexPath) : nullptr;
}

bool GfmFileDatabase::IsReadOnlyPath(const GPathName& path) const { return GfmReadOnlyFiles::Instance().Contains(path); }

bool GfmFileDatabase::IsReadOnly(const GfmIndexPath& indexPath) {
    GfmFileRef entry = GetEntry(indexPath, false);
    return entry && IsReadOnlyPath(entry->GetPathName());
}

GmMutator* GfmFileDatabase::GetCurrentImport() {
    if (!fCurrentImport) throw GSimpleException(2450);
    return fCurrentImport->GetMutator();
}

// ---------------------------------------------------------------------------
// Operations

void GfmFileDatabase::InsertEntry(const GfmIndexPath& indexPath, const GfmFileRef& entry, GfmFileNode* node) {
    GfmTreeChange change(GfmFileTree::kInsertNode);
    change.path = indexPath;
    change.node.reset(node ? node : new GfmFileNode(entry));
    if (!ApplyChange(change)) return;
    FollowUp(change);
    TellFolder(ParentPath(indexPath), 0, indexPath[indexPath.Count() - 1], 0);
}

bool GfmFileDatabase::Add(const GPathName& sourcePath, const GfmIndexPath& indexPath, GPathName& outPath,
                          int32_t& outStatus) {
    ProcessPendingRoots();
    outStatus = kAdded;
    if (GFileSystem::FileExistsNoThrow(sourcePath)) return AddFile(sourcePath, indexPath, outPath, outStatus);
    if (GFileSystem::FolderExistsNoThrow(sourcePath)) return AddFolder(sourcePath, indexPath, outPath);
    outStatus = kNotTaken;
    return false;
}

bool GfmFileDatabase::Add(const GPathName& sourcePath, const GfmIndexPath& indexPath, GPathName& outPath) {
    int32_t status = kAdded;
    return Add(sourcePath, indexPath, outPath, status);
}

bool GfmFileDatabase::AddFile(const GPathName& sourcePath, const GfmIndexPath& indexPath, GPathName& outPath,
                              int32_t& outStatus) {
    ProcessPendingRoots();
    const GfmIndexPath folderPath = ParentPath(indexPath);
    if (indexPath.Count() < 2 || IsReadOnly(folderPath) || !GfmMayRead(sourcePath)) {
        outStatus = kRefused;
        return false;
    }
    DatabaseOpImportScope scope(fCurrentImport);
    try {
        GfmFileCollection* collection = GetCollection(folderPath);
        if (!collection) {
            outStatus = kNotTaken;
            return false;
        }
        GFileType* type = collection->GetFileType();
        fCurrentImport = GfmFileBaseFactory::Instance().Acquire(sourcePath, type);
        if (!fCurrentImport) {
            outStatus = kNotTaken;
            return false;
        }
        try {
            Notify(kImporting);
        } catch (const GException&) {
        }
        GPathName copied;
        collection->CopyInto(sourcePath, copied);
        GfmFileRef entry = PrepareCopiedEntry(copied, type, GfmFileBase::kSingle, indexPath);
        if (!entry) {
            outStatus = kNotTaken;
            return false;
        }
        InsertEntry(indexPath, entry, nullptr);
        outPath = copied;
        outStatus = kAdded;
        return true;
    } catch (const GException&) {
        outStatus = kRefused;
        return false;
    }
}

bool GfmFileDatabase::UniqueStoredName(GfmFileNode* folder, GString& name) const {
    bool changed = false;
    if (!folder) return false;
    for (int32_t i = folder->ChildCount() - 1; i >= 0; --i) {
        const GfmFileRef& child = folder->ChildAt(i)->GetEntry();
        if (!child) continue;
        GString childName;
        child->GetName(childName);
        if (childName == name) {
            name = NextNameVariant(name, 0);
            changed = true;
            i = folder->ChildCount();
        }
    }
    return changed;
}

GfmFileRef GfmFileDatabase::PrepareCopiedEntry(const GPathName& path, GFileType* fileType, int32_t kind,
                                               const GfmIndexPath& indexPath) {
    if (kind != GfmFileBase::kSingle) return GfmFileBaseFactory::Instance().CreateByKind(path, fileType, kind);
    GfmAcquiredHolder acquired = GfmFileBaseFactory::Instance().Acquire(path, fileType);
    if (GFileSystem::FileExistsNoThrow(path) && !GFileSystem::IsWritable(path)) GFileSystem::SetWritable(path, true);
    if (!acquired) return GfmFileRef();
    if (GfmFileProperties* properties = DatabaseOpProperties(acquired.get())) {
        GString name;
        properties->GetName(name);
        if (UniqueStoredName(fTree->NodeAt(ParentPath(indexPath)), name)) {
            properties->SetName(name);
            acquired->Save();
        }
    }
    return GfmFileBaseFactory::Instance().CreateForPath(acquired->GetTarget(), fileType);
}

bool GfmFileDatabase::AddFolder(const GPathName& sourcePath, const GfmIndexPath& indexPath, GPathName& outPath) {
    ProcessPendingRoots();
    const GfmIndexPath folderPath = ParentPath(indexPath);
    if (indexPath.Count() < 2 || IsReadOnly(folderPath)) return false;
    GfmFileCollection* collection = GetCollection(folderPath);
    if (!collection || GPathName::IsSameOrInside(collection->GetPathName(), sourcePath)) return false;
    try {
        GfmFileNode* node = ImportFolder(sourcePath, *collection);
        if (!node) return false;
        outPath = node->GetEntry()->GetPathName();
        InsertEntry(indexPath, GfmFileRef(), node);
        return true;
    } catch (const GException&) {
        return false;
    }
}

GfmFileNode* GfmFileDatabase::ImportFolder(const GPathName& sourcePath, GfmFileCollection& collection) {
    // A source folder met again inside itself (through a symbolic link) or
    // nested too deep is not imported: the import would never end.
    if (fImportSources.Count() >= kMaxFolderDepth) return nullptr;
    for (int32_t i = 0; i < fImportSources.Count(); ++i) {
        try {
            if (fImportSources[i] == sourcePath || GFileSystem::IsSameFile(fImportSources[i], sourcePath))
                return nullptr;
        } catch (const GException&) {
            return nullptr;
        }
    }
    fImportSources.Append(sourcePath);
    struct SourceScope {
        GTable<GPathName>& sources;
        ~SourceScope() { sources.RemoveAt(sources.Count() - 1); }
    } scope{fImportSources};
    GPathName folder;
    collection.CreateSubCollection(sourcePath.GetLeafName(), folder);
    GfmFileRef entry = GfmFileBaseFactory::Instance().CreateForPath(folder, collection.GetFileType());
    if (!DatabaseOpIsKind(entry, GfmFileBase::kCollection)) return nullptr;
    std::unique_ptr<GfmFileNode> node(new GfmFileNode(entry));
    GfmFileCollection& created = *static_cast<GfmFileCollection*>(entry.Get());
    GTable<GPathName> items;
    for (GFileSystemIterator it(sourcePath, GFileSystemIterator::kFiles | GFileSystemIterator::kFolders, 0);
         it != GFileSystemIterator::End(); it.Advance())
        items.Append(*it.Current());
    for (int32_t i = 0; i < items.Count(); ++i) {
        if (GFileSystem::FolderExistsNoThrow(items[i])) {
            // Never the folder being written into.
            if (GPathName::IsSameOrInside(folder, items[i])) continue;
            GfmFileNode* child = ImportFolder(items[i], created);
            if (child) node->InsertChild(node->ChildCount(), child);
            continue;
        }
        DatabaseOpImportScope importScope(fCurrentImport);
        fCurrentImport = GfmFileBaseFactory::Instance().Acquire(items[i], collection.GetFileType());
        if (!fCurrentImport) continue;
        try {
            Notify(kImporting);
        } catch (const GException&) {
        }
        GPathName copied;
        created.CopyInto(items[i], copied);
        GfmFileRef file = GfmFileBaseFactory::Instance().CreateForPath(copied, collection.GetFileType());
        if (file) node->InsertChild(node->ChildCount(), new GfmFileNode(file));
    }
    return node.release();
}

bool GfmFileDatabase::NewFile(const GfmIndexPath& indexPath, const GString& name, GPathName& outPath) {
    ProcessPendingRoots();
    const GfmIndexPath folderPath = ParentPath(indexPath);
    // Like every other write, a new file honours the read-only list.
    if (indexPath.Count() < 2 || IsReadOnly(folderPath)) return false;
    GfmFileCollection* collection = GetCollection(folderPath);
    if (!collection) return false;
    GString stored = name.IsEmpty() ? GString("Untitled") : name;
    UniqueStoredName(fTree->NodeAt(folderPath), stored);
    try {
        GPathName made;
        collection->CreateFile(stored, made);
        if (made.GetString().IsEmpty()) return false;
        GfmFileRef entry = GfmFileBaseFactory::Instance().CreateForPath(made, collection->GetFileType());
        if (!entry) return false;
        InsertEntry(indexPath, entry, nullptr);
        outPath = entry->GetPathName();
        return true;
    } catch (const GException&) {
        return false;
    }
}

bool GfmFileDatabase::NewFolder(const GfmIndexPath& indexPath, const GString& name, GPathName& outPath) {
    ProcessPendingRoots();
    const GfmIndexPath folderPath = ParentPath(indexPath);
    if (indexPath.Count() < 2 || IsReadOnly(folderPath)) return false;
    GfmFileCollection* collection = GetCollection(folderPath);
    if (!collection) return false;
    try {
        GPathName made;
        collection->CreateSubCollection(name, made);
        GfmFileRef entry = GfmFileBaseFactory::Instance().CreateForPath(made, collection->GetFileType());
        if (!entry) return false;
        InsertEntry(indexPath, entry, nullptr);
        outPath = made;
        return true;
    } catch (const GException&) {
        return false;
    }
}

bool GfmFileDatabase::Delete(const GfmIndexPath& indexPath, bool withLinks) {
    ProcessPendingRoots();
    GfmFileNode* node = fTree->NodeAt(indexPath);
    if (!node || !node->GetEntry() || indexPath.Count() == 0 || IsReadOnly(indexPath)) return false;
    try {
        const GPathName path = node->GetEntry()->GetPathName();
        GfmFileNode* parent = node->GetParent();
        if (parent && DatabaseOpIsKind(parent->GetEntry(), GfmFileBase::kCollection))
            static_cast<GfmFileCollection*>(parent->GetEntry().Get())->DeletePath(path);
        else
            GFileSystem::MoveToTrash(path);
        GfmTreeChange change(GfmFileTree::kDetachNode);
        change.path = indexPath;
        if (!ApplyChange(change)) return false;
        if (withLinks) {
            GTable<GfmFileRef> files;
            CollectStoredFiles(change.node.get(), files);
            GTable<GPathName> links;
            for (int32_t i = 0; i < files.Count(); ++i) {
                GTable<GfmFileNode*> found;
                FindLinksTo(files[i]->GetPathName(), false, found);
                for (int32_t k = 0; k < found.Count(); ++k) links.Append(found[k]->GetEntry()->GetPathName());
            }
            for (int32_t i = links.Count() - 1; i >= 0; --i) {
                try {
                    GfmIndexPath linkPath;
                    if (!FindIndexPath(links[i], linkPath)) continue;
                    GfmFileNode* linkNode = fTree->NodeAt(linkPath);
                    GfmFileNode* linkParent = linkNode->GetParent();
                    if (linkParent && DatabaseOpIsKind(linkParent->GetEntry(), GfmFileBase::kCollection))
                        static_cast<GfmFileCollection*>(linkParent->GetEntry().Get())->DeletePath(links[i]);
                    GfmTreeChange removal(GfmFileTree::kDetachNode);
                    removal.path = linkPath;
                    ApplyChange(removal);
                } catch (const GException&) {
                }
            }
        } else {
            FollowUp(change);
        }
        return true;
    } catch (const GException&) {
        return false;
    }
}

bool GfmFileDatabase::Delete(const GPathName& path, bool withLinks) {
    GfmIndexPath indexPath;
    return FindIndexPath(path, indexPath) && Delete(indexPath, withLinks);
}

bool GfmFileDatabase::DeleteLink(const GfmIndexPath& indexPath) {
    return GetLink(indexPath) != nullptr && Delete(indexPath, false);
}

bool GfmFileDatabase::DeleteLink(const GPathName& path) {
    GfmIndexPath indexPath;
    return FindIndexPath(path, indexPath) && DeleteLink(indexPath);
}

bool GfmFileDatabase::Rename(const GfmIndexPath& indexPath, const GString& newName, GPathName& outPath) {
    ProcessPendingRoots();
    GfmFileNode* node = GetNode(indexPath, true);
    if (!node || !node->GetEntry()) return false;
    GfmIndexPath path;
    fTree->GetIndexPath(node, path);
    if (path.Count() == 0 || IsReadOnly(path)) return false;
    const GfmFileRef entry = node->GetEntry();
    try {
        if (entry->GetKind() == GfmFileBase::kCollection) {
            GPathName target = entry->GetPathName().GetParent();
            target.AppendText(GfmFileNameFrom(newName));
            MakeUniqueFolderPath(target, 0);
            GPathName renamed(entry->GetPathName());
            GFileSystem::RenameFolder(renamed, target.GetLeafName());
            GfmFileRef fresh =
                GfmFileBaseFactory::Instance().CreateCollection(renamed, entry->GetFileType(), false, true);
            if (!fresh) {
                GfmTreeChange removal(GfmFileTree::kDetachNode);
                removal.path = path;
                if (ApplyChange(removal)) FollowUp(removal);
                return false;
            }
            GfmTreeChange change(GfmFileTree::kReplaceEntry);
            change.path = path;
            change.node.reset(new GfmFileNode(fresh));
            ApplyChange(change);
            RefreshSubtree(path);
            FollowUp(change);
            TellFolder(ParentPath(path), 0, path[path.Count() - 1], 0);
            outPath = renamed;
            return true;
        }
        if (entry->GetKind() != GfmFileBase::kSingle) return false;
        GfmAcquiredHolder acquired = GfmFileBaseFactory::Instance().Acquire(entry->GetPathName(), entry->GetFileType());
        GfmFileProperties* properties = DatabaseOpProperties(acquired.get());
        if (!properties) return false;
        if (!GFileSystem::IsWritable(entry->GetPathName())) GFileSystem::SetWritable(entry->GetPathName(), true);
        properties->SetName(newName);
        if (!acquired->Save()) return false;
        acquired.reset();
        GfmSideRecords* side = SideRecordsOf(path);
        GfmSideRecords none;
        GfmFileRef fresh = MakeEntry(entry->GetPathName(), entry->GetFileType(), side ? *side : none);
        if (fresh) {
            GfmTreeChange change(GfmFileTree::kReplaceEntry);
            change.path = path;
            change.node.reset(new GfmFileNode(fresh));
            if (ApplyChange(change)) {
                FollowUp(change);
                TellFolder(ParentPath(path), 0, path[path.Count() - 1], 0);
            }
        }
        const GPathName synced = SyncFileName(entry->GetPathName());
        if (fTree->NodeAt(indexPath) == node || FindNode(synced, false) == fTree->NodeAt(indexPath))
            outPath = synced;
        else
            outPath = fTree->NodeAt(indexPath) ? fTree->NodeAt(indexPath)->GetEntry()->GetPathName() : synced;
        return true;
    } catch (const GException&) {
        return false;
    }
}

bool GfmFileDatabase::Rename(const GPathName& path, const GString& newName, GPathName& outPath) {
    GfmIndexPath indexPath;
    return FindIndexPath(path, indexPath) && Rename(indexPath, newName, outPath);
}

bool GfmFileDatabase::Rename(const GPathName& path, const GString& newName) {
    GPathName out;
    return Rename(path, newName, out);
}

GPathName GfmFileDatabase::SyncFileName(const GPathName& path) {
    try {
        GfmFileNode* node = FindNode(path, true);
        if (!node || !DatabaseOpIsKind(node->GetEntry(), GfmFileBase::kSingle)) return path;
        const GfmFileRef entry = node->GetEntry();
        const GPathName& filePath = entry->GetPathName();
        GString name;
        entry->GetName(name);
        const GString base = GfmFileNameFrom(name);
        GString extension;
        if (base == DatabaseOpBaseName(filePath, extension)) return path;
        GPathName target = filePath.GetParent();
        target.AppendText(DatabaseOpLeaf(base, extension));
        if (GFileSystem::FileExistsNoThrow(target) || GFileSystem::FolderExistsNoThrow(target)) return path;
        GPathName renamed(filePath);
        GFileSystem::RenameFile(renamed, target.GetLeafName(), nullptr, false);
        GfmFileRef fresh = GfmFileBaseFactory::Instance().CreateByKind(renamed, entry->GetFileType(), entry->GetKind());
        GfmIndexPath indexPath;
        if (!fresh || !fTree->GetIndexPath(node, indexPath)) return renamed;
        GfmTreeChange change(GfmFileTree::kReplaceEntry);
        change.path = indexPath;
        change.node.reset(new GfmFileNode(fresh));
        if (ApplyChange(change)) {
            FollowUp(change);
            TellFolder(ParentPath(indexPath), 1, indexPath[indexPath.Count() - 1], 0);
        }
        return fresh->GetPathName();
    } catch (const GException&) {
        return path;
    }
}

bool GfmFileDatabase::CreateLink(const GfmIndexPath& indexPath, const GfmIndexPath& targetIndexPath,
                                 GPathName& outLinkPath) {
    ProcessPendingRoots();
    const GfmIndexPath folderPath = ParentPath(indexPath);
    GfmFileNode* folder = fTree->NodeAt(folderPath);
    // Like every other write, a new link honours the read-only list.
    if (indexPath.Count() < 2 || !folder || !folder->GetEntry() || IsReadOnly(folderPath)) return false;
    GfmFileRef target = GetEntry(targetIndexPath, false);
    if (!target) return false;
    try {
        GString name;
        target->GetName(name);
        GString leaf = GfmFileNameFrom(name);
        leaf.Append(GString(".ln_"));
        GPathName linkPath(folder->GetEntry()->GetPathName());
        linkPath.AppendText(leaf);
        MakeUniqueFilePath(linkPath, 0);
        outLinkPath = linkPath;
        GfmFileRef link = GfmFileBaseFactory::Instance().CreateLinkFile(linkPath, *target);
        GfmTreeChange change(GfmFileTree::kInsertNode);
        change.path = indexPath;
        change.node.reset(new GfmFileNode(link));
        if (!ApplyChange(change)) return false;
        TellFolder(folderPath, 0, indexPath[indexPath.Count() - 1], 0);
        return true;
    } catch (const GException&) {
        return false;
    }
}

bool GfmFileDatabase::CreateLink(const GfmIndexPath& indexPath, const GPathName& targetPath, GPathName& outLinkPath) {
    GfmIndexPath target;
    return FindIndexPath(targetPath, target) && CreateLink(indexPath, target, outLinkPath);
}

bool GfmFileDatabase::CreateLink(const GPathName& folderPath, const GfmIndexPath& targetIndexPath,
                                 GPathName& outLinkPath) {
    GfmIndexPath folder;
    if (!FindIndexPath(folderPath, folder)) return false;
    GfmFileNode* node = fTree->NodeAt(folder);
    folder.Append(node ? node->ChildCount() : 0);
    return CreateLink(folder, targetIndexPath, outLinkPath);
}

bool GfmFileDatabase::CreateLink(const GPathName& folderPath, const GPathName& targetPath, GPathName& outLinkPath) {
    GfmIndexPath target;
    return FindIndexPath(targetPath, target) && CreateLink(folderPath, target, outLinkPath);
}

bool GfmFileDatabase::CreateLink(const GPathName& folderPath, const GPathName& targetPath) {
    GPathName out;
    return CreateLink(folderPath, targetPath, out);
}

bool GfmFileDatabase::MoveItem(const GfmIndexPath& sourceIndexPath, const GfmIndexPath& targetIndexPath,
                               GPathName& outPath, bool move) {
    ProcessPendingRoots();
    GfmFileRef source = GetEntry(sourceIndexPath, false);
    const GfmIndexPath targetFolder = ParentPath(targetIndexPath);
    if (!source || sourceIndexPath.Count() == 0 || targetIndexPath.Count() < 2 || IsReadOnly(targetFolder))
        return false;
    GfmFileCollection* collection = GetCollection(targetFolder);
    // Nothing can be placed in a folder of no collection or of another type.
    if (!collection || collection->GetFileType() != source->GetFileType()) return false;
    try {
        GString name;
        source->GetName(name);
        GString leaf = GfmFileNameFrom(name);
        if (source->GetKind() == GfmFileBase::kSingle && source->GetFileType()) {
            leaf.Append(GString("."));
            leaf.Append(source->GetFileType()->GetExtension());
        }
        GPathName target(collection->GetPathName());
        target.AppendText(leaf);
        const GfmIndexPath sourceFolder = ParentPath(sourceIndexPath);
        bool sameFolder = move && sourceFolder.Count() == targetFolder.Count();
        for (int32_t i = 0; sameFolder && i < sourceFolder.Count(); ++i) sameFolder = sourceFolder[i] == targetFolder[i];
        if (sameFolder) {
            TellFolder(targetFolder, 2, sourceIndexPath[sourceIndexPath.Count() - 1],
                       targetIndexPath[targetIndexPath.Count() - 1]);
            outPath = target;
            return true;
        }
        // A folder never goes into itself.
        if (GPathName::IsSameOrInside(collection->GetPathName(), source->GetPathName())) return false;
        if (!TransferOnDisk(source->GetPathName(), target, move)) return false;
        GfmFileRef entry = PrepareCopiedEntry(target, source->GetFileType(), source->GetKind(), targetIndexPath);
        if (!entry) return false;
        GfmIndexPath placed(targetIndexPath);
        if (move) {
            // The target folder is held by its node: the move may shift its position.
            GfmFileNode* folderNode = fTree->NodeAt(targetFolder);
            GfmTreeChange moving(GfmFileTree::kMoveNode);
            moving.path = sourceIndexPath;
            moving.target = targetIndexPath;
            ApplyChange(moving);
            GfmFileNode* moved = nullptr;
            for (int32_t i = 0; folderNode && i < folderNode->ChildCount(); ++i)
                if (folderNode->ChildAt(i)->GetEntry() == source) moved = folderNode->ChildAt(i);
            if (!moved || !fTree->GetIndexPath(moved, placed)) return false;
            GfmTreeChange replace(GfmFileTree::kReplaceEntry);
            replace.path = placed;
            replace.node.reset(new GfmFileNode(entry));
            ApplyChange(replace);
            if (entry->GetKind() == GfmFileBase::kCollection) RefreshSubtree(placed);
            FollowUp(replace);
        } else {
            GfmTreeChange insert(GfmFileTree::kInsertNode);
            insert.path = targetIndexPath;
            insert.node.reset(new GfmFileNode(entry));
            ApplyChange(insert);
            if (entry->GetKind() == GfmFileBase::kCollection) RefreshSubtree(targetIndexPath);
            FollowUp(insert);
        }
        GfmIndexPath now;
        if (FindIndexPath(entry->GetPathName(), now))
            TellFolder(ParentPath(now), 0, now[now.Count() - 1], 0);
        outPath = entry->GetPathName();
        outPath = SyncFileName(outPath);
        return true;
    } catch (const GException&) {
        return false;
    }
}

bool GfmFileDatabase::MoveItem(const GPathName& sourcePath, const GfmIndexPath& targetIndexPath, GPathName& outPath) {
    GfmIndexPath source;
    return FindIndexPath(sourcePath, source) && MoveItem(source, targetIndexPath, outPath, false);
}

bool GfmFileDatabase::TransferOnDisk(const GPathName& sourcePath, GPathName& targetPath, bool move) {
    try {
        if (GFileSystem::FileExistsNoThrow(sourcePath)) {
            MakeUniqueFilePath(targetPath, 0);
            GFileSystem::CopyFile(sourcePath, targetPath, false, false);
            if (move) GFileSystem::DeleteFile(sourcePath);
            return true;
        }
        if (!GFileSystem::FolderExistsNoThrow(sourcePath)) return false;
        if (move) {
            // Every child moves, hidden ones (the sorting file) included, and
            // the source folder goes only once it is empty: nothing that was
            // not moved is ever deleted.
            MakeUniqueFolderPath(targetPath, 0);
            GFileSystem::CreateFolder(targetPath);
            GTable<GPathName> items;
            for (GFileSystemIterator it(sourcePath,
                                        GFileSystemIterator::kFiles | GFileSystemIterator::kFolders |
                                            GFileSystemIterator::kShortcuts | GFileSystemIterator::kHidden,
                                        0);
                 it != GFileSystemIterator::End(); it.Advance())
                items.Append(*it.Current());
            for (int32_t i = 0; i < items.Count(); ++i) {
                GPathName moved;
                if (GFileSystem::FolderExistsNoThrow(items[i]) && !GFileSystem::IsShortcut(items[i]))
                    GFileSystem::MoveFolder(items[i], targetPath, moved, false);
                else
                    GFileSystem::MoveFile(items[i], targetPath, false, moved);
            }
            GFileSystem::RemoveItem(sourcePath);
            return true;
        }
        MakeUniqueFolderPath(targetPath, 0);
        GFileSystem::CreateFolder(targetPath);
        for (GFileSystemIterator it(sourcePath, GFileSystemIterator::kFiles | GFileSystemIterator::kFolders, 0);
             it != GFileSystemIterator::End(); it.Advance()) {
            const GPathName item = *it.Current();
            GPathName into;
            if (GFileSystem::FolderExistsNoThrow(item))
                GFileSystem::CopyFolder(item, targetPath, into, false);
            else
                GFileSystem::CopyFileIntoFolder(item, targetPath, into, false);
        }
        return true;
    } catch (const GException&) {
        return false;
    }
}

bool GfmFileDatabase::Export(const GPathName& path, const GPathName& targetPath, bool overwrite) {
    GfmIndexPath indexPath;
    if (!FindIndexPath(path, indexPath)) return false;
    GfmFileRef entry = GetEntry(indexPath, false);
    if (DatabaseOpIsKind(entry, GfmFileBase::kCollection)) return ExportFolder(indexPath, targetPath);
    if (DatabaseOpIsKind(entry, GfmFileBase::kSingle)) return ExportFile(indexPath, targetPath, overwrite);
    return false;
}

bool GfmFileDatabase::ExportFile(const GfmIndexPath& indexPath, const GPathName& targetPath, bool overwrite) {
    if (IsReadOnlyPath(targetPath)) return false;
    GfmFileNode* node = GetNode(indexPath, false);
    if (!node || !node->GetEntry()) return false;
    try {
        const GPathName source = node->GetEntry()->GetPathName();
        GPathName target = targetPath.GetParent();
        target.AppendText(GfmFileNameFrom(targetPath.GetLeafName()));
        if (!overwrite) MakeUniqueFilePath(target, 0);
        GfmFileNode* parent = node->GetParent();
        if (parent && DatabaseOpIsKind(parent->GetEntry(), GfmFileBase::kCollection))
            static_cast<GfmFileCollection*>(parent->GetEntry().Get())->CopyFile(source, target, overwrite);
        else
            GFileSystem::CopyFile(source, target, overwrite, true);
        return true;
    } catch (const GException&) {
        return false;
    }
}

void GfmFileDatabase::ExportFolder(const GPathName& folderPath, const GPathName& targetParentFolder,
                                   GFileType* fileType) {
    try {
        GfmIndexPath indexPath;
        if (!FindIndexPath(folderPath, indexPath)) return;
        GfmFileNode* node = fTree->NodeAt(indexPath);
        if (!node || !DatabaseOpIsKind(node->GetEntry(), GfmFileBase::kCollection)) return;
        GString name;
        node->GetEntry()->GetName(name);
        GPathName folder(targetParentFolder);
        folder.AppendText(GfmFileNameFrom(name));
        MakeUniqueFolderPath(folder, 31);
        GFileSystem::CreateFolder(folder);
        // The children are taken first: exporting into a folder of the
        // database may change the tree.
        GTable<GfmFileRef> children;
        for (int32_t i = 0; i < node->ChildCount(); ++i) children.Append(node->ChildAt(i)->GetEntry());
        for (int32_t i = 0; i < children.Count(); ++i) {
            const GfmFileRef& child = children[i];
            if (!child) continue;
            if (child->GetKind() == GfmFileBase::kCollection) {
                // Never into its own copy.
                if (!GPathName::IsSameOrInside(folder, child->GetPathName()))
                    ExportFolder(child->GetPathName(), folder, fileType);
                continue;
            }
            GString leaf = child->GetPathName().GetLeafName();
            GfmAcquiredHolder acquired = GfmFileBaseFactory::Instance().Acquire(child->GetPathName(), fileType);
            if (GfmFileProperties* properties = DatabaseOpProperties(acquired.get())) {
                GString stored;
                properties->GetName(stored);
                leaf = GfmFileNameFrom(stored);
                if (fileType && !fileType->GetExtension().IsEmpty()) {
                    leaf.Append(GString("."));
                    leaf.Append(fileType->GetExtension());
                }
            }
            GPathName target(folder);
            target.AppendText(GfmFileNameFrom(leaf));
            MakeUniqueFilePath(target, 31);
            GfmIndexPath childPath;
            if (FindIndexPath(child->GetPathName(), childPath)) ExportFile(childPath, target, true);
        }
    } catch (const GException&) {
    }
}

bool GfmFileDatabase::ExportFolder(const GfmIndexPath& indexPath, const GPathName& targetParentFolder) {
    if (IsReadOnlyPath(targetParentFolder)) return false;
    GfmFileCollection* collection = GetCollection(indexPath);
    if (!collection) return false;
    ExportFolder(collection->GetPathName(), targetParentFolder, collection->GetFileType());
    return true;
}

void GfmFileDatabase::MakeUniqueFilePath(GPathName& path, int32_t maxLength) {
    GString extension;
    GString base = DatabaseOpBaseName(path, extension);
    const GPathName folder = path.GetParent();
    auto place = [&]() {
        path = folder;
        path.AppendText(DatabaseOpLeaf(base, extension));
    };
    const int32_t sum = base.UnitLength() + extension.UnitLength();
    if (maxLength != 0 && sum >= maxLength) {
        const int32_t cut = sum - maxLength + 1;
        if (base.UnitLength() - cut >= 1) {
            base.Remove(base.UnitLength() - cut, cut);
            place();
        }
    }
    for (;;) {
        GfmIndexPath found;
        const bool stored = FindIndexPath(path, found) && DatabaseOpIsKind(GetEntry(found, false), GfmFileBase::kSingle);
        if (!stored && !GFileSystem::FileExistsNoThrow(path)) return;
        base = NextNameVariant(base, 0);
        place();
    }
}

void GfmFileDatabase::MakeUniqueFolderPath(GPathName& path, int32_t maxLength) {
    GString extension;
    GString base = DatabaseOpBaseName(path, extension);
    GString leaf = path.GetLeafName();
    leaf.ConvertToUnicode();
    // The part after the base name (an extension) stays as it is.
    const GString rest = leaf.Mid(base.UnitLength(), -1);
    const GPathName folder = path.GetParent();
    auto place = [&]() {
        GString l(base);
        l.Append(rest);
        path = folder;
        path.AppendText(l);
    };
    if (maxLength != 0 && base.UnitLength() > maxLength) {
        base.Remove(maxLength, base.UnitLength() - maxLength);
        place();
    }
    for (;;) {
        GfmIndexPath found;
        const bool stored =
            FindIndexPath(path, found) && DatabaseOpIsKind(GetEntry(found, false), GfmFileBase::kCollection);
        if (!stored && !GFileSystem::FolderExistsNoThrow(path) && !GFileSystem::FileExistsNoThrow(path)) return;
        base = NextNameVariant(base, 0);
        place();
    }
}
