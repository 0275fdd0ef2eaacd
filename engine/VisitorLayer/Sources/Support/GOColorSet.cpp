/*
 * Tests colours against a set of process and spot entries and builds the replacement for one that
 * does not belong. Process matching rests on FitTint, which decides whether four inks are an entry
 * thinned by a single factor. FindNearest tries FitColor on each entry, falls back to a Lab
 * distance at an estimated tint, lets IsBetter keep one Candidate and has MakeColor turn it into a
 * colour. Inks are fractions of 1 in memory and percentages in the dictionary that Save and Load
 * use. What lasts between calls is the Separation space kept in a spot entry.
 */
#include "GOColorSet.h"

#include <algorithm>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "GAObject.h"
#include "GNumerics.h"
#include "GOCMYKValue.h"
#include "GOCloneStrategyDeepRes.h"
#include "GOColorSpaceResource.h"
#include "GOColorValue.h"
#include "GOObjectFactory.h"
#include "GOSeparationSpace.h"
#include "GOTintValue.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace {

// Four components of a value, when it is a CMYK one.
bool GOColorSetCMYKOf(const GOColorSpec& color, double out[4]) {
    const GOColorValue* value = color.GetValue();
    if (!value || value->GetKind() != GOColorValue::kCMYK) return false;
    GTable<double> components;
    value->AppendComponents(components);
    if (components.Count() < 4) return false;
    for (int32_t i = 0; i < 4; ++i) out[i] = components[i];
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Entries

void GOColorSetEntry::SetSpotName(const GBuffer& name) {
    fSpotName = name;
    fSpot = true;
    fSpotSpace = nullptr;
}

GOColorSpaceResource* GOColorSetEntry::GetSpotColorSpace(const GADoc& document) {
    if (!fSpot) return nullptr;
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!fSpotSpace) {
        if (!factory) return nullptr;
        const GString name(fSpotName, GUTF8Encoding::Instance());
        // The inks go into the space only here. After changing them on an entry that already has a
        // space, call DropSpotColorSpace, or the old inks stay in use.
        fSpotSpace = factory->CreateCMYKSeparationSpace(document, name, cyan, magenta, yellow, black);
        return fSpotSpace.Get();
    }
    // Just one space is kept, so calls that alternate between two documents copy it at every
    // switch. The entry holds the reference; the caller gets a plain pointer.
    if (!GDictTraits<GADoc>::Equal(fSpotSpace->GetObject().GetDoc(), document)) {
        GOCloneStrategyDeepRes strategy(document, 0);
        fSpotSpace = static_cast<GOColorSpaceResource*>(strategy.CloneResource(fSpotSpace.Get()));
    }
    return fSpotSpace.Get();
}

// ---------------------------------------------------------------------------
// Matching

GOColorSpec GOColorSet::MakeCMYKColor(double c, double m, double y, double k) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    return GOColorSpec(factory ? factory->GetDeviceCMYKSpace() : nullptr, new GOCMYKValue(c, m, y, k));
}

// The factor is the ratio of the two ink vectors' lengths, and the remainder then shows whether
// they point the same way. Colour (0.25, 0.1, 0, 0) against entry (0.5, 0.2, 0, 0) gives s =
// 0.0725, t = 0.29, f = 0.5 and r = 0, a match. Colour (0, 0.5, 0, 0) against (0.5, 0, 0, 0) gives
// f = 1 but r = 0.5, no match.
bool GOColorSet::FitTint(const double c[4], const double e[4], double& factor) {
    factor = 1;
    double t = 0;
    double s = 0;
    for (int32_t i = 0; i < 4; ++i) {
        t += e[i] * e[i];
        s += c[i] * c[i];
    }
    // An entry without ink has no tints, and the division below would fail. A colour without ink
    // does fit any other entry, with factor 0.
    if (t == 0) return false;
    const double f = std::sqrt(s / t);
    // Written as a negation so that a NaN factor is refused along with one above 1.
    if (!(f <= 1)) return false;
    double r = 0;
    for (int32_t i = 0; i < 4; ++i) r += (c[i] - f * e[i]) * (c[i] - f * e[i]);
    // r is a squared distance, so the tolerance is squared too: 0.0001 is 0.01 times 0.01.
    if (!GIsEqualDouble(r, 0, 0.0001, GGetEngineTolerance().relative)) return false;
    factor = f;
    return true;
}

bool GOColorSet::MatchesProcess(double c, double m, double y, double k, bool blackAllowed,
                                const GOColorSetEntries& set) {
    // The amount of black is not looked at, so a colour with no ink at all passes here as well.
    if (blackAllowed && GIsEqualDouble(c * c + m * m + y * y, 0, 0.0001, GGetEngineTolerance().relative)) return true;
    const double colour[4] = {c, m, y, k};
    for (int32_t i = 0; i < set.Count(); ++i) {
        const GOColorSetEntry& entry = set[i];
        if (entry.IsSpot()) continue;
        const double inks[4] = {entry.cyan, entry.magenta, entry.yellow, entry.black};
        double factor = 1;
        if (FitTint(colour, inks, factor)) return true;
    }
    return false;
}

