/*
 * Holds the rules that decide, for one setting or a group of related ones, whether the candidate
 * equals the reference, is stricter, or does not match. Each Compare reads both profiles through
 * the GmtPCRead helpers and answers in two ways: the flags, and a return value that is true when
 * the comparison must end. The flags are shared along the whole chain of rules and are only
 * lowered here, so the caller has to start with both true. A false return therefore does not mean
 * equal, only that no mismatch was found. Rules with several parts must pass on a true return at
 * once and continue after a mere difference.
 */
#include "GmtPCOperators.h"

#include <string>
#include <vector>

#include "GNumerics.h"
#include "GRangeSet.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GmProfile.h"

// The null test sits here, so the other readers and the rules built on them can be given a null
// profile.
GString GmtPCRead::Text(const GmProfile* profile, int32_t key) { return profile ? profile->GetSetting(key) : GString(); }
long GmtPCRead::Int(const GmProfile* profile, int32_t key) { return Text(profile, key).ToInt(); }
double GmtPCRead::Real(const GmProfile* profile, int32_t key) { return Text(profile, key).ToDouble(); }
bool GmtPCRead::On(const GmProfile* profile, int32_t key) { return Int(profile, key) != 0; }

namespace {

using GmtPCRead::Int;
using GmtPCRead::On;
using GmtPCRead::Real;
using GmtPCRead::Text;

// The no-match result. Callers return its true value directly, which stops the chain before a
// later rule is asked.
bool Fail(bool& compatible, bool& identical) {
    compatible = identical = false;
    return true;
}

// The stricter result: `compatible` is kept and false is returned, because a later setting may
// still fail. Some callers ignore the return value and go on with their next part.
bool Differ(bool& identical) {
    identical = false;
    return false;
}

// The values one comparison popup reports: 0 less than, 1 less than or
// equal to, 2 equal to, 3 not equal to, 4 more than, 5 more than or equal
// to; any other code reports nothing. Open sides stop one inside the 32-bit
// limits, and bounds are worked out in 64 bits so that extreme values do not
// wrap.
void PcAddSet(GRangeSet& set, long op, long value) {
    const int64_t v = value;
    // Clips a range to the open limits and drops it if nothing remains. "More than" the largest
    // 32-bit value starts above the upper limit, so it adds no range.
    const auto add = [&set](int64_t low, int64_t high) {
        if (low < GRangeSet::kOpenStart) low = GRangeSet::kOpenStart;
        if (high > GRangeSet::kOpenEnd) high = GRangeSet::kOpenEnd;
        if (low > high) return;
        set.AddRange(static_cast<int32_t>(low), static_cast<int32_t>(high));
    };
    switch (op) {
        case 0: add(GRangeSet::kOpenStart, v - 1); break;
        case 1: add(GRangeSet::kOpenStart, v); break;
        case 2: add(v, v); break;
        case 3:
            add(GRangeSet::kOpenStart, v - 1);
            add(v + 1, GRangeSet::kOpenEnd);
            break;
        case 4: add(v + 1, GRangeSet::kOpenEnd); break;
        case 5: add(v, GRangeSet::kOpenEnd); break;
        default: break;
    }
}

// Equal sets pass, a reference set strictly inside the candidate's
// differs, anything else fails.
bool PcCompareSets(const GRangeSet& reference, const GRangeSet& candidate, bool& compatible, bool& identical) {
    // With "more than 5" in the reference and "more than 3" in the candidate, the set from 6 up
    // lies inside the set from 4 up, so the candidate is stricter. Swapped, the comparison fails.
    switch (reference.Compare(candidate)) {
        case 1: return false;
        case 0: return Differ(identical);
        default: return Fail(compatible, identical);
    }
}

// An option whose on state reports less.
bool PcIgnore(const GmProfile* r, const GmProfile* c, int32_t key, bool& compatible, bool& identical) {
    // The candidate is stricter when only the reference has the option on, the reverse of an
    // ordinary check box.
    const bool rOn = On(r, key), cOn = On(c, key);
    if (rOn && !cOn) return Differ(identical);
    if (!rOn && cOn) return Fail(compatible, identical);
    return false;
}

// Flag on means "is not" the value.
bool PcNegation(bool rOn, bool cOn, bool equal, bool& compatible, bool& identical) {
    // A reference that says "is not" covers every value but one, so a candidate matches only with
    // the same flag and the same value.
    if (rOn) {
        if (!cOn) return Fail(compatible, identical);
        return equal ? false : Fail(compatible, identical);
    }
    // "Is 1" against "is not 2" is stricter, since the second also covers 1. "Is 1" against "is
    // not 1" fails, as the two have nothing in common.
    if (cOn) return equal ? Fail(compatible, identical) : Differ(identical);
    return equal ? false : Fail(compatible, identical);
}

bool PcPageBoxes(const GmProfile* r, const GmProfile* c, int32_t flag, int32_t value, bool& compatible,
                 bool& identical) {
    // A flag restricts the check to the value stored beside it. Without the flag the candidate is
    // the wider one, so only the reference may have it on alone. With both on the values must
    // agree.
    const bool rOn = On(r, flag), cOn = On(c, flag);
    if (rOn) {
        if (!cOn) return Differ(identical);
        return Int(r, value) == Int(c, value) ? false : Fail(compatible, identical);
    }
    return cOn ? Fail(compatible, identical) : false;
}

// Four margins of X against Y; a null profile counts as all zeros.
bool PcZones(const GmProfile* x, const GmProfile* y, int32_t first, bool& compatible, bool& identical) {
    // One smaller margin is enough to fail. For X of 3, 3, 3, 3 a Y of 3, 5, 3, 3 is stricter, but
    // 2, 5, 3, 3 is no match although one side grew.
    bool equal = true, wider = true;
    for (int32_t k = first; k < first + 4; ++k) {
        const double xv = Real(x, k), yv = Real(y, k);
        if (yv != xv) equal = false;
        if (!(yv >= xv)) wider = false;
    }
    if (equal) return false;
    if (wider) return Differ(identical);
    return Fail(compatible, identical);
}

bool PcInts(const GmProfile* r, const GmProfile* c, int32_t key, GComparatorBase::Operator kind, bool& compatible,
            bool& identical) {
    return GmtPCIntValue(r, c, key, kind).Compare(compatible, identical);
}

bool PcReals(const GmProfile* r, const GmProfile* c, int32_t key, GComparatorBase::Operator kind, bool& compatible,
             bool& identical) {
    return GmtPCRealValue(r, c, key, kind).Compare(compatible, identical);
}

// The text is taken by value because the conversion works in place.
std::u16string PcUnits(GString text) {
    text.ConvertToUnicode();
    std::u16string units;
    for (int32_t i = 0; i < text.UnitLength(); ++i) units.push_back(text.UnitAt(i));
    return units;
}

// Control codes 8 to 11 and 13 count as blanks beside the space. Code 12 and the no-break space
// are not trimmed and stay part of an item.
bool PcSpace(char16_t unit) { return (unit >= 8 && unit <= 11) || unit == 13 || unit == 32; }

// A comma-separated list with its items trimmed; whether it held an empty
// item is noted and the empty items are dropped.
struct PcList {
    std::vector<std::u16string> items;
    bool hadEmpty = false;
};

// "a, ,b" gives the items a and b with hadEmpty set. An empty text still yields one empty item, so
// a list without items always has hadEmpty set.
PcList PcSplit(const GString& text) {
    PcList list;
    const std::u16string units = PcUnits(text);
    size_t start = 0;
    while (true) {
        const size_t comma = units.find(u',', start);
        std::u16string item = units.substr(start, comma == std::u16string::npos ? std::u16string::npos : comma - start);
        size_t b = 0, e = item.size();
        while (b < e && PcSpace(item[b])) ++b;
        while (e > b && PcSpace(item[e - 1])) --e;
        item = item.substr(b, e - b);
        if (item.empty())
            list.hadEmpty = true;
        else
            list.items.push_back(item);
        if (comma == std::u16string::npos) break;
        start = comma + 1;
    }
    return list;
}

// Some pattern of `patterns` occurs in the item.
bool PcCovered(const std::u16string& item, const std::vector<std::u16string>& patterns) {
    // This is a plain search for a part of the text, so case counts: "Draft 2" is covered by
    // "Draft", but not by "draft".
    for (const std::u16string& p : patterns)
        if (item.find(p) != std::u16string::npos) return true;
    return false;
}

// Every item is covered by some pattern.
bool PcAllCovered(const std::vector<std::u16string>& items, const std::vector<std::u16string>& patterns) {
    for (const std::u16string& item : items)
        if (!PcCovered(item, patterns)) return false;
    return true;
}

// One colour of the remap list: four reals and an optional name.
struct PcColor {
    double values[4];
    bool named;
    std::string name;
};

std::vector<PcColor> PcColors(const GmProfile* profile) {
    // Each colour takes seven keys from its base: the on/off flag, four reals, the name flag and
    // the name. For 14002 the reals are at 14003 to 14006, the flag at 14007 and the name at
    // 14008.
    static const int32_t kBases[5] = {14002, 14009, 14016, 14023, 14030};
    std::vector<PcColor> colors;
    for (int32_t base : kBases) {
        // A colour that is switched off is left out altogether, so its stored values cannot cause
        // a difference.
        if (!On(profile, base)) continue;
        PcColor color;
        for (int32_t i = 0; i < 4; ++i) color.values[i] = Real(profile, base + 1 + i);
        color.named = On(profile, base + 5);
        if (color.named) color.name = Text(profile, base + 6).ToStdString(GUTF8Encoding::Instance());
        colors.push_back(color);
    }
    return colors;
}

bool PcSameColor(const PcColor& a, const PcColor& b) {
    // The reals are compared within the engine's tolerance, while the names must agree exactly. A
    // colour with a name never equals one without.
    const double tolerance = GGetEngineTolerance().tolerance;
    for (int32_t i = 0; i < 4; ++i)
        if (!GIsEqualDouble(a.values[i], b.values[i], tolerance, false)) return false;
    if (a.named != b.named) return false;
    return !a.named || a.name == b.name;
}

bool PcHasColor(const PcColor& color, const std::vector<PcColor>& list) {
    for (const PcColor& other : list)
        if (PcSameColor(color, other)) return true;
    return false;
}

std::vector<std::string> PcNames(const GmProfile* profile) {
    std::vector<std::string> names;
    // The first name has a key of its own and the others follow from 12018 without gaps. The first
    // empty text ends the list, so names stored behind a gap are not read, and an empty first name
    // means no names at all.
    GString first = Text(profile, 12013);
    if (first.IsEmpty()) return names;
    names.push_back(first.ToStdString(GUTF8Encoding::Instance()));
    for (int32_t key = 12018;; ++key) {
        const GString next = Text(profile, key);
        if (next.IsEmpty()) break;
        names.push_back(next.ToStdString(GUTF8Encoding::Instance()));
    }
    return names;
}

bool PcContains(const std::vector<std::string>& list, const std::string& name) {
    for (const std::string& s : list)
        if (s == name) return true;
    return false;
}

// An option that reports only within a limit: both on compares the limits,
// the reference's alone differs, the candidate's alone fails.
bool PcOptionalLimit(const GmProfile* r, const GmProfile* c, bool (*active)(const GmProfile*), int32_t key,
                     GComparatorBase::Operator kind, bool& compatible, bool& identical) {
    if (active(r)) return active(c) ? PcInts(r, c, key, kind, compatible, identical) : Differ(identical);
    return active(c) ? Fail(compatible, identical) : false;
}

int32_t PcMinorVersion(const GmProfile* profile) {
    // Without a profile the result is -1, which GmtPCPDFXVersion treats like a version below 9.
    int32_t major = -1, minor = -1;
    if (profile) profile->GetVersion(major, minor);
    return minor;
}

}  // namespace

