#pragma once
// The action check that counts every action dictionary of the file by type
// (identity 4606) and the fix that removes every action dictionary
// (identity 3212).
#include <cstdint>

#include "GOVChange.h"
#include "GOVCheck.h"
#include "GTable.h"

class GOVCheckActionsByType : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 4606;

    // The codes of the action types that are not reported.
    explicit GOVCheckActionsByType(const GTable<int32_t>& excluded = GTable<int32_t>());
    GOVCheckActionsByType(const GOVCheckActionsByType& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;
    void LogDocument(GODocument* document) override;

    const GTable<int32_t>& GetExcluded() const { return fExcluded; }

private:
    GTable<int32_t> fExcluded;
};

class GOVChangeRemoveActions : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3212;

    GOVChangeRemoveActions();
    GOVChangeRemoveActions(const GOVChangeRemoveActions& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;

    // Removes every action dictionary reachable from the catalog; 3 when it
    // removed any.
    int32_t ChangeDocument(GODocument* document) override;

    int32_t GetRemovedCount() const { return fRemoved; }

private:
    int32_t fRemoved = 0;
};
