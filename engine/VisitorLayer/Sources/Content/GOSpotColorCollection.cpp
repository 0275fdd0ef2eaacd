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

GOSpotColorCollection::GOSpotColorCollection(const GOSpotColorCollection& other)
    : fByKey(other.fByKey), fNameCount(other.fNameCount), fIgnoreSuffixes(other.fIgnoreSuffixes) {
    fEntries.reserve(other.fEntries.size());
    for (const std::unique_ptr<Entry>& entry : other.fEntries) fEntries.emplace_back(new Entry(*entry));
}

GOSpotColorCollection& GOSpotColorCollection::operator=(const GOSpotColorCollection& other) {
    if (this == &other) return *this;
    GOSpotColorCollection copy(other);
    fEntries.swap(copy.fEntries);
    fByKey.swap(copy.fByKey);
    fDiffering = other.fDiffering;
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

void GOSpotColorCollection::Insert(std::unique_ptr<Entry> entry) {
    if (!entry) return;
    const std::string key = GOSpotKey(entry->keyName);
    std::vector<size_t>& same = fByKey[key];
    if (same.empty()) {
        ++fNameCount;
        same.push_back(fEntries.size());
        fEntries.push_back(std::move(entry));
        return;
    }
    bool differs = false;
    for (size_t index : same) {
        Entry& known = *fEntries[index];
        const int32_t answer = known.SameAlternate(*entry);
        if (answer == 0) {
            for (int32_t n = 0; n < entry->writtenNames.Count(); ++n) known.writtenNames.AddUnique(entry->writtenNames[n]);
            return;
        }
        if (answer == 1) differs = true;
    }
    // Met only with definitions that cannot be compared: nothing new.
    if (!differs) return;
    fDiffering.Append(entry->keyName);
    same.push_back(fEntries.size());
    fEntries.push_back(std::move(entry));
}

GBuffer GOSpotColorCollection::MakeKeyName(const GBuffer& name, bool ignoreSuffixes) {
    GString text;
    DecodePDFTextString(name, text);
    std::string key = text.ToStdString(GUTF8Encoding::Instance());
    // Bytes of a multi-byte character are all 0x80 and above, so only the
    // letters a to z change, in every locale.
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (ignoreSuffixes) {
        const size_t digit = key.find_first_of("0123456789");
        if (digit != std::string::npos) {
            const size_t end = key.find_first_not_of("0123456789", digit);
            if (end != std::string::npos) key.erase(end);
        }
    }
    return GBufferFromStdString(key);
}
