/*
 * Rewrites a version-1 profile in place as a version 2.0 profile. A converter reads the old
 * settings from the profile and collects the new ones in a map of its own; one function per
 * subject area fills that map. Only when all areas are done is the profile cleared and refilled
 * from the map, so no old setting may be read after that. Old and new key numbers overlap with
 * different meanings, which the separation of source and map keeps harmless. Within the map a
 * later write to a key replaces an earlier one.
 */
#include "GmVersion1Upgrade.h"

#include <algorithm>
#include <map>

#include "GString.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVersion1Settings.h"

namespace {

namespace v1 = GmVersion1;

// Each setting is read on the scale the version-1 builder reads it on, so
// that the converted profile checks and fixes what the version-1 profile
// did: a report-level setting that is absent stays off, a fix setting that
// is absent stays on, a check-or-fix value outside 2 to 5 stays off.
class GmV1Converter {
public:
    explicit GmV1Converter(const GmProfile& profile) : fProfile(profile) {}

    const std::map<int32_t, GString>& Result() const { return fOut; }

    int32_t Int(int32_t key) const { return GmProfileBuild::ReadInt(fProfile, key); }
    bool On(int32_t key) const { return v1::LevelOn(fProfile, key); }
    // The report-level key of a converted check: 1 for an error, 0 for a
    // warning.
    int32_t Lvl(int32_t key) const { return v1::Level(fProfile, key) == 3 ? 1 : 0; }
    // A check-or-fix value, 1 when it builds nothing.
    int32_t CheckOrFix(int32_t key) const {
        const int32_t value = Int(key);
        // The result 1 for everything that builds nothing lets callers merge two settings with
        // std::max and test for "on" with >= 2.
        return value >= 2 && value <= 5 ? value : 1;
    }
    bool FixOn(int32_t key) const { return v1::FixOn(Int(key)); }

    void Put(int32_t key, int32_t value) { fOut[key] = GString(value); }
    void PutText(int32_t key, const GString& text) { fOut[key] = text; }
    void PutNumber(int32_t key, double value) { fOut[key] = GmProfileBuild::NumberAsText(value); }
    void Copy(int32_t key, int32_t from) { fOut[key] = GmProfileBuild::ReadText(fProfile, from); }
    void LogFixesWhen(bool log) {
        // The whole converted profile shares this one key: a single logging fix sets it, and a
        // silent fix leaves it as it is rather than clearing it.
        if (log) Put(2001, 1);
    }
    // A check-or-fix value v as check key, report-level key and fix key.
    void CF(int32_t value, int32_t check, int32_t level, int32_t fix) {
        // The category is left to the caller. Value 2 gives check 1 and level 0; 3 raises the
        // level to 1; 4 adds the fix and turns logging on; 5 adds the fix without touching
        // logging.
        if (value < 2) return;
        Put(check, 1);
        Put(level, value >= 3 ? 1 : 0);
        if (value >= 4) Put(fix, 1);
        LogFixesWhen(value == 4);
    }
    // A report-level check: its category, check key and report-level key.
    void Check(int32_t from, int32_t category, int32_t check, int32_t level) {
        // A setting that is off writes nothing, so callers need a test of their own only where
        // further keys depend on the same setting.
        if (!On(from)) return;
        Put(category, 1);
        Put(check, 1);
        Put(level, Lvl(from));
    }
    // A value of `from` mapped by the table of values 1, 2, ...; a value
    // outside it writes nothing.
    void Map(int32_t key, int32_t from, std::initializer_list<int32_t> values) {
        // With the table {0, 1, 2} a stored 3 becomes 2, while 0 or 4 leaves the target key
        // unwritten.
        const int32_t value = Int(from);
        if (value >= 1 && value <= static_cast<int32_t>(values.size())) Put(key, *(values.begin() + value - 1));
    }
    const GmProfile& Profile() const { return fProfile; }

private:
    // Refers to the profile that is being converted, not to a copy, so it must outlive the
    // converter and stay unchanged until the last read.
    const GmProfile& fProfile;
    std::map<int32_t, GString> fOut;
};

void GmV1ConvertDocument(GmV1Converter& c) {
    if (c.On(11000)) {
        c.Check(11000, 1000, 3000, 3100);
        c.Put(3001, 0);
        c.Put(3002, 5);
        c.Map(3003, 11001, {0, 1, 2});
    }
    c.Check(11002, 1000, 3007, 3101);
    if (c.On(11003)) {
        c.Check(11003, 1000, 3008, 3102);
        c.Map(3009, 11004, {0, 1});
    }
    c.Check(11005, 1000, 3010, 3103);
    c.Check(11006, 1000, 3011, 3104);
    if (c.On(11007)) {
        c.Check(11007, 1001, 4012, 4104);
        c.Put(4013, 0);
        c.PutText(4014, GString("Acrobat PDFWriter"));
    }
    // Printing, editing, copying, annotating: check key, allowed key,
    // report-level key.
    const int32_t permissions[4][3] = {{5005, 5006, 5101}, {5013, 5014, 5105}, {5009, 5010, 5103}, {5015, 5016, 5106}};
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t from = 11008 + 2 * i;
        if (!c.On(from)) continue;
        c.Check(from, 1002, permissions[i][0], permissions[i][2]);
        // The old choice 1 becomes 1 and 2 becomes 0. For i = 2 the settings 11012 and 11013 give
        // check 5009, allowed key 5010 and level key 5103.
        c.Map(permissions[i][1], from + 1, {1, 0});
    }
}

