#pragma once
// Check that reports a document whose named destinations include names
// nothing in the document refers to (identity 3154): names of the catalog's
// "Dests" dictionary against the destinations used as names, then the keys
// of the "Dests" name tree against those used as strings. At most one hit.
#include <cstdint>
#include <set>
#include <string>

#include "GOVCheck.h"

class GADict;
class GAVGetUsedDests;

class GOVCheckUnusedDests : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 3154;
    // Nesting of a name tree that is followed; deeper is a damaged tree.
    static constexpr int32_t kMaxTreeDepth = 64;

    GOVCheckUnusedDests();
    GOVCheckUnusedDests(const GOVCheckUnusedDests& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogDocument(GODocument* document) override;

    // The destinations the objects reachable from the catalog use.
    static void CollectUsed(const GADict& catalog, GAVGetUsedDests& out);
    // Whether the catalog names a destination nothing uses.
    static bool HasUnused(const GADict& catalog);
    // Whether a key of the name tree below `node` is not in `used`; each key
    // met is taken out of `used`, so a key listed twice counts as unused
    // the second time. A tree whose Kids loop or nest beyond kMaxTreeDepth
    // raises the object layer's wrong-type error.
    static bool TreeHasUnused(const GADict& node, std::set<std::string>& used);
};