GmtPCOperator::~GmtPCOperator() {}

GmtPCAnd::GmtPCAnd(GmtPCOperator* left, GmtPCOperator* right) : fLeft(left), fRight(right) {}

GmtPCAnd::~GmtPCAnd() {}

// The left rule runs first and a mismatch there skips the right one. A difference on the left
// stays in the flags while the right is asked. A missing side counts as passed.
bool GmtPCAnd::Compare(bool& compatible, bool& identical) {
    if (fLeft && fLeft->Compare(compatible, identical)) return true;
    return fRight ? fRight->Compare(compatible, identical) : false;
}

bool GmtPCIntValue::Compare(bool& compatible, bool& identical) {
    // The candidate is the first operand, so the operator is read as candidate against reference.
    // A pair the operator accepts but whose values are unequal counts as stricter.
    const long c = Int(fCandidate, fKey), r = Int(fReference, fKey);
    if (!fComparator.Compare(c, r)) return Fail(compatible, identical);
    return c != r ? Differ(identical) : false;
}

bool GmtPCRealValue::Compare(bool& compatible, bool& identical) {
    const double c = Real(fCandidate, fKey), r = Real(fReference, fKey);
    if (!fComparator.Compare(c, r)) return Fail(compatible, identical);
    return c != r ? Differ(identical) : false;
}

