#pragma once
// One rule of a colour-remap table: which colours it takes (a colour space,
// a specific colour, a colour range, a special range, all other colours or
// one channel of a process or spot colour), what becomes of them (kept,
// replaced by a specific colour, converted to a colour space, or the channel
// moved to another one) and what becomes of the overprint of the side that
// matched. A new rule takes the colours of DeviceRGB and keeps them. The
// tables that the fixes copy are built from these records.
//
// Rule i of a stored table occupies the keys 1000 + 50i to 1032 + 50i of the
// remapping's value dictionary; its colours travel in the remapping's
// colour carrier, only their presence is stored here.
#include <cstdint>
#include <string>

#include "GOColorSpec.h"
#include "GTable.h"
#include "GValueImp.h"

class GADoc;
class GOColorSpaceResource;
class GOValueDict;

class GOVColorRemapData {
public:
    enum SourceKind : int32_t {
        kSourceColorSpace = 1000,
        kSourceSpecificColor = 1001,
        kSourceColorRange = 1002,
        kSourceSpecialRange = 1003,
        kSourceAllOther = 1004,
        kSourceChannel = 1008,
    };
    // Channels of a channel rule and targets of a channel move: the process
    // plates, the spot colour of the rule's colour, and (targets only) all
    // four process colorants.
    enum Channel : int32_t {
        kChannelCyan = 0,
        kChannelMagenta = 1,
        kChannelYellow = 2,
        kChannelBlack = 3,
        kChannelSpot = 4,
        kChannelProcess = 5,
    };
    enum OverprintAction : int32_t {
        kOverprintOff = 0,
        kOverprintKeep = 1,
        kOverprintOn = 2,
    };
    enum SpecialRange : int32_t {
        // RGB colours with three equal components, CMYK colours with equal,
        // non-zero cyan, magenta and yellow.
        kRangeGray = 3000,
        // RGB black and impure CMYK black.
        kRangeBlack = 3001,
    };
    enum TargetKind : int32_t {
        kTargetKeep = 2000,
        kTargetSpecificColor = 2001,
        kTargetColorSpace = 2002,
        kTargetMoveChannel = 2003,
    };
    enum ColorSpaceCode : int32_t {
        kDeviceGray = 1,
        kDeviceRGB = 2,
        kDeviceCMYK = 3,
        kCalGray = 4,
        kCalRGB = 5,
        kLab = 6,
        kICCBased = 7,
        kSeparation = 8,
        kDeviceN = 9,
        kIndexed = 10,
        kPattern = 11,
    };

    // The first key of rule 0 and the distance between rules.
    static constexpr int32_t kFirstRuleKey = 1000;
    static constexpr int32_t kRuleKeyStride = 50;

    GOVColorRemapData() = default;
    // Every field; the colours share their space and clone their value.
    GOVColorRemapData(const GOVColorRemapData& other) = default;
    GOVColorRemapData& operator=(const GOVColorRemapData& other) = default;

    int32_t GetSourceKind() const { return fSourceKind; }
    void SetSourceKind(int32_t kind) { fSourceKind = kind; }
    int32_t GetSourceColorSpace() const { return fSourceColorSpace; }
    void SetSourceColorSpace(int32_t code) { fSourceColorSpace = code; }
    int32_t GetSpecialRange() const { return fSpecialRange; }
    void SetSpecialRange(int32_t range) { fSpecialRange = range; }
    // On: ICC-based colours whose base space is RGB or CMYK fall into the
    // special range too.
    bool GetSpecialRangeIncludesICC() const { return fSpecialRangeICC; }
    void SetSpecialRangeIncludesICC(bool on) { fSpecialRangeICC = on; }
    int32_t GetTargetKind() const { return fTargetKind; }
    void SetTargetKind(int32_t kind) { fTargetKind = kind; }
    int32_t GetTargetColorSpace() const { return fTargetColorSpace; }
    void SetTargetColorSpace(int32_t code) { fTargetColorSpace = code; }
    const GOColorSpec& GetTargetColor() const { return fTargetColor; }
    void SetTargetColor(const GOColorSpec& color) { fTargetColor = color; }
    bool HasTargetColor() const { return fTargetColor.HasColorSpace(); }
    // For a Separation source: whether the separations None and All and the
    // process-colour separations count. A colour with a spot colourant
    // always does.
    bool GetIncludeNone() const { return fIncludeNone; }
    void SetIncludeNone(bool on) { fIncludeNone = on; }
    bool GetIncludeAll() const { return fIncludeAll; }
    void SetIncludeAll(bool on) { fIncludeAll = on; }
    bool GetIncludeProcess() const { return fIncludeProcess; }
    void SetIncludeProcess(bool on) { fIncludeProcess = on; }

