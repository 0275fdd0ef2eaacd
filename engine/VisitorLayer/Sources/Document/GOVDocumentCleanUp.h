#pragma once
// Fixes that remove what a finished document no longer needs: resources no
// content uses (identity 4336), named destinations nothing refers to (3187)
// and the certified edit history of the certify workflow (2101). None has
// settings.
#include <cstdint>
#include <set>
#include <string>

#include "GOVChange.h"

class GADict;
class GrRecordConfiguration;

class GOVChangeCleanRes : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4336;

    GOVChangeCleanRes();
    GOVChangeCleanRes(const GOVChangeCleanRes& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    // Every content kind ends here: a content marked changed is generated
    // anew when the document is written, with only the resources it uses.
    int32_t ChangeBeginContent(GOContent* object) override;
};

class GOVChangeRemoveUnusedDests : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3187;

    GOVChangeRemoveUnusedDests();
    GOVChangeRemoveUnusedDests(const GOVChangeRemoveUnusedDests& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeDocument(GODocument* document) override;

    // What pruning a name-tree node did to its subtree.
    struct PruneResult {
        bool changed = false;
        bool empty = false;
    };
    // Prunes the destination name tree below `node` against the used
    // strings; a used key is taken out of `used` when its pair is kept, so
    // only the last pair of a key (in tree order) stays. Nodes met twice and
    // nodes deeper than the limit are left as they are.
    static PruneResult PruneNameTree(const GADict& node, std::set<std::string>& used);

    static constexpr int32_t kMaxTreeDepth = 64;
};

class GOVChangeRemoveCWInfo : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 2101;

    GOVChangeRemoveCWInfo();
    GOVChangeRemoveCWInfo(const GOVChangeRemoveCWInfo& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeDocument(GODocument* document) override;

    GrRecordConfiguration* GetRemovedConfiguration() const { return fRemoved; }
    GrRecordConfiguration* GetFailedConfiguration() const { return fFailed; }

    // Set to 1 when the run that ends certifying adds the action; it is not
    // stored with the action.
    void SetOption(int32_t option) { fOption = option; }
    int32_t GetOption() const { return fOption; }

private:
    GrRecordConfiguration* fRemoved = nullptr;
    GrRecordConfiguration* fFailed = nullptr;
    int32_t fOption = 0;
};