// Texts have no order of strictness, so each difference is a mismatch.
bool GmtPCStringValue::Compare(bool& compatible, bool& identical) {
    return Text(fReference, fKey) == Text(fCandidate, fKey) ? false : Fail(compatible, identical);
}

bool GmtPCRange::Compare(bool& compatible, bool& identical) {
    GRangeSet r, c;
    PcAddSet(r, Int(fReference, fOperatorKey), Int(fReference, fValueKey));
    PcAddSet(c, Int(fCandidate, fOperatorKey), Int(fCandidate, fValueKey));
    return PcCompareSets(r, c, compatible, identical);
}

bool GmtPCAcrobatVersions::Compare(bool& compatible, bool& identical) {
    // The index is the position in the editor's version lists.
    const auto version = [](long index) -> long { return index >= 0 && index <= 5 ? index + 3 : 0; };
    const auto build = [&version](const GmProfile* p) {
        GRangeSet set;
        PcAddSet(set, Int(p, 3002), version(Int(p, 3003)));
        // The second condition widens the set rather than narrowing it: both ranges are added to
        // the same set, and the union is what gets compared.
        if (On(p, 3004)) PcAddSet(set, Int(p, 3005), version(Int(p, 3006)));
        return set;
    };
    return PcCompareSets(build(fReference), build(fCandidate), compatible, identical);
}

