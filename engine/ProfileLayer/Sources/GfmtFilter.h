#pragma once
// Which nodes of a file database's tree the browser shows: a search text
// split into lower-case words, found in the entry texts that the option bits
// choose; a short history of earlier texts; whether empty top-level
// categories are shown; and folders that one view hides. Observers hear
// code 10 for every change.
#include <cstdint>

#include "GPathName.h"
#include "GString.h"
#include "GSubject.h"
#include "GTable.h"
#include "GfmFileDatabase.h"
#include "GfmtToolBase.h"

class GfmtMounting;

class GfmtFilter : public GfmtToolBase, public GSubject {
public:
    static constexpr int32_t kChanged = 10;
    // Option bits: the texts a search looks in.
    static constexpr int32_t kSearchName = 1;
    static constexpr int32_t kSearchAuthor = 2;
    static constexpr int32_t kSearchCompany = 4;
    static constexpr int32_t kSearchDescription = 8;
    static constexpr int32_t kHistoryLength = 10;

    GfmtFilter(GfmFileDatabase* database, GfmtMounting* mounting);
    // The view settings of `other` without its search: text, options,
    // history and words start from their defaults.
    GfmtFilter(const GfmtFilter& other);

    const GString& GetText() const { return fText; }
    int32_t GetOptions() const { return fOptions; }
    const GTable<GString>& GetHistory() const { return fHistory; }
    const GTable<GString>& GetWords() const { return fWords; }
    bool GetShowEmptyMainCategories() const { return fShowEmptyMainCategories; }

    void SetText(const GString& text);
    void SetOptions(int32_t options);

    bool IsFolderShown(const GPathName& path) const;
    void SetFolderShown(const GPathName& folder, bool shown);

    // Whether the browser shows the node.
    bool Matches(GfmFileNode* node, bool ignoreText) const;

protected:
    void LoadSettings() override;
    void SaveSettings() override;

private:
    void MakeWords();
    void UpdateHistory(const GString& text);
    bool MatchesNode(GfmFileNode* node, bool ignoreText, GTable<GfmFileNode*>& visiting) const;
    bool MatchesWords(const GfmFileBase& entry) const;
    // Removes the hidden folders that are the folder or lie inside it.
    bool RemoveHiddenInside(const GPathName& folder);

    GfmFileDatabase* fDatabase;
    GfmtMounting* fMounting;
    GString fText;
    int32_t fOptions;
    GTable<GString> fHistory;
    bool fShowEmptyMainCategories;
    int32_t fSpareNumber;
    GTable<GString> fWords;
    GTable<GPathName> fHiddenFolders;
};