    int32_t GetChannel() const { return fChannel; }
    void SetChannel(int32_t channel) { fChannel = channel; }
    const GOColorSpec& GetSourceColor() const { return fSourceColor; }
    void SetSourceColor(const GOColorSpec& color) { fSourceColor = color; }
    bool HasSourceColor() const { return fSourceColor.HasColorSpace(); }
    int32_t GetRangeColorType() const { return fRangeColorType; }
    void SetRangeColorType(int32_t type) { fRangeColorType = type; }
    // Bounds in percent: low of component i at 2i, high at 2i + 1.
    double GetRange(int32_t index) const { return fRanges[index]; }
    void SetRange(int32_t index, double value) { fRanges[index] = value; }
    // The colour type of a colour-range rule with its four (low, high)
    // pairs, laid out as GetRange reads them.
    void SetSourceRanges(int32_t rangeColorType, const double (&bounds)[8]);

    // An object of the caller's that this rule belongs to (a rule editor
    // keeps its row here). Not owned; copies of the rule share it, and it
    // is neither stored nor described.
    void* GetLink() const { return fLink; }
    void SetLink(void* link) { fLink = link; }
    int32_t GetTargetChannel() const { return fTargetChannel; }
    void SetTargetChannel(int32_t channel) { fTargetChannel = channel; }
    int32_t GetOverprintAction() const { return fOverprintAction; }
    void SetOverprintAction(int32_t action) { fOverprintAction = action; }

    // Each colour with a colour space gets a deep copy of it in the document.
    void DeepCopyColorsInto(const GADoc& document);
    // The space of the source or target colour when it is a Separation,
    // else null.
    GOColorSpaceResource* SourceSeparation() const;
    GOColorSpaceResource* TargetSeparation() const;
    // With a space, the colour becomes that space at tint 1; with null, the
    // colour is cleared.
    void SetSourceSeparation(GOColorSpaceResource* space);
    void SetTargetSeparation(GOColorSpaceResource* space);

    // Whether this rule stores the spot-name allowances, the ICC flag and
    // the channels (the stored version needs them).
    bool HasClearedAllowance() const;
    bool UsesChannels() const;

    // The fields of rule `index` under its keys. Loading starts from the
    // defaults; the allowances are read for `version` 2 and up, the ICC flag
    // for 4 and up, the channels for 5. The colours are not touched: the
    // answers say whether the stored rule had them.
    void Save(GOValueDict& stored, int32_t index) const;
    void Load(const GOValueDict& stored, int32_t index, int32_t version, bool& hasSourceColor, bool& hasTargetColor);
    // Whether the table holds rule `index` (its first key is present).
    static bool IsStored(const GOValueDict& stored, int32_t index);

    // Every field, in the order above, as "name=value" words; the fields of
    // channel rules, colour rules and overprint only when they are set.
    std::string Describe() const;

private:
    int32_t fSourceKind = kSourceColorSpace;
    void* fLink = nullptr;
    int32_t fSourceColorSpace = kDeviceRGB;
    int32_t fSpecialRange = kRangeBlack;
    bool fSpecialRangeICC = true;
    int32_t fTargetKind = kTargetKeep;
    int32_t fTargetColorSpace = kDeviceCMYK;
    GOColorSpec fTargetColor;
    bool fIncludeNone = true;
    bool fIncludeAll = true;
    bool fIncludeProcess = true;
    int32_t fChannel = kChannelCyan;
    GOColorSpec fSourceColor;
    int32_t fRangeColorType = kDeviceCMYK;
    double fRanges[8] = {0, 100, 0, 100, 0, 100, 0, 100};
    int32_t fTargetChannel = kChannelMagenta;
    int32_t fOverprintAction = kOverprintKeep;
};

// The rule table of a named parameter: records that the value refers to
// and does not own.
template <class T>
struct GValueTypeOf;
template <>
struct GValueTypeOf<GTable<GOVColorRemapData*>> {
    static constexpr uint32_t kType = GValueImp::kTypeColorRemapDataTable;
};