bool GmtPCCheckBoxes::Compare(bool& compatible, bool& identical) {
    if (!fKeys) return false;
    // The loop goes on after a box that only the candidate has on, because a later box may be on
    // only in the reference and that ends in a mismatch.
    for (int32_t i = 0; i < fKeys->Count(); ++i) {
        const int32_t key = (*fKeys)[i];
        const bool rOn = On(fReference, key), cOn = On(fCandidate, key);
        if (rOn && !cOn) return Fail(compatible, identical);
        if (!rOn && cOn) Differ(identical);
    }
    return false;
}

bool GmtPCOPIType::Compare(bool& compatible, bool& identical) {
    const long r = Int(fReference, 27002), c = Int(fCandidate, 27002);
    // Code 2 in the reference accepts 0 and 1 as stricter, but 0 and 1 accept neither each other
    // nor 2. Other codes on either side pass with the flags unchanged.
    switch (r) {
        case 0: return c == 1 || c == 2 ? Fail(compatible, identical) : false;
        case 1: return c == 0 || c == 2 ? Fail(compatible, identical) : false;
        case 2: return c == 0 || c == 1 ? Differ(identical) : false;
        default: return false;
    }
}

bool GmtPCRendPar::Compare(bool& compatible, bool& identical) {
    const long r = Int(fReference, fKey), c = Int(fCandidate, fKey);
    // The opposite order to GmtPCOPIType: here 2 in the candidate is stricter than 0 or 1, and a
    // reference of 2 accepts neither of them.
    switch (r) {
        case 0:
            if (c == 1) return Fail(compatible, identical);
            return c == 2 ? Differ(identical) : false;
        case 1:
            if (c == 0) return Fail(compatible, identical);
            return c == 2 ? Differ(identical) : false;
        case 2: return c == 0 || c == 1 ? Fail(compatible, identical) : false;
        default: return false;
    }
}

bool GmtPCRendInt::Compare(bool& compatible, bool& identical) {
    return PcNegation(On(fReference, fFlagKey), On(fCandidate, fFlagKey),
                      Int(fReference, fValueKey) == Int(fCandidate, fValueKey), compatible, identical);
}

bool GmtPCFontVendor::Compare(bool& compatible, bool& identical) {
    return PcNegation(On(fReference, 18006), On(fCandidate, 18006),
                      Text(fReference, 18007) == Text(fCandidate, 18007), compatible, identical);
}

bool GmtPCPageBoxes::Compare(bool& compatible, bool& identical) {
    return PcPageBoxes(fReference, fCandidate, fFlagKey, fValueKey, compatible, identical);
}