void GmV1ConvertPages(GmV1Converter& c) {
    const int32_t empty = c.CheckOrFix(12000);
    if (empty >= 2) {
        c.Put(1005, 1);
        c.CF(empty, 8000, 8100, 8200);
    }
    if (c.On(12001)) {
        c.Check(12001, 1005, 8003, 8101);
        c.Put(8004, 0);
        c.Map(8005, 12002, {5, 3, 1});
        c.Copy(8006, 12003);
    }
    // A page-size check against the size stored under the key.
    const auto sizeCheck = [&c](int32_t sizeKey, int32_t levelKey) {
        // There is one set of size keys in the result, so at most one branch below may call this.
        // The size and the level come from separate settings because the level may belong to a
        // parent setting.
        double width = 0, height = 0;
        v1::ReadSize(c.Profile(), sizeKey, width, height);
        c.Put(7003, 1);
        c.PutNumber(7004, width);
        c.PutNumber(7005, height);
        c.Put(7202, c.Lvl(levelKey));
    };
    double w = 0, h = 0;
    // Both branches write 7000 and may write the size keys, so they exclude each other: when 12011
    // is on, 12004 and its dependent settings are not looked at.
    if (c.On(12011)) {
        c.Put(1004, 1);
        c.Put(7000, 2);
        sizeCheck(12012, 12011);
    } else if (c.On(12004)) {
        c.Put(1004, 1);
        c.Put(7000, 0);
        // A change to an absent or empty size (0 0) would collapse every
        // media box; like the version-1 builder the conversion leaves it out.
        v1::ReadSize(c.Profile(), 12008, w, h);
        // FixOn also holds for an absent 12007, so here the stored size often decides; one zero
        // side is enough to skip the change. With 12007 absent and 12008 holding "595 842", the
        // check and the silent fix are both written.
        if (c.FixOn(12007) && w != 0 && h != 0) {
            sizeCheck(12008, 12004);
            c.Put(7309, 1);
            c.Map(7310, 12009, {4, 2, 3, 0, 1, 5});
            c.LogFixesWhen(c.Int(12007) == 2);
        } else if (c.On(12005)) {
            // Here the level comes from 12005, not from the enclosing 12004.
            sizeCheck(12006, 12005);
        } else {
            c.Put(7001, 1);
            c.Put(7200, c.Lvl(12004));
        }
    }
    // PostScript: under the revision-0 switch of the PDF/X category, which
    // the revision upgrade carries over to the current one.
    const int32_t postScript = c.CheckOrFix(12010);
    if (postScript >= 2) {
        c.Put(1027, 1);
        c.CF(postScript, 30000, 30100, 30200);
    }
    if (c.On(12013)) {
        c.Check(12013, 1003, 6000, 6100);
        c.Put(6001, 1);
        c.Put(6004, 1);
        v1::ReadSize(c.Profile(), 12014, w, h);
        // Only the longer side is kept, so "595 842" stores 842 whichever way round the size was
        // written.
        c.PutNumber(6002, std::max(w, h));
    }
}

