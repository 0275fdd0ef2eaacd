#pragma once
// Whether a candidate preflight profile (the one a document was checked
// with) is the same as a reference profile (the one required), or at least
// as strict, or neither. Categories are walked in a fixed order and, inside
// each, its checks: the on/off rule, the report-level rule and the setting
// operator of the check. Afterwards `identical` reads as "Match", only
// `compatible` as "Stricter", neither as "No match".
//
// Both profiles are deep-copied into a scratch document of the comparison;
// the given profiles are never changed. Unsupported or differing format
// versions end in "No match", never in an exception. Errors while reading
// an embedded action-list file leave Run as engine exceptions.
#include <cstdint>
#include <memory>

#include "GTable.h"

class GODocument;
class GmProfile;

class GmtPCComparison {
public:
    GmtPCComparison(const GmProfile* candidate, const GmProfile* reference);
    ~GmtPCComparison();
    GmtPCComparison(const GmtPCComparison&) = delete;
    GmtPCComparison& operator=(const GmtPCComparison&) = delete;

    // Computes the flags; meant to be called once.
    void Run();
    // True when a category ended the walk ("No match").
    bool CompareCategories();

    bool identical = true;
    bool compatible = true;

private:
    std::unique_ptr<GODocument> fScratch;
    std::unique_ptr<GmProfile> fCandidate;
    std::unique_ptr<GmProfile> fReference;

    friend struct GmtPCCategoryFunctions;
};

// The check keys of each category enable key, as the category's on/off
// rule looks at them; null for a key that names no category.
namespace GmtPCCategoryTable {
const GTable<int32_t>* ChecksOf(int32_t category);
}
