/*
 * Turns a list of reference files into one code in successive passes over a table of entries. The
 * first pass compares each entry whose mode asks for it and picks up the profile name of the
 * reference. The second uses those names to give namesakes a common mode, and the third marks
 * namesakes whose results disagree, so neither can move ahead of the first. The last steps pick
 * one code per entry, rank these codes into the overall one and collect the names that fit it.
 */
#include "GmtPCMatchProfileList.h"

#include "GProgressStep.h"
#include "GmAcquiredFile.h"
#include "GmProfile.h"
#include "GmtPCComparison.h"

namespace {

// Both result fields and the overall code share this numbering, so either field of an entry can be
// handed out unchanged as its code.
constexpr int32_t kMlIdentical = 0;
constexpr int32_t kMlNo = 1;
constexpr int32_t kMlStricter = 2;
constexpr int32_t kMlIdenticalConflict = 3;
constexpr int32_t kMlStricterConflict = 4;
constexpr int32_t kMlNotCompared = 5;
constexpr int32_t kMlInvalidCandidate = 6;

// One reference with its working state. Both result fields are kept for each entry, whatever its
// mode, because the mode may still be widened by a namesake after the first comparison.
struct GmtPCProfileListEntry {
    GPathName path;
    bool compare = false;
    bool stricterAllowed = false;
    bool hasNamesake = false;
    // This value remains when the mode asks for no comparison or the file cannot be acquired.
    int32_t identical = kMlNotCompared;
    int32_t compatible = kMlNotCompared;
    GString name;

    bool Takes() const { return compare || stricterAllowed; }
};

// Compares the candidate with the reference file of the entry; false, with
// the codes left alone, when the file cannot be acquired.
bool MlCompare(GmtPCProfileListEntry& entry, const GmProfile* candidate, bool takeName) {
    // The reference pointer comes from this object, which therefore has to live until the
    // comparison has run.
    GmAcquiredProfile acquired(entry.path);
    GmProfile* reference = acquired.IsValid() ? acquired.GetProfile() : nullptr;
    if (!reference || !reference->IsValid()) return false;
    if (takeName) reference->GetName(entry.name);
    GmtPCComparison comparison(candidate, reference);
    comparison.Run();
    // Two flags become two codes: with only `identical` lowered the entry holds 1 and 2, with both
    // lowered it holds 1 and 1.
    entry.identical = comparison.identical ? kMlIdentical : kMlNo;
    entry.compatible = comparison.compatible ? kMlStricter : kMlNo;
    return true;
}

}  // namespace

