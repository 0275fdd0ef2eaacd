#pragma once
// The two special folders of a file database's tree: the folder of the
// user's favourites (links to stored files) and the folder of recently used
// files. Each answers whether a path or an index path lies in it; while its
// folder is empty every answer is no.
#include <cstdint>

#include "GPathName.h"
#include "GSubject.h"
#include "GfmFileDatabase.h"
#include "GfmtToolBase.h"

class GfmtBuiltInDatabases;
class GfmtMounting;
class GfmtOrdering;

class GfmtFavorites : public GfmtToolBase, public GSubject {
public:
    GfmtFavorites(GfmFileDatabase* database, GfmtMounting* mounting);
    // A set favourites folder is taken out of the mounted folders.
    ~GfmtFavorites() override;

    void SetFolder(const GPathName& folder) { fFolder = folder; }
    const GPathName& GetFolder() const { return fFolder; }
    bool HasFolder() const;
    bool Contains(const GPathName& path) const;
    // The tree node of the folder, or null.
    GfmFileNode* GetNode() const;
    // The length of the folder's index path when it begins the given one;
    // -1 otherwise.
    int32_t PrefixLength(const GfmIndexPath& indexPath) const;
    bool IsUnder(const GfmIndexPath& indexPath) const;

private:
    GfmFileDatabase* fDatabase;
    GfmtMounting* fMounting;
    GPathName fFolder;
    GPathName fUnused;
};

class GfmtRecents : public GfmtToolBase, public GSubject {
public:
    // The recent files need none of the built-in databases, the mounting
    // and the ordering the tools are made with.
    GfmtRecents(GfmFileDatabase* database, GfmtBuiltInDatabases* builtIn, GfmtMounting* mounting,
                GfmtOrdering* ordering);

    void SetFolder(const GPathName& folder) { fFolder = folder; }
    const GPathName& GetFolder() const { return fFolder; }
    bool HasFolder() const;
    bool Contains(const GPathName& path) const;
    bool IsUnder(const GfmIndexPath& indexPath) const;

private:
    GfmFileDatabase* fDatabase;
    GPathName fFolder;
    GPathName fUnused;
};