bool GOColorSet::MatchesSpot(GOColorSpaceResource* space, const GOColorSetEntries& set) {
    // The colourant name is a Separation's; other spaces are no spot colour here.
    if (!space || space->GetColorSpaceType() != GOColorSpaceResource::kSeparation) return false;
    double full[4];
    if (!GetCMYKAtFullTint(space, full[0], full[1], full[2], full[3])) return false;
    GBuffer name;
    static_cast<GOSeparationSpace*>(space)->GetColorantName(name);
    const bool relative = GGetEngineTolerance().relative;
    for (int32_t i = 0; i < set.Count(); ++i) {
        const GOColorSetEntry& entry = set[i];
        // The search goes on after an entry of the same name with other inks, so a name may occur
        // in the set more than once with different equivalents.
        if (!entry.IsSpot() || !(entry.GetSpotName() == name)) continue;
        if (GIsEqualDouble(full[0], entry.cyan, 0.01, relative) && GIsEqualDouble(full[1], entry.magenta, 0.01, relative) &&
            GIsEqualDouble(full[2], entry.yellow, 0.01, relative) && GIsEqualDouble(full[3], entry.black, 0.01, relative))
            return true;
    }
    return false;
}

// Steps from the colour to its alternate, or to its base when it has no alternate, until a CMYK
// value turns up. The first such value settles the answer, even when it does not fit.
bool GOColorSet::FitColor(const GOColorSpec& color, const double entry[4], double& factor) {
    factor = 1;
    GOColorSpec current(color);
    for (int32_t step = 0; step < kMaxFitSteps; ++step) {
        double inks[4];
        if (GOColorSetCMYKOf(current, inks)) return FitTint(inks, entry, factor);
        GOColorSpec* next = current.GetAlternateColor();
        if (!next) next = current.GetBaseColor();
        if (!next) return false;
        // A space that is its own base leaves the colour where it was.
        const bool moved = next->GetColorSpace() != current.GetColorSpace();
        current = *next;
        delete next;
        if (!moved) {
            if (GOColorSetCMYKOf(current, inks)) return FitTint(inks, entry, factor);
            return false;
        }
    }
    return false;
}

void GOColorSet::ColorToLab(const GOColorSpec& color, const ConversionOptions& options, GOColorSpaceResource* lab,
                            double& l, double& a, double& b) {
    l = a = b = 0;
    const GOConversionResult converted = ConvertColor(color, lab, options);
    if (converted.IsEmpty()) return;
    GTable<double> components;
    if (const GOColorValue* value = converted.color->GetValue()) value->AppendComponents(components);
    if (components.Count() < 3) return;
    l = components[0];
    a = components[1];
    b = components[2];
}

// A candidate with a factor of at most 1 beats one above 1 whatever the distances: factor 0.8 at
// distance 50 wins over 1.3 at distance 2. Above 1 the smaller factor wins, and distance decides
// the rest. A tie keeps the earlier candidate, so an exact fit, which has distance 0, is not
// displaced by a later one.
bool GOColorSet::IsBetter(const Candidate& candidate, const Candidate& best) {
    if (best.index == -2) return true;
    if (candidate.factor > 1) {
        if (best.factor <= 1) return false;
        if (best.factor > candidate.factor) return true;
        if (best.factor < candidate.factor) return false;
    } else if (best.factor > 1) {
        return true;
    }
    return best.distance > candidate.distance;
}

GOColorSpec GOColorSet::MakeColor(int32_t index, double x, GOColorSetEntries& set, const GADoc& document) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    // Gray counts light and x counts ink, hence the reversal: x = 1 gives gray 0, x = 0.25 gives
    // 0.75.
    if (index == -1) return GOColorSpec(factory ? factory->GetDeviceGraySpace() : nullptr, new GOTintValue(1 - x));
    if (index < 0 || index >= set.Count()) return GOColorSpec();
    // Not const, because GetSpotColorSpace may store a new space in the entry; this is why the set
    // is passed as changeable.
    GOColorSetEntry& entry = set[index];
    if (entry.IsSpot()) return GOColorSpec(entry.GetSpotColorSpace(document), new GOTintValue(x));
    return MakeCMYKColor(x * entry.cyan, x * entry.magenta, x * entry.yellow, x * entry.black);
}

