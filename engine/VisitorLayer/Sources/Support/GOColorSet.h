#pragma once
// Colour sets: lists of allowed colours, each a process (CMYK) colour or a
// named spot colour with a CMYK equivalent. A colour belongs to an entry when
// it is a tint of it: the entry's inks scaled by one factor of at most 1. The
// colour-set check asks whether a colour belongs to a set, the colour-set fix
// replaces a colour by the nearest colour of the set.
#include <cstdint>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GBuffer.h"
#include "GOColorConversion.h"
#include "GOColorSpec.h"
#include "GSharedObject.h"
#include "GTable.h"

class GOColorSpaceResource;
class GOValueDict;

class GOColorSetEntry {
public:
    GOColorSetEntry() = default;
    GOColorSetEntry(double cyan, double magenta, double yellow, double black)
        : cyan(cyan), magenta(magenta), yellow(yellow), black(black) {}

    // Makes the entry a spot colour of that colourant name; a space made for
    // the old name is dropped.
    void SetSpotName(const GBuffer& name);
    bool IsSpot() const { return fSpot; }
    const GBuffer& GetSpotName() const { return fSpotName; }
    // Forgets the space made for a document; the next need makes one anew.
    void DropSpotColorSpace() { fSpotSpace = nullptr; }
    // Null for a process entry. Otherwise a Separation space of the name
    // whose DeviceCMYK alternate gives the entry's inks at full tint, made on
    // first need and kept; a space kept for another document is replaced by
    // a copy in `document`.
    GOColorSpaceResource* GetSpotColorSpace(const GADoc& document);

    double cyan = 0;
    double magenta = 0;
    double yellow = 0;
    double black = 0;

private:
    bool fSpot = false;
    GBuffer fSpotName;
    GSharedObject<GOColorSpaceResource> fSpotSpace;
};

using GOColorSetEntries = GTable<GOColorSetEntry>;

class GOColorSet {
public:
    // How colours are converted to Lab for the distance of the nearest
    // search.
    using ConversionOptions = GOConversionSettings;

    // A candidate of the nearest search: entry index (-2 none yet, -1 black,
    // 0 and up an entry), its tint factor and its distance.
    struct Candidate {
        int32_t index;
        double factor;
        double distance;
    };

    // How many steps FitColor takes through alternate and base spaces before
    // it gives up: a chain made by a file ends there.
    static constexpr int32_t kMaxFitSteps = 32;

    // A colour of the shared DeviceCMYK space.
    static GOColorSpec MakeCMYKColor(double c, double m, double y, double k);
    // Whether the colour c1..c4 is a tint f <= 1 of the entry e1..e4; the
    // factor is 1 unless it is.
    static bool FitTint(const double c[4], const double e[4], double& factor);
    // With black allowed, any colour of black ink alone matches; otherwise a
    // tint of a process entry does.
    static bool MatchesProcess(double c, double m, double y, double k, bool blackAllowed,
                               const GOColorSetEntries& set);
    // Whether a Separation space with a DeviceCMYK alternate is a spot entry
    // of the same name whose inks differ by at most 0.01 from the space's
    // full tint.
    static bool MatchesSpot(GOColorSpaceResource* space, const GOColorSetEntries& set);
    // FitTint of the colour's CMYK equivalent (through its alternate and
    // base spaces) against the entry; false (factor 1) when it has none.
    static bool FitColor(const GOColorSpec& color, const double entry[4], double& factor);
    // The colour in `lab` through the engine's colour conversion; 0, 0, 0
    // when that gives nothing.
    static void ColorToLab(const GOColorSpec& color, const ConversionOptions& options, GOColorSpaceResource* lab,
                           double& l, double& a, double& b);
    // Whether `candidate` is preferred to `best`.
    static bool IsBetter(const Candidate& candidate, const Candidate& best);
    // The colour of a candidate at tint x: black as DeviceGray 1 - x, a spot
    // entry as its Separation at tint x, a process entry as its inks times x.
    static GOColorSpec MakeColor(int32_t index, double x, GOColorSetEntries& set, const GADoc& document);
    // The colour of the set (or black, when allowed) nearest to `color`; a
    // colour without space when there is no candidate at all.
    // " blackAndGray=0 target=-1 entries=[(c m y k \"name\") ...]": the
    // settings of a colour-set action as the run dumps show them.
    static std::string Describe(bool blackAndGray, int32_t target, const std::vector<GOColorSetEntry>& entries);

    // The stored form of a colour-set action: key 1 black allowed, 2 the
    // image target, 3 the entry count n, then for entry i (1 to n) keys 10i
    // to 10i + 3 its inks in percent, 10i + 4 whether it is named and
    // 10i + 5 the name.
    static void Save(GOValueDict& stored, bool blackAllowed, int32_t images, const GOColorSetEntries& set);
    // Absent keys leave black allowed and the target. The entries read
    // replace the set: the count comes from the file, so reading stops at
    // the first entry whose first key is absent and never reads more
    // entries than the action has keys.
    static void Load(const GOValueDict& stored, bool& blackAllowed, int32_t& images, GOColorSetEntries& set);
    static GOColorSpec FindNearest(const GOColorSpec& color, const ConversionOptions& options, bool blackAllowed,
                                   GOColorSetEntries& set, GOColorSpaceResource* lab, const GADoc& document);
};
