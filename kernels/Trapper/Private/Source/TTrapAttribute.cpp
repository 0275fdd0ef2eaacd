/*
 * Flattens the decision for a pair of fills into the values a trap piece carries in the planar
 * map, with the parameters already applied. Whether two such records are equal is left to the
 * database.
 */
#include "TTrapAttribute.h"

#include "TException.h"

namespace Trapper {

const TRichAttribute& TRichAttribute::Instance() {
    static const TRichAttribute kInstance;
    return kInstance;
}

TElementAttribute::TElementAttribute(const void* element, intptr_t source, const TAction& spec, TDataBase* database,
                                     const TEngineParameters& parameters, const void* context)
    : fDataBase(database),
      fElement(element),
      fSource(source),
      fNormalTrap((spec.flags & TAction::kTrap) && !(spec.flags & TAction::kReverse)),
      fPullbackTrap((spec.flags & TAction::kPullback) && !(spec.flags & TAction::kReverse)),
      fReverseTrap((spec.flags & TAction::kReverse) != 0),
      fBothWays(false),
      fIntensity(0.0f),
      fPullbackInk(spec.pullbackInk),
      fTrapPaint(0),
      fModes(0),
      fReach(spec.GetReach(parameters)) {
    // The database may have to adjust the intensity below, so a null one is refused first.
    if (!database) ADT_THROW_ACCESS();
    const int32_t direction = spec.GetDirection(parameters);
    fBothWays = direction == 3 || direction == 4;
    double intensity = spec.GetIntensity(parameters);
    // Decisions keep their intensity as a 32-bit float: 0.99 is compared
    // in that precision, so that a decision of exactly 0.99 is adjusted.
    if (float(intensity) <= 0.99f) intensity = database->AdjustIntensity(intensity, element, context);
    fIntensity = float(intensity);
    // Two codes of three bits share the word: an image trap colour of 2 with a join mode of 3
    // gives 2 + 3 × 8 = 26.
    fModes = uint32_t(spec.GetImageTrapColor(parameters) & 7) | (uint32_t(spec.GetJoinMode(parameters) & 7) << 3);
    // Only direction 1 takes paint B; the both-ways directions 3 and 4 keep paint A.
    fTrapPaint = direction == 1 ? spec.trapPaintB : spec.trapPaintA;
}

bool TElementAttribute::Compare(const GeoMapper::TElementAttribute* other) const {
    return fDataBase->EqualElementAttributes(this, other);
}

}  // namespace Trapper
