#pragma once
// A trap ticket: the trapping settings the user edits, keeps as a preset
// and hands to the trap engine. Ticket-wide parameters and an ordered list
// of rules, each naming two inks and the settings between them. Plain
// values: copyable and comparable; lengths in millimetres, fractions from
// 0 to 1.
#include <cstdint>
#include <functional>
#include <list>

#include "Uni16String.h"

namespace TrapTickets {

using uni16string = KvelSys::Core::uni16string;

enum class Truncation : int32_t { OnEdge = 0, OnCenter = 1 };
enum class Caps : int32_t { Perpendicular = 0, Round = 1, Tangential = 2 };
enum class Corners : int32_t { Rounded = 0, Mitered = 1, Beveled = 2 };
enum class PullbackFillingMode : int32_t { Normal = 0, Sharpen = 1 };

// The text "*" that stands for any ink name, made once for the process.
const uni16string& AnyInkName();

class Ink {
public:
    enum class Type : int32_t {
        AnyColor = 0,
        ProcessInk = 1,
        SpotInk = 2,
        OpaqueInk = 3,
        Image = 4,
        Gradient = 5,
        EmptyBackground = 6,
        RegistrationColor = 7
    };
    enum class ProcessInkType : int32_t { Any = 0, Cyan = 1, Magenta = 2, Yellow = 3, Black = 4 };

    Ink() : fName(AnyInkName()) {}

    Type GetType() const { return fType; }
    void SetType(Type v) { fType = v; }
    ProcessInkType GetProcessInkType() const { return fProcessInkType; }
    void SetProcessInkType(ProcessInkType v) { fProcessInkType = v; }
    const uni16string& GetName() const { return fName; }
    void SetName(const uni16string& v) { fName = v; }
    double GetMinimalDensity() const { return fMinimalDensity; }
    void SetMinimalDensity(double v) { fMinimalDensity = v; }
    bool GetPure() const { return fPure; }
    void SetPure(bool v) { fPure = v; }

    // The same type; process inks also their process ink, spot inks their
    // name (case-sensitive), both their density and purity.
    bool operator==(const Ink& other) const;
    bool operator!=(const Ink& other) const { return !(*this == other); }

private:
    Type fType = Type::AnyColor;
    ProcessInkType fProcessInkType = ProcessInkType::Any;
    uni16string fName;
    double fMinimalDensity = 0.0;
    bool fPure = false;
};

class Exception {
public:
    enum class Type : int32_t {
        Trapping = 0,
        TrapDistance = 1,
        TrapColorIntensity = 2,
        PullBack = 3,
        PullBackDistance = 4,
        ReverseTrapping = 5,
        TruncateTraps = 6,
        EndCaps = 7,
        TrapCorners = 8,
        PullBackFillingMode = 9
    };
    enum class Decision : int32_t { Automatic = 0, Force = 1, NotAllowed = 2 };

    Type GetType() const { return fType; }
    // Distances reset to 0.2, the intensity to 1 and the corners' miter
    // limit to 4; other types keep the value.
    void SetType(Type v);
    double GetValue() const { return fValue; }
    void SetValue(double v) { fValue = v; }
    Decision GetDecision() const { return fDecision; }
    void SetDecision(Decision v) { fDecision = v; }
    TrapTickets::Truncation GetTruncation() const { return fTruncation; }
    void SetTruncation(TrapTickets::Truncation v) { fTruncation = v; }
    TrapTickets::Caps GetCaps() const { return fCaps; }
    void SetCaps(TrapTickets::Caps v) { fCaps = v; }
    TrapTickets::Corners GetCorners() const { return fCorners; }
    void SetCorners(TrapTickets::Corners v) { fCorners = v; }
    TrapTickets::PullbackFillingMode GetPullbackFillingMode() const { return fPullbackFillingMode; }
    void SetPullbackFillingMode(TrapTickets::PullbackFillingMode v) { fPullbackFillingMode = v; }

    // The same type and the field that belongs to it.
    bool operator==(const Exception& other) const;
    bool operator!=(const Exception& other) const { return !(*this == other); }

private:
    Type fType = Type::Trapping;
    double fValue = 0.0;
    Decision fDecision = Decision::Automatic;
    TrapTickets::Truncation fTruncation = TrapTickets::Truncation::OnCenter;
    TrapTickets::Caps fCaps = TrapTickets::Caps::Tangential;
    TrapTickets::Corners fCorners = TrapTickets::Corners::Rounded;
    TrapTickets::PullbackFillingMode fPullbackFillingMode = TrapTickets::PullbackFillingMode::Normal;
};

class Rule {
public:
    using ExceptionList = std::list<Exception>;
    // Two default inks and one exception: trapping, automatic.
    Rule() : fExceptions(1) {}

    const Ink& GetFromInk() const { return fFromInk; }
    void SetFromInk(const Ink& v) { fFromInk = v; }
    const Ink& GetToInk() const { return fToInk; }
    void SetToInk(const Ink& v) { fToInk = v; }
    const ExceptionList& GetExceptions() const { return fExceptions; }
    template <class It>
    void SetExceptions(It begin, It end) {
        fExceptions.assign(begin, end);
    }