bool GmtPCIgnoreCheck::Compare(bool& compatible, bool& identical) {
    return PcIgnore(fReference, fCandidate, fKey, compatible, identical);
}

bool GmtPCDoubleByte::Compare(bool& compatible, bool& identical) {
    const long r = Int(fReference, 34008), c = Int(fCandidate, 34008);
    if (r == c) return false;
    // Code 2 in the candidate is stricter than any other reference code. All other unequal pairs
    // are mismatches.
    return c == 2 ? Differ(identical) : Fail(compatible, identical);
}

bool GmtPCPDFXVersion::Compare(bool& compatible, bool& identical) {
    // Each profile picks the key by its own minor version, so one at 8 and one at 9 are read from
    // different keys and can still be equal.
    const auto value = [this](const GmProfile* p) { return Int(p, PcMinorVersion(p) < 9 ? fOldKey : fNewKey); };
    return value(fReference) == value(fCandidate) ? false : Fail(compatible, identical);
}

bool GmtPCSecurityType::Compare(bool& compatible, bool& identical) {
    static const int32_t kKeys[6] = {5001, 5002, 5003, 34000, 34001, 5004};
    const auto r = [this](int32_t key) { return On(fReference, key); };
    const auto c = [this](int32_t key) { return On(fCandidate, key); };
    // The candidate must have 5001 and 5004 itself when the reference has them. Each of the other
    // four may instead be covered by 5004: a reference with only 5002 and a candidate with only
    // 5004 counts as stricter.
    if (r(5001) && !c(5001)) return Fail(compatible, identical);
    if (r(5004) && !c(5004)) return Fail(compatible, identical);
    for (int32_t key : {5002, 5003, 34000, 34001})
        if (r(key) && !c(key) && !c(5004)) return Fail(compatible, identical);
    // With 5004 on in both, the four keys it covers no longer matter, so only 5001 can make a
    // difference.
    if (r(5004) && r(5001) == c(5001)) return false;
    for (int32_t key : kKeys)
        if (r(key) != c(key)) return Differ(identical);
    return false;
}

bool GmtPCPageBoxLayout::Compare(bool& compatible, bool& identical) {
    if (Int(fReference, 6001) != Int(fCandidate, 6001)) return Fail(compatible, identical);
    // With 6001 at 0 the remaining settings are not compared, so leftover values there do not
    // disturb a match.
    if (Int(fReference, 6001) == 0) return false;
    if (Int(fReference, 6004) != Int(fCandidate, 6004)) return Fail(compatible, identical);
    const double r2 = Real(fReference, 6002), r3 = Real(fReference, 6003);
    const double c2 = Real(fCandidate, 6002), c3 = Real(fCandidate, 6003);
    // Both sizes must be at least those of the reference. Against 2 and 3, a candidate of 2 and 4
    // is stricter, while 1 and 4 fails.
    if (c2 == r2 && c3 == r3) return false;
    if (c2 >= r2 && c3 >= r3) return Differ(identical);
    return Fail(compatible, identical);
}

bool GmtPCNumberOfPages::Compare(bool& compatible, bool& identical) {
    // The mode decides which other keys count, so values belonging to an unused mode are ignored.
    // A mode outside 0 to 2 on either side passes without touching the flags.
    const long rMode = Int(fReference, 8004), cMode = Int(fCandidate, 8004);
    if (rMode == 0) {
        if (cMode == 0) return GmtPCRange(fReference, fCandidate, 8006, 8005).Compare(compatible, identical);
        return cMode == 1 || cMode == 2 ? Fail(compatible, identical) : false;
    }
    if (rMode == 1) {
        if (cMode == 0) return Fail(compatible, identical);
        if (cMode == 1) return PcInts(fReference, fCandidate, 8007, GmtPCKind::kEqual, compatible, identical);
        // Two modes can express the same condition: 8007 at 0 in mode 1 equals a divisor of 2 in
        // mode 2. No other pair across these modes matches here.
        if (cMode == 2)
            return Int(fReference, 8007) == 0 && Int(fCandidate, 8008) == 2 ? false : Fail(compatible, identical);
        return false;
    }
    if (rMode == 2) {
        const int64_t rDivisor = Int(fReference, 8008), cDivisor = Int(fCandidate, 8008);
        if (cMode == 0) return Fail(compatible, identical);
        if (cMode == 1) {
            if (Int(fCandidate, 8007) == 0 && rDivisor % 2 == 0) return rDivisor == 2 ? false : Differ(identical);
            return Fail(compatible, identical);
        }
        if (cMode == 2) {
            // A divisor of 0 is a multiple of nothing but 0.
            const bool multiple = rDivisor == 0 ? cDivisor == 0 : cDivisor % rDivisor == 0;
            if (!multiple) return Fail(compatible, identical);
            // A multiple is stricter: for a reference divisor of 2, the candidate's 6 leaves no
            // remainder and differs, while 3 leaves 1 and fails.
            return cDivisor == rDivisor ? false : Differ(identical);
        }
        return false;
    }
    return false;
}