void GmV1ConvertFonts(GmV1Converter& c) {
    if (c.FixOn(13000)) {
        const GmProfile& profile = c.Profile();
        for (int32_t i = 0; i < 8; ++i) {
            const GString name = GmProfileBuild::ReadText(profile, v1::kFontPairsBase + 2 * i);
            const GString substitute = GmProfileBuild::ReadText(profile, v1::kFontPairsBase + 2 * i + 1);
            // The first incomplete pair ends the list, and later pairs are not carried over. Pair
            // i = 1 is read from 200002 and 200003 and goes to 19002, 19003, 19101, 19202 and
            // 19203.
            if (name.IsEmpty() || substitute.IsEmpty()) break;
            c.Put(19000 + 2 * i, 1);
            c.PutText(19001 + 2 * i, name);
            c.Put(19100 + i, 1);
            c.Put(19200 + 2 * i, 1);
            c.PutText(19201 + 2 * i, substitute);
            // Category and logging are written with the first complete pair, so a fix that is on
            // by default but has no pairs leaves no trace in the result.
            if (i == 0) {
                c.Put(1016, 1);
                c.LogFixesWhen(c.Int(13000) == 2);
            }
        }
    }
    const int32_t all = c.CheckOrFix(13100);
    if (all >= 2) {
        c.Put(1018, 1);
        c.CF(all, 21001, 21101, 21201);
        if (all >= 4) c.Put(21202, 0);
    } else {
        const int32_t notStandard = c.CheckOrFix(13101), notEmulated = c.CheckOrFix(13102);
        // Both settings feed the same check, level and fix keys, so the stronger one decides: 2
        // and 5 together give level 1 and the fix. Keys 21002 and 21003 then record which of the
        // two was on.
        const int32_t n = std::max(notStandard, notEmulated);
        if (n >= 2) {
            c.Put(1018, 1);
            c.CF(n, 21001, 21101, 21201);
            if (n >= 4) c.Put(21202, 0);
        }
        if (notStandard >= 2) c.Put(21002, 1);
        if (notEmulated >= 2) c.Put(21003, 1);
        // This setting has check, level and fix keys of its own and can stand beside the merged
        // check above.
        const int32_t emulated = c.CheckOrFix(13103);
        if (emulated >= 2) {
            c.Put(1018, 1);
            c.CF(emulated, 21000, 21100, 21200);
        }
    }
    const int32_t subsets = c.CheckOrFix(13104);
    if (subsets >= 2) {
        c.Put(1018, 1);
        // With 13105 = 2, a 13104 of 3 ends in 21007 = 0, but a 13104 of 4 ends in 1 because a fix
        // is involved.
        c.CF(subsets, 21006, 21102, 21203);
        // 0 asks for subsets (and its fix subsets complete fonts), 1 for
        // complete fonts (its fix embeds subsets completely). The version-1
        // check wants subsets for 13105 = 2 only; its fix always embeds
        // subsets completely.
        c.Put(21007, subsets <= 3 && c.Int(13105) == 2 ? 0 : 1);
    }
    c.Check(13106, 1015, 18002, 18102);
    c.Check(13107, 1015, 18000, 18100);
    c.Check(13108, 1015, 18003, 18103);
    c.Check(13109, 1015, 18004, 18104);
    c.Check(13110, 1017, 20000, 20100);
    c.Check(13111, 1017, 20001, 20101);
    c.Check(13112, 1017, 20002, 20102);
}

void GmV1ConvertText(GmV1Converter& c) {
    if (c.On(13500)) {
        c.Check(13500, 1019, 22000, 22100);
        c.PutNumber(22001, GmProfileBuild::ReadNumber(c.Profile(), 13501));
    }
    if (c.On(13502)) {
        c.Check(13502, 1019, 22002, 22101);
        c.Put(22004, c.Int(13503));
        c.PutNumber(22003, GmProfileBuild::ReadNumber(c.Profile(), 13504));
    }
    const int32_t overprint[2][4] = {{13505, 22005, 22102, 22200}, {13506, 22008, 22103, 22201}};
    for (const auto& row : overprint) {
        const int32_t value = c.Int(row[0]);
        // These two use the strict scale: 0 and 1 build nothing, whereas the ordinary fix scale
        // would take 0 as on.
        if (!v1::StrictFixOn(value)) continue;
        c.Put(1019, 1);
        c.Put(row[1], 1);
        // The strict scale carries no report level, so the check that goes with the fix is written
        // as an error.
        c.Put(row[2], 1);
        c.Put(row[3], 1);
        c.LogFixesWhen(value == 2);
    }
}

