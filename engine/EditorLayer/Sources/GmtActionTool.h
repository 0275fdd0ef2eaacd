#pragma once
// The catalogue behind the add-action panel of the action-list editor: which
// actions (visitor identities) stand in which category, the display name of
// every action the visitor registry can make, the user's favourite and
// recently used actions, and the family bit of an action for the panel's
// family filter. The categories are fixed; the favourites and the recent
// list live between runs in two list files whose paths the application sets
// once at start-up, shared by every tool.
#include <cstdint>

#include "GDict.h"
#include "GPathName.h"
#include "GString.h"
#include "GTable.h"

class GOVisitorBase;

class GmtActionTool {
public:
    // Category bits.
    static constexpr uint32_t kCategoryAll = 1;
    static constexpr uint32_t kCategoryRecent = 2;
    static constexpr uint32_t kCategoryFavorites = 4;
    static constexpr uint32_t kLastCategory = 32768;
    // Family filter bits.
    static constexpr int32_t kFamilyBitSelect = 1;
    static constexpr int32_t kFamilyBitChange = 2;
    static constexpr int32_t kFamilyBitCheck = 4;
    static constexpr int32_t kFamilyBitInform = 8;
    static constexpr int32_t kFamilyBitGroup = 16;

    static constexpr int32_t kRecentLimit = 10;

    // The list files (both start empty: nothing is read or written then).
    static void SetRecentListFile(const GPathName& path);
    static void SetFavoriteListFile(const GPathName& path);
    static const GPathName& GetRecentListFile();
    static const GPathName& GetFavoriteListFile();

    // The family bit of the action the registry makes for the identity; 1
    // when it makes none.
    static int32_t GetFamilyFilterBit(int32_t identity);
    // The family bit of a visitor at hand; 0 for none.
    static int32_t GetVisitorFamilyFilterBit(const GOVisitorBase* visitor);
    // The engine string of a category's display name; 0 for anything that
    // is no category bit.
    static int32_t GetCategoryNameString(uint32_t category);

    // Loads both lists and builds the all list, the names and the masks.
    GmtActionTool();
    // Saves both lists.
    virtual ~GmtActionTool();
    GmtActionTool(const GmtActionTool&) = delete;
    GmtActionTool& operator=(const GmtActionTool&) = delete;

    // For 1, 2 and 4 `out` becomes a copy of the all, recent or favourite
    // list; for the fixed categories their list is appended; anything else
    // leaves `out` alone.
    void GetCategoryActions(uint32_t category, GTable<int32_t>& out) const;
    // The OR of the bits of every category that lists the identity.
    int32_t GetCategoryMask(int32_t identity) const;
    // The recorded display name, or a shared empty string.
    const GString& GetActionName(int32_t identity) const;
    // The first identity (in the name dictionary's order) of that name; 0
    // when none.
    int32_t FindActionByName(const GString& name) const;
    int32_t GetCategoryCount() const;

    const GTable<int32_t>& GetAllActions() const { return fAll; }
    const GTable<int32_t>& GetRecentActions() const { return fRecent; }
    const GTable<int32_t>& GetFavoriteActions() const { return fFavorites; }

    void AddFavorite(int32_t identity);
    void RemoveFavorite(int32_t identity);
    // An action used again moves to the newest end; the oldest one goes
    // only when a new action joins a full list.
    void AddRecent(int32_t identity);

private:
    void BuildAllActions();
    void RebuildCategoryMasks();

    GDict<int32_t, int32_t> fMasks;
    GDict<int32_t, GString> fNames;
    GTable<int32_t> fAll;
    GTable<int32_t> fRecent;
    GTable<int32_t> fFavorites;
    int32_t fRecentLimit;
};