bool GmtPCTypeZone::Compare(bool& compatible, bool& identical) {
    if (Int(fReference, 8012) != Int(fCandidate, 8012)) return Fail(compatible, identical);
    // Only a mismatch returns here; if the option is on in the reference alone, the zones still
    // have to be compared.
    if (PcIgnore(fReference, fCandidate, 8019, compatible, identical)) return true;
    const bool rOn = On(fReference, 8013), cOn = On(fCandidate, 8013);
    if (rOn) {
        if (cOn) {
            if (On(fReference, 8018) != On(fCandidate, 8018)) return Fail(compatible, identical);
            return PcZones(fReference, fCandidate, 8014, compatible, identical);
        }
        // A side without zones is compared as four zero margins. A positive margin in the
        // reference alone therefore fails, and positive margins in the candidate alone make it
        // stricter.
        return PcZones(fReference, nullptr, 8014, compatible, identical);
    }
    return cOn ? PcZones(nullptr, fCandidate, 8014, compatible, identical) : false;
}

bool GmtPCCloseToPageEdge::Compare(bool& compatible, bool& identical) {
    if (Int(fReference, 38020) != Int(fCandidate, 38020) ||
        On(fReference, 38025) != On(fCandidate, 38025) || On(fReference, 38034) != On(fCandidate, 38034))
        return Fail(compatible, identical);
    // Two groups of four margins are compared one after the other. The second is needed even if
    // the first was only wider, since a smaller margin there still ends in a mismatch.
    if (PcZones(fReference, fCandidate, 38021, compatible, identical)) return true;
    if (On(fReference, 38031) != On(fCandidate, 38031)) return Fail(compatible, identical);
    return PcZones(fReference, fCandidate, 38027, compatible, identical);
}

bool GmtPCColorRemap::Compare(bool& compatible, bool& identical) {
    const bool rImages = On(fReference, 14037), cImages = On(fCandidate, 14037);
    if (rImages) {
        if (!cImages) return Fail(compatible, identical);
        if (Text(fReference, 14038) != Text(fCandidate, 14038)) return Fail(compatible, identical);
    } else if (cImages) {
        // The result is dropped on purpose of going on: the colours below can still turn this
        // difference into a mismatch.
        Differ(identical);
    }
    if (On(fReference, 14001) != On(fCandidate, 14001)) return Fail(compatible, identical);
    const std::vector<PcColor> r = PcColors(fReference), c = PcColors(fCandidate);
    // Here the shorter list is the stricter one. With A and B in the reference, a candidate with A
    // alone differs, and one with A and C fails. Order and repeats have no influence, because only
    // membership is tested.
    for (const PcColor& color : c)
        if (!PcHasColor(color, r)) return Fail(compatible, identical);
    for (const PcColor& color : r)
        if (!PcHasColor(color, c)) return Differ(identical);
    return false;
}

bool GmtPCFontEmbed::Compare(bool& compatible, bool& identical) {
    // The two options and the restriction are independent parts, so a difference in one does not
    // keep the next from failing.
    if (PcIgnore(fReference, fCandidate, 21002, compatible, identical)) return true;
    if (PcIgnore(fReference, fCandidate, 21003, compatible, identical)) return true;
    return PcPageBoxes(fReference, fCandidate, 21004, 21005, compatible, identical);
}

