// Comparison of two version-1 profiles, and the question whether a profile
// lets data be written into a document in binary form.
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVersion1Settings.h"

namespace {

namespace v1 = GmVersion1;

// Walks the settings of two profiles; every rule answers whether they agree
// on one key. The conditions of the walk look at the first profile only.
class GmV1Comparer {
public:
    GmV1Comparer(const GmProfile& first, const GmProfile& second) : fFirst(first), fSecond(second) {}

    bool FirstOn(int32_t key) const { return v1::LevelOn(fFirst, key); }
    int32_t FirstLevel(int32_t key) const { return v1::Level(fFirst, key); }
    bool FirstFixOn(int32_t key) const { return v1::FixOn(GmProfileBuild::ReadInt(fFirst, key)); }

    bool Level(int32_t key) const { return v1::Level(fFirst, key) == v1::Level(fSecond, key); }
    template <typename... Keys>
    bool Levels(Keys... keys) const {
        return (Level(keys) && ...);
    }
    // The stored texts; absent reads as empty.
    bool Value(int32_t key) const {
        return GmProfileBuild::ReadText(fFirst, key) == GmProfileBuild::ReadText(fSecond, key);
    }
    template <typename... Keys>
    bool Values(Keys... keys) const {
        return (Value(keys) && ...);
    }
    // A check at level 2 and a fix that logs count as the same.
    bool CheckOrFix(int32_t key) const {
        const int32_t a = GmProfileBuild::ReadInt(fFirst, key), b = GmProfileBuild::ReadInt(fSecond, key);
        return a == b || (a == 2 && b == 4) || (a == 4 && b == 2);
    }
    // Both off or both on, whether logging or not. The levels alone would
    // take 0 and 1 for the same, but a fix setting that is absent builds its
    // fix and one at 4 of the strict scale builds it too: the on/off state
    // of the setting's own scale must agree as well.
    bool Fix(int32_t key, bool strict) const {
        const int32_t a = v1::Level(fFirst, key), b = v1::Level(fSecond, key);
        if (a != b && a + b != 5) return false;
        const int32_t x = GmProfileBuild::ReadInt(fFirst, key), y = GmProfileBuild::ReadInt(fSecond, key);
        return strict ? v1::StrictFixOn(x) == v1::StrictFixOn(y) : v1::FixOn(x) == v1::FixOn(y);
    }

    bool FontPairs() const {
        for (int32_t key = v1::kFontPairsBase; key > 0; key += 2) {
            if (GmProfileBuild::ReadText(fFirst, key).IsEmpty() || GmProfileBuild::ReadText(fFirst, key + 1).IsEmpty())
                return true;
            if (!Value(key) || !Value(key + 1)) return false;
        }
        return true;
    }

private:
    const GmProfile& fFirst;
    const GmProfile& fSecond;
};

bool GmV1CompareDocument(const GmV1Comparer& c) {
    if (!c.Level(11000) || (c.FirstOn(11000) && !c.Value(11001))) return false;
    if (!c.Level(11002)) return false;
    if (!c.Level(11003) || (c.FirstOn(11003) && !c.Value(11004))) return false;
    if (!c.Levels(11005, 11006, 11007)) return false;
    for (int32_t key = 11008; key <= 11014; key += 2)
        if (!c.Level(key) || (c.FirstOn(key) && !c.Value(key + 1))) return false;
    return true;
}

bool GmV1ComparePages(const GmV1Comparer& c) {
    if (!c.CheckOrFix(12000)) return false;
    if (!c.Level(12001) || (c.FirstOn(12001) && !c.Values(12002, 12003))) return false;
    if (!c.Level(12004)) return false;
    if (c.FirstOn(12004)) {
        if (!c.Level(12005) || (c.FirstOn(12005) && !c.Value(12006))) return false;
        // The media-box change is built whenever its fix setting is on, an
        // absent one included.
        if (!c.Fix(12007, false) || (c.FirstFixOn(12007) && !c.Values(12008, 12009))) return false;
    }
    if (!c.Level(12011) || (c.FirstOn(12011) && !c.Value(12012))) return false;
    if (!c.Level(12013) || (c.FirstOn(12013) && !c.Value(12014))) return false;
    return c.CheckOrFix(12010);
}

bool GmV1CompareFonts(const GmV1Comparer& c) {
    if (!c.Fix(13000, false) || (c.FirstFixOn(13000) && !c.FontPairs())) return false;
    if (!c.CheckOrFix(13100)) return false;
    if (c.FirstLevel(13100) == 1 && !(c.CheckOrFix(13101) && c.CheckOrFix(13102) && c.CheckOrFix(13103)))
        return false;
    if (!c.CheckOrFix(13104) || (c.FirstOn(13104) && !c.Level(13105))) return false;
    return c.Levels(13106, 13107, 13108, 13109, 13110, 13111, 13112);
}

bool GmV1CompareText(const GmV1Comparer& c) {
    if (!c.Level(13500) || (c.FirstOn(13500) && !c.Value(13501))) return false;
    if (!c.Level(13502) || (c.FirstOn(13502) && !c.Values(13503, 13504))) return false;
    return c.Fix(13505, true) && c.Fix(13506, true);
}

bool GmV1CompareColors(const GmV1Comparer& c) {
    if (!c.Levels(14004, 14006, 14008, 14010, 14012, 14005, 14007, 14009, 14011, 14013)) return false;
    // The intent of 14015 is not compared.
    if (!c.CheckOrFix(14014)) return false;
    if (!c.Fix(14503, false)) return false;
    if (!c.Level(14500) || (c.FirstOn(14500) && !c.Value(14501))) return false;
    if (!c.Level(14502)) return false;
    if (!c.Level(17000)) return false;
    for (int32_t key = 17004; key <= 17011; ++key)
        if (!c.CheckOrFix(key)) return false;
    return !c.FirstOn(17000) || c.Value(17001);
}

bool GmV1CompareImages(const GmV1Comparer& c) {
    for (int32_t key = 15000; key <= 15006; key += 2)
        if (!c.Level(key) || (c.FirstOn(key) && !c.Value(key + 1))) return false;
    if (!c.Levels(15008, 15009, 15010) || (c.FirstOn(15010) && !c.Value(15011))) return false;
    if (!c.Level(15012) || (c.FirstOn(15012) && !c.Value(15013))) return false;
    if (!c.Level(16000) || (c.FirstOn(16000) && !c.Value(16001))) return false;
    return c.CheckOrFix(18000);
}

}  // namespace

bool GmCompareVersion1Profiles(const GmProfile& first, const GmProfile& second) {
    const GmV1Comparer c(first, second);
    return GmV1CompareDocument(c) && GmV1ComparePages(c) && GmV1CompareFonts(c) && GmV1CompareText(c) &&
           GmV1CompareColors(c) && GmV1CompareImages(c);
}

bool GmProfileAllowsBinaryData(const GmProfile& profile) {
    int32_t major = -1, minor = -1;
    profile.GetVersion(major, minor);
    if (major == 1) return !v1::LevelOn(profile, 11003) || GmProfileBuild::ReadInt(profile, 11004) != 2;
    // Data format check of the document-format category: 1 reports binary
    // data, so ASCII is required.
    if (major == 2)
        return !(GmProfileBuild::ReadSwitch(profile, 1000) && GmProfileBuild::ReadSwitch(profile, 3008) &&
                 GmProfileBuild::ReadInt(profile, 3009) == 1);
    return true;
}