    bool operator==(const Rule& other) const {
        return fFromInk == other.fFromInk && fToInk == other.fToInk && fExceptions == other.fExceptions;
    }
    bool operator!=(const Rule& other) const { return !(*this == other); }

private:
    Ink fFromInk;
    Ink fToInk;
    ExceptionList fExceptions;
};

// A getter and a setter that stores a different value and then calls the
// change callback once.
#define TRAPTICKET_FIELD(Type, Name, Default)         \
public:                                              \
    const Type& Get##Name() const { return f##Name; } \
    void Set##Name(const Type& value) {              \
        if (f##Name == value) return;                \
        f##Name = value;                             \
        Notify();                                    \
    }                                                \
                                                     \
private:                                             \
    Type f##Name = Default;

class TrapTicket {
public:
    enum class ImageTrapDirection : int32_t { Automatic = 0, AlwaysToImage = 1, AlwaysToLinework = 2 };
    enum class ReverseTrapDirection : int32_t { IntoLightest = 0, IntoDarkest = 1, IntoBoth = 2 };
    enum class ImageTrapType : int32_t { Original = 0, Extend = 1, Flat = 2 };
    enum class ColorPairHandling : int32_t { Different = 0, Same = 1, Small = 2 };
    enum class PullbackMode : int32_t { Allow = 0, RichBlackOnly = 1, DontAllow = 2 };
    enum class NonCompetingMode : int32_t { Rules = 0, Dark = 1, None = 2 };
    enum class InkSequenceMode : int32_t { OpaqueOnly = 0, OpaqueAndSpotInks = 1 };
    using RuleList = std::list<Rule>;

    TrapTicket();

    // The change callback; copied with the ticket, called only by the
    // setters and the rule operations.
    std::function<void()> OnChanged;

    const uni16string& GetName() const { return fName; }
    // Stores a different name; never notifies.
    void SetName(const uni16string& name);

    const RuleList& GetRules() const { return fRules; }
    void AddRule(const Rule& rule);
    RuleList::iterator InsertRule(RuleList::const_iterator position, const Rule& rule);
    RuleList::iterator RemoveRule(RuleList::const_iterator position);

    // Every field from ReverseTrapping to TrapInksToInkSequence and the
    // rules, values whose switch is off included; not the name or the
    // callback. Reals compare exactly.
    bool operator==(const TrapTicket& other) const;
    bool operator!=(const TrapTicket& other) const { return !(*this == other); }

private:
    void Notify() {
        if (OnChanged) OnChanged();
    }
    uni16string fName;
    RuleList fRules;

    TRAPTICKET_FIELD(bool, ReverseTrapping, false)
    TRAPTICKET_FIELD(double, TrapDistance, 0.2)
    TRAPTICKET_FIELD(double, MinimumInkDifference, 0.1)
    TRAPTICKET_FIELD(ImageTrapDirection, ImageTrapping, ImageTrapDirection::Automatic)
    TRAPTICKET_FIELD(TrapTicket::ReverseTrapDirection, ReverseTrapDirection,
                     TrapTicket::ReverseTrapDirection::IntoLightest)
    TRAPTICKET_FIELD(double, TrapColorIntensity, 1.0)
    TRAPTICKET_FIELD(ImageTrapType, ImageTrapColor, ImageTrapType::Original)
    TRAPTICKET_FIELD(Truncation, TruncateTraps, Truncation::OnCenter)
    TRAPTICKET_FIELD(Caps, EndCaps, Caps::Tangential)
    TRAPTICKET_FIELD(Corners, TrapCorners, Corners::Rounded)
    TRAPTICKET_FIELD(double, MiterLimit, 4.0)
    TRAPTICKET_FIELD(TrapTicket::ColorPairHandling, ColorPairHandling, TrapTicket::ColorPairHandling::Different)
    TRAPTICKET_FIELD(double, SmallPairSize, 1.0)
    TRAPTICKET_FIELD(bool, IgnoreTrapLayers, false)
    TRAPTICKET_FIELD(bool, IgnorePatterns, false)
    TRAPTICKET_FIELD(bool, IgnoreBitmaps, false)
    TRAPTICKET_FIELD(bool, IgnoreBlends, false)
    TRAPTICKET_FIELD(bool, IgnoreSmallText, false)
    TRAPTICKET_FIELD(double, SmallTextSize, 3.5278)
    TRAPTICKET_FIELD(bool, CloseSmallGaps, false)
    TRAPTICKET_FIELD(double, SmallGapSize, 0.01)
    TRAPTICKET_FIELD(bool, BlackDistanceOn, false)
    TRAPTICKET_FIELD(double, BlackDistance, 0.2)
    TRAPTICKET_FIELD(bool, SpotDistanceOn, false)
    TRAPTICKET_FIELD(double, SpotDistance, 0.2)
    TRAPTICKET_FIELD(bool, ImageDistanceOn, false)
    TRAPTICKET_FIELD(double, ImageDistance, 0.2)
    TRAPTICKET_FIELD(bool, PullbackDistanceOn, false)
    TRAPTICKET_FIELD(double, PullbackDistance, 0.2)
    TRAPTICKET_FIELD(bool, DontTrapImageToImage, false)
    TRAPTICKET_FIELD(TrapTicket::PullbackMode, PullbackMode, TrapTicket::PullbackMode::Allow)
    TRAPTICKET_FIELD(bool, AlsoPullbackLightInks, false)
    TRAPTICKET_FIELD(bool, AlsoPullbackVariable, false)
    TRAPTICKET_FIELD(bool, BlackTruncationOn, false)
    TRAPTICKET_FIELD(Truncation, BlackTruncation, Truncation::OnCenter)
    TRAPTICKET_FIELD(TrapTicket::NonCompetingMode, NonCompetingMode, TrapTicket::NonCompetingMode::Rules)
    TRAPTICKET_FIELD(InkSequenceMode, TrapInksToInkSequence, InkSequenceMode::OpaqueOnly)
};

#undef TRAPTICKET_FIELD

}  // namespace TrapTickets