bool GmtPCSeparations::Compare(bool& compatible, bool& identical) {
    for (int32_t key : {12010, 12011, 38015, 12014})
        if (On(fReference, key) != On(fCandidate, key)) return Fail(compatible, identical);
    if (On(fReference, 12014) && Int(fReference, 12015) != Int(fCandidate, 12015))
        return Fail(compatible, identical);
    // The number condition is settled before the names, and 12008 holds its operator in the codes
    // of PcAddSet.
    if (GmtPCRange(fReference, fCandidate, 12009, 12008).Compare(compatible, identical)) return true;
    const long rOp = Int(fReference, 12008), cOp = Int(fCandidate, 12008);
    const auto in = [](long op, long a, long b) { return op == a || op == b; };
    // The direction of the operators decides how the name lists are read: 1 for both "less than"
    // forms, 0 for both "more than" forms, 2 for the same "equal" or "not equal" on both sides. A
    // mixed pair stays at -1 and matches only if neither side uses names.
    int32_t kind = -1;
    if (in(rOp, 0, 1) && in(cOp, 0, 1))
        kind = 1;
    else if (in(rOp, 4, 5) && in(cOp, 4, 5))
        kind = 0;
    else if ((rOp == 2 && cOp == 2) || (rOp == 3 && cOp == 3))
        kind = 2;
    const bool rNames = On(fReference, 12012), cNames = On(fCandidate, 12012);
    if (!rNames && !cNames) return false;
    // A missing list acts like one without names: it is the stricter side only where fewer names
    // are stricter, which is kind 0, and the weaker side for kind 1.
    if (!rNames) return kind == 1 ? Differ(identical) : Fail(compatible, identical);
    if (!cNames) return kind == 0 ? Differ(identical) : Fail(compatible, identical);
    if (kind < 0) return Fail(compatible, identical);
    const std::vector<std::string> r = PcNames(fReference), c = PcNames(fCandidate);
    // For kind 0 the candidate may have fewer names, for kind 2 the lists must hold the same ones.
    // With A and B in the reference, a candidate with A alone differs for kind 0 and fails for
    // kind 2.
    if (kind == 0 || kind == 2) {
        for (const std::string& name : c)
            if (!PcContains(r, name)) return Fail(compatible, identical);
        for (const std::string& name : r)
            if (!PcContains(c, name)) return kind == 2 ? Fail(compatible, identical) : Differ(identical);
        return false;
    }
    // For kind 1 the direction turns round: every name of the reference must be in the candidate,
    // and additional ones make it stricter.
    for (const std::string& name : r)
        if (!PcContains(c, name)) return Fail(compatible, identical);
    for (const std::string& name : c)
        if (!PcContains(r, name)) return Differ(identical);
    return false;
}

bool GmtPCImageRot::Compare(bool& compatible, bool& identical) {
    // An angle of 45 or more counts as switched off. Two such profiles pass as equal even when
    // their stored angles differ.
    const auto active = [](const GmProfile* p) { return On(p, 24001) && Int(p, 24002) < 45; };
    return PcOptionalLimit(fReference, fCandidate, active, 24002, GmtPCKind::kGreaterOrEqual, compatible, identical);
}

bool GmtPCImageScale::Compare(bool& compatible, bool& identical) {
    // A limit of 0 or less counts as switched off, whatever the flag says.
    const auto active = [](const GmProfile* p) { return On(p, 24006) && Int(p, 24007) > 0; };
    return PcOptionalLimit(fReference, fCandidate, active, 24007, GmtPCKind::kLessOrEqual, compatible, identical);
}

bool GmtPCPDFXOutputIntent::Compare(bool& compatible, bool& identical) {
    if (PcInts(fReference, fCandidate, 31005, GmtPCKind::kEqual, compatible, identical)) return true;
    const GmProfile* r = fReference;
    const GmProfile* c = fCandidate;
    if (On(r, 31006)) {
        if (!On(c, 31006)) return Fail(compatible, identical);
        if (Int(r, 31007) != Int(c, 31007)) return Fail(compatible, identical);
        // The text matters only when the shared code at 31007 is not 1, so with 1 a leftover text
        // causes no mismatch.
        if (Int(r, 31007) != 1 && Text(r, 31201) != Text(c, 31201)) return Fail(compatible, identical);
    } else if (On(c, 31006)) {
        // No return here, because the second part, starting at 31008, may still fail.
        Differ(identical);
    }
    if (!On(r, 31008)) return On(c, 31008) ? Differ(identical) : false;
    if (!On(c, 31008)) return Fail(compatible, identical);
    if (Int(r, 31009) != Int(c, 31009)) return Fail(compatible, identical);
    if (Int(r, 31009) == 1) return false;
    for (int32_t key : {35004, 35005, 35006})
        if (Text(r, key) != Text(c, key)) return Fail(compatible, identical);
    return false;
}