void GmV1ConvertColors(GmV1Converter& c) {
    // Text-and-line-art key, image key; category; check keys; report-level
    // keys.
    const struct {
        int32_t a, b, category;
        int32_t checks[3], levels[3];
    } types[] = {
        {14004, 14005, 1008, {11000, 0, 0}, {11100, 0, 0}},
        {14006, 14007, 1007, {10000, 0, 0}, {10100, 0, 0}},
        {14008, 14009, 1008, {11009, 0, 0}, {11106, 0, 0}},
        {14010, 14011, 1007, {10001, 0, 0}, {10101, 0, 0}},
        {14012, 14013, 1008, {11001, 11002, 11003}, {11101, 11102, 11103}},
    };
    for (const auto& row : types) {
        // One new check covers both old keys, at the higher level: 14004 at 2 and 14005 at 3 give
        // 11000 with 11100 = 1. The result 1 means both are off.
        const int32_t n = std::max(v1::Level(c.Profile(), row.a), v1::Level(c.Profile(), row.b));
        if (n == 1) continue;
        c.Put(row.category, 1);
        // A zero ends the row's list of checks; only the last row fills all three places.
        for (int32_t i = 0; i < 3 && row.checks[i]; ++i) {
            c.Put(row.checks[i], 1);
            c.Put(row.levels[i], n == 3 ? 1 : 0);
        }
    }
    const int32_t intent = c.CheckOrFix(14014);
    if (intent >= 2) {
        c.Put(1013, 1);
        for (int32_t key : {16008, 16011, 16009, 16012}) c.Put(key, 1);
        // Both mapped keys take the same old value, 1 to 4 becoming 0 to 3. Outside that range
        // neither is written, though the checks stay on.
        c.Map(16010, 14015, {0, 1, 2, 3});
        c.Map(16013, 14015, {0, 1, 2, 3});
        c.Put(16104, intent >= 3 ? 1 : 0);
        c.Put(16105, intent >= 3 ? 1 : 0);
        if (intent >= 4) {
            c.Put(16205, 1);
            c.Put(16207, 1);
        }
        c.LogFixesWhen(intent == 4);
    }
    if (c.On(14500)) {
        c.Put(1009, 1);
        const int32_t limit = c.Int(14501);
        // A limit of 0 uses a different check, 12000, which the fix of 14503 below also needs.
        if (limit != 0) {
            c.Put(12007, 1);
            c.Put(12010, 1);
            c.Put(12008, 3);
            c.Put(12009, limit);
            c.Put(12103, c.Lvl(14500));
        } else {
            c.Put(12000, 1);
            c.Put(12100, c.Lvl(14500));
        }
    }
    c.Check(14502, 1009, 12016, 12104);
    // After the spot-colour count, so that its report level gives way to
    // the conversion's.
    if (c.FixOn(14503)) {
        // Reached for an absent 14503 too. If 14500 was at level 2 with limit 0, its 12100 = 0 is
        // replaced by 1 here.
        c.Put(1009, 1);
        c.Put(12000, 1);
        c.Put(12100, 1);
        c.Put(12200, 1);
        c.LogFixesWhen(c.Int(14503) == 2);
    }
    if (c.On(17000)) {
        c.Check(17000, 1008, 11004, 11104);
        c.Put(11005, c.Int(17001));
    }
    // Transfer, halftone, black generation, undercolour removal.
    const int32_t pairs[4][4] = {
        {16000, 16001, 16100, 16200}, {16002, 16003, 16101, 16202}, {16006, 16007, 16103, 16204},
        {16004, 16005, 16102, 16203}};
    // Rows follow the order of the old keys, not of the new ones: i = 2 reads 17008 and 17009 but
    // writes 16006, 16007, 16103 and 16204.
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t a = c.CheckOrFix(17004 + 2 * i), b = c.CheckOrFix(17005 + 2 * i);
        const int32_t n = std::max(a, b);
        if (n < 2) continue;
        c.Put(1013, 1);
        c.Put(pairs[i][0], 1);
        // Records which setting of the pair was on: 1 for the second alone, 0 for the first alone,
        // 2 for both. With a = 1 and b = 4 the value is 1, and level, fix and logging are set as
        // well.
        c.Put(pairs[i][1], a == 1 ? 1 : b == 1 ? 0 : 2);
        c.Put(pairs[i][2], n >= 3 ? 1 : 0);
        if (n >= 4) c.Put(pairs[i][3], 1);
        c.LogFixesWhen(a == 4 || b == 4);
    }
}

