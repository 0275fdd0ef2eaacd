/*
 * Compares trap tickets and their parts, and changes a ticket's rule list. Equality runs from the
 * ticket through its rules down to Ink and Exception, which look just at the fields that matter
 * for their type. The ticket itself compares its parameters whether or not they are in use. The
 * rule operations change the list first and then call the change callback, so the callback sees
 * the new state.
 */
#include "TrapTicket.h"

namespace TrapTickets {

// A local static is built on the first call, so an Ink constructed during static initialization
// elsewhere still finds it ready.
const uni16string& AnyInkName() {
    static const uni16string kAny(u"*");
    return kAny;
}

// Fields left over from another type do not count: two Image inks with different names are equal,
// while two Cyan inks with densities 0.1 and 0.2 differ.
bool Ink::operator==(const Ink& other) const {
    if (fType != other.fType) return false;
    if (fType == Type::ProcessInk && fProcessInkType != other.fProcessInkType) return false;
    if (fType == Type::SpotInk && fName != other.fName) return false;
    if (fType == Type::ProcessInk || fType == Type::SpotInk)
        return fMinimalDensity == other.fMinimalDensity && fPure == other.fPure;
    return true;
}

// The reset also happens when the type stays the same: a TrapDistance of 0.5 goes back to 0.2.
// Call this before SetValue().
void Exception::SetType(Type v) {
    fType = v;
    switch (v) {
        case Type::TrapDistance:
        case Type::PullBackDistance: fValue = 0.2; break;
        case Type::TrapColorIntensity: fValue = 1.0; break;
        case Type::TrapCorners: fValue = 4.0; break;
        default: break;
    }
}

bool Exception::operator==(const Exception& other) const {
    if (fType != other.fType) return false;
    switch (fType) {
        case Type::Trapping:
        case Type::PullBack:
        case Type::ReverseTrapping: return fDecision == other.fDecision;
        case Type::TrapDistance:
        case Type::TrapColorIntensity:
        case Type::PullBackDistance: return fValue == other.fValue;
        case Type::TruncateTraps: return fTruncation == other.fTruncation;
        case Type::EndCaps: return fCaps == other.fCaps;
        // The value counts for every corner shape, so Rounded with 4 and Rounded with 2 differ.
        case Type::TrapCorners: return fCorners == other.fCorners && fValue == other.fValue;
        case Type::PullBackFillingMode: return fPullbackFillingMode == other.fPullbackFillingMode;
    }
    return true;
}

TrapTicket::TrapTicket() : fName(u"Default") {}

void TrapTicket::SetName(const uni16string& name) {
    if (name != fName) fName = name;
}

void TrapTicket::AddRule(const Rule& rule) {
    fRules.push_back(rule);
    Notify();
}

TrapTicket::RuleList::iterator TrapTicket::InsertRule(RuleList::const_iterator position, const Rule& rule) {
    // List iterators survive other insertions and removals, so this one stays good after Notify()
    // unless the callback removes this rule.
    RuleList::iterator added = fRules.insert(position, rule);
    Notify();
    return added;
}

// The position must point at a rule; end() is not allowed.
TrapTicket::RuleList::iterator TrapTicket::RemoveRule(RuleList::const_iterator position) {
    RuleList::iterator next = fRules.erase(position);
    Notify();
    return next;
}

// Rules compare in order, so the same rules in another order make a different ticket. A parameter
// added to the class must be added here by hand.
bool TrapTicket::operator==(const TrapTicket& o) const {
    return fReverseTrapping == o.fReverseTrapping && fTrapDistance == o.fTrapDistance &&
           fMinimumInkDifference == o.fMinimumInkDifference && fImageTrapping == o.fImageTrapping &&
           fReverseTrapDirection == o.fReverseTrapDirection && fTrapColorIntensity == o.fTrapColorIntensity &&
           fImageTrapColor == o.fImageTrapColor && fTruncateTraps == o.fTruncateTraps && fEndCaps == o.fEndCaps &&
           fTrapCorners == o.fTrapCorners && fMiterLimit == o.fMiterLimit &&
           fColorPairHandling == o.fColorPairHandling && fSmallPairSize == o.fSmallPairSize &&
           fIgnoreTrapLayers == o.fIgnoreTrapLayers && fIgnorePatterns == o.fIgnorePatterns &&
           fIgnoreBitmaps == o.fIgnoreBitmaps && fIgnoreBlends == o.fIgnoreBlends &&
           fIgnoreSmallText == o.fIgnoreSmallText && fSmallTextSize == o.fSmallTextSize &&
           fCloseSmallGaps == o.fCloseSmallGaps && fSmallGapSize == o.fSmallGapSize &&
           fBlackDistanceOn == o.fBlackDistanceOn && fBlackDistance == o.fBlackDistance &&
           fSpotDistanceOn == o.fSpotDistanceOn && fSpotDistance == o.fSpotDistance &&
           fImageDistanceOn == o.fImageDistanceOn && fImageDistance == o.fImageDistance &&
           fPullbackDistanceOn == o.fPullbackDistanceOn && fPullbackDistance == o.fPullbackDistance &&
           fDontTrapImageToImage == o.fDontTrapImageToImage && fPullbackMode == o.fPullbackMode &&
           fAlsoPullbackLightInks == o.fAlsoPullbackLightInks && fAlsoPullbackVariable == o.fAlsoPullbackVariable &&
           fBlackTruncationOn == o.fBlackTruncationOn && fBlackTruncation == o.fBlackTruncation &&
           fNonCompetingMode == o.fNonCompetingMode && fTrapInksToInkSequence == o.fTrapInksToInkSequence &&
           fRules == o.fRules;
}

}  // namespace TrapTickets