bool GmtPCDocInfo::Compare(bool& compatible, bool& identical) {
    // The mode flag inverts the condition, and with it the direction in which one list must cover
    // the other. A text containing a longer item also contains any part of it, which is why
    // covering is tested by search instead of equality.
    const bool rNot = On(fReference, fModeKey), cNot = On(fCandidate, fModeKey);
    const PcList r = PcSplit(Text(fReference, fListKey)), c = PcSplit(Text(fCandidate, fListKey));
    if (rNot && cNot) {
        if (!r.hadEmpty && c.hadEmpty) return Fail(compatible, identical);
        // With both inverted, the longer items are stricter: "Draft" in the reference and "Draft
        // 2" in the candidate passes this test and then differs, because "Draft" does not contain
        // "Draft 2".
        if (!PcAllCovered(c.items, r.items)) return Fail(compatible, identical);
        // This is false only when the reference alone had an empty item. That is already a
        // difference, so the items need no second look.
        if (!r.hadEmpty || c.hadEmpty) {
            for (const std::u16string& item : r.items)
                if (!PcCovered(item, c.items)) return Differ(identical);
            return false;
        }
        return Differ(identical);
    }
    if (!rNot && !cNot) {
        if (r.hadEmpty && !c.hadEmpty) return Fail(compatible, identical);
        // Without inversion the shorter items are stricter: "Draft 2" in the reference is covered
        // by "Draft" in the candidate, while the swapped pair fails.
        if (!PcAllCovered(r.items, c.items)) return Fail(compatible, identical);
        if (!r.hadEmpty && c.hadEmpty) return Differ(identical);
        for (const std::u16string& item : c.items)
            if (!PcCovered(item, r.items)) return Differ(identical);
        return false;
    }
    if (rNot) return Fail(compatible, identical);
    const size_t rc = r.items.size(), cc = c.items.size();
    // Only the candidate is inverted here. No items means the list held nothing but empty ones, so
    // "Draft" against an empty list gives counts 1 and 0 and is stricter. "Draft," against the
    // same list fails, as the reference had an empty item too.
    if ((rc > 0 && cc == 0 && !r.hadEmpty) || (rc == 0 && !c.hadEmpty && cc > 0)) return Differ(identical);
    return Fail(compatible, identical);
}

bool GmtPCICCColor::Compare(bool& compatible, bool& identical) {
    const long r = Int(fReference, fKey), c = Int(fCandidate, fKey);
    // With 0 in the reference and 1 in the candidate the difference is settled by the codes alone;
    // the eight texts are compared only when both codes are 1.
    if (r == 0) return c == 1 ? Differ(identical) : false;
    if (r != 1) return false;
    if (c == 0) return Fail(compatible, identical);
    if (c != 1) return false;
    for (int32_t key = 9300; key <= 9307; ++key)
        if (Text(fReference, key) != Text(fCandidate, key)) return Fail(compatible, identical);
    return false;
}

bool GmtPCProcessInkProblem::Compare(bool& compatible, bool& identical) {
    const GmProfile* r = fReference;
    const GmProfile* c = fCandidate;
    // Three parts in sequence, each able to end in a mismatch: the limit at 11005, the restriction
    // at 11006, and then either 40102 or the pair at 36000, depending on the code at 40101.
    if (PcReals(r, c, 11005, GmtPCKind::kLessOrEqual, compatible, identical)) return true;
    if (PcPageBoxes(r, c, 11006, 11007, compatible, identical)) return true;
    const long rFull = Int(r, 40101);
    if (rFull != Int(c, 40101)) return Fail(compatible, identical);
    if (rFull != 0)
        return rFull == 1 ? PcReals(r, c, 40102, GmtPCKind::kGreaterOrEqual, compatible, identical)
                          : Fail(compatible, identical);
    // Reached only when 40101 is 0 on both sides. The limit at 36001 counts if both have the
    // option on; on in the candidate alone is stricter, on in the reference alone fails.
    if (!On(r, 36000)) return On(c, 36000) ? Differ(identical) : false;
    if (!On(c, 36000)) return Fail(compatible, identical);
    return PcReals(r, c, 36001, GmtPCKind::kGreaterOrEqual, compatible, identical);
}