GOColorSpec GOColorSet::FindNearest(const GOColorSpec& color, const ConversionOptions& options, bool blackAllowed,
                                    GOColorSetEntries& set, GOColorSpaceResource* lab, const GADoc& document) {
    double l0, a0, b0;
    ColorToLab(color, options, lab, l0, a0, b0);
    Candidate best = {-2, 0, 0};
    // Index -1 stands for black and keeps the preset inks 0, 0, 0, 1. Spot entries are compared
    // through their CMYK inks like process ones.
    for (int32_t i = blackAllowed ? -1 : 0; i < set.Count(); ++i) {
        double inks[4] = {0, 0, 0, 1};
        if (i >= 0) {
            const GOColorSetEntry& entry = set[i];
            inks[0] = entry.cyan;
            inks[1] = entry.magenta;
            inks[2] = entry.yellow;
            inks[3] = entry.black;
        }
        Candidate candidate = {i, 0, 0};
        double fitted = 1;
        if (FitColor(color, inks, fitted)) {
            candidate.factor = fitted;
        } else {
            double l1, a1, b1;
            ColorToLab(MakeCMYKColor(inks[0], inks[1], inks[2], inks[3]), options, lab, l1, a1, b1);
            double t = 0;
            if (l1 != 100) {
                // Assumes that lightness falls evenly from 100 without ink to l1 at full tint. A
                // colour of lightness 70 against an entry of 40 gives 30 / 60 = 0.5. An entry of
                // lightness 100 skips this and stays at tint 0.
                t = (100 - l0) / (100 - l1);
                // Stored before the clamp, so IsBetter can see that the entry is too light even at
                // full tint: lightness 20 against 40 gives 80 / 60, about 1.33, while the distance
                // is measured at tint 1.
                candidate.factor = t;
                t = std::min(1.0, std::max(0.0, t));
            }
            // How far the colour is from the candidate at the tint its
            // lightness asks for.
            double lt, at, bt;
            ColorToLab(MakeCMYKColor(t * inks[0], t * inks[1], t * inks[2], t * inks[3]), options, lab, lt, at, bt);
            // Left squared, since distances are only compared with each other.
            candidate.distance = (l0 - lt) * (l0 - lt) + (a0 - at) * (a0 - at) + (b0 - bt) * (b0 - bt);
        }
        if (IsBetter(candidate, best)) best = candidate;
    }
    // No entry and no black: nothing to offer.
    if (best.index == -2) return GOColorSpec();
    // A factor above 1 served for ranking only; the colour made from it uses the full tint.
    const double x = best.factor > 1 ? 1 : best.factor;
    return MakeColor(best.index, x, set, document);
}

std::string GOColorSet::Describe(bool blackAndGray, int32_t target, const std::vector<GOColorSetEntry>& entries) {
    std::string out = std::string(" blackAndGray=") + (blackAndGray ? "1" : "0") + " target=" + std::to_string(target) +
                      " entries=[";
    for (size_t i = 0; i < entries.size(); ++i) {
        const GOColorSetEntry& entry = entries[i];
        char text[160];
        std::snprintf(text, sizeof(text), "(%g %g %g %g", entry.cyan, entry.magenta, entry.yellow, entry.black);
        out += (i ? " " : "") + std::string(text);
        // The name is added to the string directly, so its length is not bound by the buffer that
        // holds the four numbers.
        if (entry.IsSpot()) out += " \"" + GBufferToStdString(entry.GetSpotName()) + "\"";
        out += ")";
    }
    return out + "]";
}

void GOColorSet::Save(GOValueDict& stored, bool blackAllowed, int32_t images, const GOColorSetEntries& set) {
    stored.PutBool(1, blackAllowed);
    stored.PutLong(2, images);
    stored.PutLong(3, set.Count());
    for (int32_t i = 0; i < set.Count(); ++i) {
        const GOColorSetEntry& entry = set[i];
        // Steps of ten keep entries apart and clear of keys 1 to 3: the first entry uses 10 to 15,
        // the second 20 to 25.
        const int32_t key = 10 * (i + 1);
        stored.PutDouble(key, entry.cyan * 100);
        stored.PutDouble(key + 1, entry.magenta * 100);
        stored.PutDouble(key + 2, entry.yellow * 100);
        stored.PutDouble(key + 3, entry.black * 100);
        stored.PutBool(key + 4, entry.IsSpot());
        // A process entry stores an empty name, so each entry writes the same six keys.
        stored.PutBytes(key + 5, entry.IsSpot() ? entry.GetSpotName() : GBuffer(), true);
    }
}

void GOColorSet::Load(const GOValueDict& stored, bool& blackAllowed, int32_t& images, GOColorSetEntries& set) {
    bool allow = blackAllowed;
    if (stored.GetBool(1, allow)) blackAllowed = allow;
    int32_t target = images;
    if (stored.GetLong(2, target)) images = target;
    int32_t count = 0;
    stored.GetLong(3, count);
    const int32_t present = stored.IsBound() ? stored.GetDict().GetCount() : 0;
    // Bounds the loop by what is really there: a count of 1000000 in a dictionary of 9 keys allows
    // at most 9 rounds. A negative count, or an unbound dictionary, leaves the set empty.
    count = std::min(count, present);
    set.RemoveAll();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t key = 10 * (i + 1);
        if (!stored.Has(key)) break;
        double inks[4] = {0, 0, 0, 0};
        for (int32_t k = 0; k < 4; ++k) {
            double value = 0;
            // An ink that is absent stays 0; a stored 50 becomes 0.5.
            if (stored.GetDouble(key + k, value)) inks[k] = value / 100;
        }
        GOColorSetEntry entry(inks[0], inks[1], inks[2], inks[3]);
        bool named = false;
        stored.GetBool(key + 4, named);
        GBuffer name;
        // An entry marked as named but lacking its name bytes is kept as a process colour.
        if (named && stored.GetBytes(key + 5, name)) entry.SetSpotName(name);
        set.Append(entry);
    }
}