int32_t GmtPCMatchProfileList(const std::vector<GmtPCProfileListItem>& items, const GmProfile* candidate,
                              GTable<GString>& names, std::vector<std::pair<GString, int32_t>>* results) {
    names.RemoveAll();
    if (results) results->clear();
    std::vector<GmtPCProfileListEntry> entries(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        entries[i].path = items[i].path;
        // Mode 2 sets both flags and mode 1 only the first, so the more lenient of two modes is
        // simply the OR of their flags.
        entries[i].compare = items[i].mode == GmtPCProfileListItem::kExact ||
                             items[i].mode == GmtPCProfileListItem::kStricterAllowed;
        entries[i].stricterAllowed = items[i].mode == GmtPCProfileListItem::kStricterAllowed;
    }

    if (!candidate || !candidate->IsValid()) {
        for (GmtPCProfileListEntry& entry : entries) entry.identical = entry.compatible = kMlInvalidCandidate;
    } else {
        // Each entry gets an equal share of the progress, also one that is skipped below. The test
        // keeps an empty list from dividing by zero.
        const double weight = entries.empty() ? 0 : 1.0 / static_cast<double>(entries.size());
        for (GmtPCProfileListEntry& entry : entries) {
            GProgressStep step(weight);
            if (entry.Takes()) MlCompare(entry, candidate, true);
        }
    }

    // A reference listed under several modes takes the most lenient of them.
    for (size_t i = 0; i < entries.size(); ++i) {
        GmtPCProfileListEntry& entry = entries[i];
        if (!entry.Takes()) continue;
        bool compare = entry.compare, stricterAllowed = entry.stricterAllowed;
        for (size_t j = 0; j < entries.size(); ++j) {
            const GmtPCProfileListEntry& other = entries[j];
            if (j == i || !other.Takes() || !(other.name == entry.name)) continue;
            entry.hasNamesake = true;
            compare = compare || other.compare;
            stricterAllowed = stricterAllowed || other.stricterAllowed;
        }
        // Only an entry whose mode was widened is compared again. With namesakes in modes 1 and 2,
        // the first gains the second flag and runs again, while the other already has both.
        if (compare == entry.compare && stricterAllowed == entry.stricterAllowed) continue;
        entry.compare = compare;
        entry.stricterAllowed = stricterAllowed;
        // The codes of the first pass would otherwise survive when the file can no longer be
        // acquired.
        if (!MlCompare(entry, candidate, false)) entry.identical = entry.compatible = kMlNotCompared;
    }

    for (size_t i = 0; i < entries.size(); ++i) {
        GmtPCProfileListEntry& entry = entries[i];
        if (!entry.hasNamesake || (entry.identical != kMlIdentical && entry.compatible != kMlStricter)) continue;
        bool identicalDiffers = false, compatibleDiffers = false;
        for (size_t j = 0; j < entries.size(); ++j) {
            if (j == i || !(entries[j].name == entry.name)) continue;
            // A namesake already raised to a conflict code counts as different too. That changes
            // no outcome, since the entry that caused its conflict differs from this one as well.
            if (entries[j].identical != entry.identical) identicalDiffers = true;
            if (entries[j].compatible != entry.compatible) compatibleDiffers = true;
        }
        if (identicalDiffers && entry.identical == kMlIdentical) entry.identical = kMlIdenticalConflict;
        if (compatibleDiffers && entry.compatible == kMlStricter) entry.compatible = kMlStricterConflict;
    }

    std::vector<std::pair<GString, int32_t>> pairs;
    for (const GmtPCProfileListEntry& entry : entries) {
        // In mode 2 an identical result goes before the stricter one; in mode 1 the stricter
        // result is not looked at. Fields 1 and 4 thus give 4 in mode 2 but 1 in mode 1.
        int32_t code = kMlNotCompared;
        if (entry.stricterAllowed)
            code = entry.identical == kMlIdentical || entry.identical == kMlIdenticalConflict ? entry.identical
                                                                                             : entry.compatible;
        else if (entry.compare)
            code = entry.identical;
        pairs.emplace_back(entry.name, code);
    }
    if (results) *results = pairs;

    // The ranking is 3, 0, 4, 2, 1 and does not depend on list order: 2, 4, 0 ends as 0, and 0, 3
    // ends as 3. Codes 5 and 6 leave the value as it is.
    int32_t overall = kMlNo;
    for (const auto& pair : pairs) {
        const int32_t code = pair.second;
        if (code == kMlIdenticalConflict) {
            overall = kMlIdenticalConflict;
            break;
        }
        if (code == kMlIdentical)
            overall = kMlIdentical;
        else if (code == kMlStricterConflict && overall != kMlIdentical)
            overall = kMlStricterConflict;
        else if (code == kMlStricter && overall == kMlNo)
            overall = kMlStricter;
    }
    if (overall == kMlNo) return overall;
    // Stricter references are named only if no identical one was found. With codes 0 and 2 the
    // overall code is 0 and just the first name is listed.
    const bool stricterToo = overall == kMlStricter || overall == kMlStricterConflict;
    for (const auto& pair : pairs) {
        const int32_t code = pair.second;
        if (code == kMlIdentical || code == kMlIdenticalConflict ||
            (stricterToo && (code == kMlStricter || code == kMlStricterConflict)))
            names.Append(pair.first);
    }
    return overall;
}