// Brings a stored resolution into the range 9 to 2400: an unset 0 becomes 9, and 3000 becomes
// 2400.
int32_t GmV1Resolution(int32_t value) { return std::min(std::max(value, 9), 2400); }

void GmV1ConvertImages(GmV1Converter& c) {
    // Each row holds check, value and level key. The level keys do not run in step with the
    // checks: the second row uses 25102 and the third 25101.
    const int32_t resolution[4][3] = {{25000, 25001, 25100}, {25002, 25003, 25102}, {25004, 25005, 25101},
                                      {25006, 25007, 25103}};
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t from = 15000 + 2 * i;
        if (!c.On(from)) continue;
        c.Check(from, 1022, resolution[i][0], resolution[i][2]);
        c.Put(resolution[i][1], GmV1Resolution(c.Int(from + 1)));
    }
    if (c.On(15008)) {
        // One old setting turns into two checks, both at its level.
        c.Check(15008, 1021, 24000, 24100);
        c.Check(15008, 1021, 24003, 24101);
    }
    c.Check(15009, 1021, 24004, 24102);
    if (c.On(15010)) {
        c.Check(15010, 1021, 24005, 24103);
        c.Put(24006, 1);
        c.Put(24007, c.Int(15011));
    }
    if (c.On(15012)) {
        c.Put(1024, 1);
        switch (c.Int(15013)) {
            case 1:
                c.Put(27000, 1);
                c.Put(27100, c.Lvl(15012));
                break;
            case 2:
            case 3:
            case 4:
                c.Put(27001, 1);
                // Only 2, 3 and 4 arrive here and become 0, 2 and 1; the first table entry just
                // fills the place of value 1, which has its own case.
                c.Map(27002, 15013, {0, 0, 2, 1});
                c.Put(27101, c.Lvl(15012));
                break;
            default: break;
        }
    }
    if (c.On(16000)) {
        c.Check(16000, 1020, 23005, 23102);
        c.Put(23006, c.Int(16001));
    }
}

void GmV1ConvertAnnotations(GmV1Converter& c) {
    const int32_t value = c.CheckOrFix(18000);
    if (value < 2) return;
    c.Put(1025, 1);
    // The single old setting switches on this whole group of keys; its level and its fix are
    // likewise written to two keys each.
    for (int32_t key : {28000, 28001, 28002, 28003, 28007, 28008, 28009, 28010, 28011, 28012}) c.Put(key, 1);
    c.Put(28100, value >= 3 ? 1 : 0);
    c.Put(28101, value >= 3 ? 1 : 0);
    if (value >= 4) {
        c.Put(28200, 1);
        c.Put(28202, 1);
    }
    c.LogFixesWhen(value == 4);
}

}  // namespace

void UpgradeVersion1Profile(GmProfile& profile) {
    int32_t major = -1, minor = -1;
    profile.GetVersion(major, minor);
    // Profiles of another major version must stay untouched, as their keys mean something else. A
    // second call does nothing, because conversion sets the major version to 2.
    if (major == 1) ConvertVersion1Profile(profile);
}

void ConvertVersion1Profile(GmProfile& profile) {
    // The version is not tested here, so the caller must know that the profile is version 1.
    GmV1Converter c(profile);
    for (int32_t key : {2002, 2003, 2004, 2005}) c.Put(key, 1);
    GmV1ConvertDocument(c);
    GmV1ConvertPages(c);
    GmV1ConvertFonts(c);
    GmV1ConvertText(c);
    GmV1ConvertColors(c);
    GmV1ConvertImages(c);
    GmV1ConvertAnnotations(c);
    profile.SetVersion(2, 0);
    // Old settings must go before the new ones are stored; an old key that the map does not
    // overwrite would otherwise be read with its version-2 meaning.
    profile.ClearSettings();
    for (const auto& entry : c.Result()) profile.SetSettingText(entry.first, entry.second);
}
