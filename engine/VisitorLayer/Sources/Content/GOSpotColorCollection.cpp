/*
 * Gathers the spot colorants of colour spaces and sorts them by normalised name and alternate
 * definition. Add turns each colorant into an entry and hands it to Insert, which asks Find how it
 * stands to the entries already under that key and then files it, merges its written names or
 * drops it. The entries are owned through pointers, so their addresses hold while the vector
 * grows; the conflict list borrows those addresses, while the key map holds positions in the
 * vector.
 */
#include "GOSpotColorCollection.h"

#include <algorithm>

#include "GAValueUtilities.h"
#include "GNumerics.h"
#include "GOColorSpaceFunctions.h"
#include "GOColorSpaceResource.h"
#include "GOSpecialColorSpace.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace {

constexpr double kGOSpotAlternateTolerance = 0.001;

std::string GOSpotKey(const GBuffer& name) { return GBufferToStdString(name); }

}  // namespace

// The family is compared first, so two entries of different families count as different even when
// one has a "None". Only within one family does a "None" make the answer undecidable, before any
// value is looked at.
int32_t GOSpotColorCollection::Entry::SameAlternate(const Entry& other) const {
    if (alternateType != other.alternateType) return 1;
    if (hasNone || other.hasNone) return 2;
    const int32_t count = std::min(alternateValues.Count(), other.alternateValues.Count());
    for (int32_t i = 0; i < count; ++i)
        if (!GIsEqualDouble(alternateValues[i], other.alternateValues[i], kGOSpotAlternateTolerance,
                            GGetEngineTolerance().relative))
            return 1;
    return 0;
}

GOSpotColorCollection::GOSpotColorCollection(bool ignoreSuffixes) : fIgnoreSuffixes(ignoreSuffixes) {}

// The key map can be copied as it is because it holds positions, and the entries are cloned in the
// same order.
GOSpotColorCollection::GOSpotColorCollection(const GOSpotColorCollection& other)
    : fByKey(other.fByKey), fNameCount(other.fNameCount), fIgnoreSuffixes(other.fIgnoreSuffixes) {
    fEntries.reserve(other.fEntries.size());
    for (const std::unique_ptr<Entry>& entry : other.fEntries) fEntries.emplace_back(new Entry(*entry));
}

GOSpotColorCollection& GOSpotColorCollection::operator=(const GOSpotColorCollection& other) {
    if (this == &other) return *this;
    // The copy constructor leaves the conflicts empty, so they are rebuilt here by position before
    // anything in this object changes.
    GOSpotColorCollection copy(other);
    // The conflicts point into the other's entries: take the same positions
    // among the copies.
    std::unordered_map<const Entry*, size_t> positions;
    positions.reserve(other.fEntries.size());
    for (size_t e = 0; e < other.fEntries.size(); ++e) positions.emplace(other.fEntries[e].get(), e);
    for (int32_t c = 0; c < other.fConflicts.Count(); ++c) {
        auto found = positions.find(other.fConflicts[c]);
        if (found != positions.end()) copy.fConflicts.Append(copy.fEntries[found->second].get());
    }
    fEntries.swap(copy.fEntries);
    fByKey.swap(copy.fByKey);
    // Swapping the vectors moved ownership but not the entries themselves, so these pointers now
    // refer to entries of this object.
    fConflicts = copy.fConflicts;
    fNameCount = other.fNameCount;
    fIgnoreSuffixes = other.fIgnoreSuffixes;
    return *this;
}

GOSpotColorCollection::~GOSpotColorCollection() = default;

void GOSpotColorCollection::Add(GOColorSpaceResource* space, bool deviceNAllowed) {
    GOColorSpaceResource* base = space ? GOGetUnderlyingSpace(space) : nullptr;
    if (!base) return;
    const int32_t type = base->GetColorSpaceType();
    if (type != GOColorSpaceResource::kSeparation && !(deviceNAllowed && type == GOColorSpaceResource::kDeviceN))
        return;
    GOSpecialColorSpace* special = dynamic_cast<GOSpecialColorSpace*>(base);
    if (!special) return;
    GTable<GBuffer> names;
    special->GetColorantNames(names);
    for (int32_t i = 0; i < names.Count(); ++i) {
        std::unique_ptr<Entry> entry(new Entry());
        entry->keyName = MakeKeyName(names[i], fIgnoreSuffixes);
        entry->writtenNames.Append(names[i]);
        GOGetColorantAlternateColor(special, names[i], entry->alternateType, entry->alternateValues, entry->hasNone,
                                    false);
        Insert(std::move(entry));
    }
}

int32_t GOSpotColorCollection::Find(const Entry& entry, int32_t& index) const {
    const auto found = fByKey.find(GOSpotKey(entry.keyName));
    if (found == fByKey.end()) return kNewName;
    bool different = false;
    // One identical entry settles the answer at once, even after a different one; otherwise a
    // single different entry outweighs any number of undecidable ones.
    for (size_t at : found->second) {
        const int32_t answer = fEntries[at]->SameAlternate(entry);
        if (answer == 0) {
            index = static_cast<int32_t>(at);
            return kIdentical;
        }
        if (answer == 1) different = true;
    }
    return different ? kDifferent : kUndecidable;
}

void GOSpotColorCollection::Insert(std::unique_ptr<Entry> entry) {
    if (!entry) return;
    int32_t index = -1;
    switch (Find(*entry, index)) {
        case kNewName:
            // Counts key names, not entries: a conflicting definition adds an entry but leaves
            // this number alone.
            ++fNameCount;
            break;
        case kIdentical: {
            Entry& known = *fEntries[static_cast<size_t>(index)];
            for (int32_t n = 0; n < entry->writtenNames.Count(); ++n)
                known.writtenNames.AddUnique(entry->writtenNames[n]);
            return;
        }
        case kDifferent:
            // Must come before the move below, which empties the local pointer; the entry's
            // address stays the same.
            fConflicts.Append(entry.get());
            break;
        default:
            // Met only with definitions that cannot be compared: nothing new.
            return;
    }
    // The size before the push is the position the entry is about to take, so this line has to
    // precede it.
    fByKey[GOSpotKey(entry->keyName)].push_back(fEntries.size());
    fEntries.push_back(std::move(entry));
}

// Expects a key already made by MakeKeyName with this collection's suffix setting. A later Insert
// under the same key can change the returned list.
const std::vector<size_t>& GOSpotColorCollection::GetEntriesOf(const GBuffer& keyName) const {
    static const std::vector<size_t> kNone;
    auto found = fByKey.find(GOSpotKey(keyName));
    return found == fByKey.end() ? kNone : found->second;
}

GBuffer GOSpotColorCollection::MakeKeyName(const GBuffer& name, bool ignoreSuffixes) {
    GString text;
    DecodePDFTextString(name, text);
    // The simple Unicode mapping, unit by unit: the same in every locale.
    text.ToUpper();
    std::string key = text.ToStdString(GUTF8Encoding::Instance());
    if (ignoreSuffixes) {
        // The digits 0 to 9 are single bytes in UTF-8, never part of another
        // character's bytes.
        const size_t digit = key.find_first_of("0123456789");
        // With the flag set, "Spot 12 C 3" becomes "SPOT 12": the first digit is at 5, the run
        // ends at 7 and the rest goes. A name without digits, or ending in its first run, stays
        // whole.
        if (digit != std::string::npos) {
            const size_t end = key.find_first_not_of("0123456789", digit);
            if (end != std::string::npos) key.erase(end);
        }
    }
    return GBufferFromStdString(key);
}
