/*
 * Keeps the variants of a rule in a singly linked list, each tying a functor to the places it
 * governs, and answers which variant decides a pair of fills. Match tests the pair against the two
 * patterns in either order, and Evaluate passes it on to the functor of the chosen variant. Places
 * move between variants of one rule only, since their lists share that rule's allocator. Templates
 * work separately, adjusting a finished decision in two steps: first its modes, then its shapes.
 */
#include "TRule.h"

#include "TException.h"

namespace Trapper {

namespace {

using TRNode = TCollapsionList::Node;

// The place's node and the node before it (null for the head).
bool TRFind(const TCollapsionList& list, const TCollapsion& place, TRNode*& previous, TRNode*& node) {
    // A null previous tells the callers' RemoveAfter that the node is the head.
    previous = nullptr;
    for (node = list.Head(); node; previous = node, node = node->next)
        if (node->value.IsSame(place)) return true;
    return false;
}

}  // namespace

// Variants.

TRuleVariant::TRuleVariant(TRule* owner, TRuleFunctor* functor, ADT::TFixedSizeAllocator* allocator)
    : fOwner(owner), fFunctor(functor), fPlaces(allocator) {
    if (!functor) ADT_THROW_ACCESS();
}

TRuleVariant::~TRuleVariant() = default;

bool TRuleVariant::TransferPlace(TRuleVariant& from, const TCollapsion& place) {
    TRNode *previous, *node;
    if (!TRFind(from.fPlaces, place, previous, node)) return false;
    if (&from == this) return true;
    // The copy comes first, because the node is gone once it is removed.
    fPlaces.Append(node->value);
    from.fPlaces.RemoveAfter(previous);
    return true;
}

void TRuleVariant::TakePlaces(TRuleVariant& from) {
    // Appending a list to itself would keep extending the walk below, so this case leaves at once.
    if (&from == this) return;
    for (TRNode* n = from.fPlaces.Head(); n; n = n->next) fPlaces.Append(n->value);
    from.fPlaces.Clear();
}

bool TRuleVariant::RemovePlace(const TCollapsion& place) {
    TRNode *previous, *node;
    if (!TRFind(fPlaces, place, previous, node)) return false;
    return fPlaces.RemoveAfter(previous);
}

int32_t TRuleVariant::EdgeCount() const {
    // With counters 3, 2 and 0, a list of just the empty place gives 5, while three real places
    // give 3.
    const bool catchAll = fPlaces.Count() == 1 && fPlaces.Head()->value.IsEmpty();
    return catchAll ? fOwner->CountersSum() : fPlaces.Count();
}

// Rules.

TRule::TRule(TDataBase* database, TFillRef first, TFillRef second, int32_t value)
    : fFirstPattern(first),
      fSecondPattern(second),
      fValue(value),
      fDataBase(database),
      fAllocator(sizeof(TRNode), 256),
      fPlaces(&fAllocator) {}

// The variants' lists draw on fAllocator, so they are deleted here in the body, while that member
// still exists.
TRule::~TRule() {
    while (fFirst) {
        TRuleVariant* next = fFirst->fNext;
        delete fFirst;
        fFirst = next;
    }
    fPlaces.Clear();
}

void TRule::CountPlace(int32_t kind) {
    if (kind < 0 || kind > 2) ADT_THROW_ACCESS();
    if (fCounters[kind] == INT32_MAX) ADT_THROW_ACCESS();
    ++fCounters[kind];
}

// The newest variant becomes the first, which Evaluate falls back on, and the positions used by
// VariantAt shift by one. A null functor throws in the constructor, before the list changes.
TRuleVariant* TRule::AddVariant(TRuleFunctor* functor) {
    TRuleVariant* v = new TRuleVariant(this, functor, &fAllocator);
    v->fNext = fFirst;
    fFirst = v;
    ++fVariantCount;
    return v;
}

TRuleVariant* TRule::AddConstantVariant(TRuleFunctor* functor) {
    // Held here for the look-up: a functor nobody else holds goes with it.
    TRuleFunctorPtr held(functor);
    if (!functor) ADT_THROW_ACCESS();
    if (const TAction* action = functor->GetConstantAction())
        if (TRuleVariant* found = FindVariant(*action)) return found;
    // The variant takes its own hold on the functor before the local one lets go. Functors without
    // a constant decision get a new variant each time.
    return AddVariant(functor);
}

TRuleVariant* TRule::FindVariant(const TAction& action) const {
    for (TRuleVariant* v = fFirst; v; v = v->fNext)
        if (const TAction* constant = v->fFunctor->GetConstantAction())
            if (constant->HasEqualSettings(action)) return v;
    return nullptr;
}

TRuleVariant* TRule::VariantAt(int32_t n) const {
    TRuleVariant* v = fFirst;
    for (; v && n > 0; --n) v = v->fNext;
    return n < 0 ? nullptr : v;
}

int32_t TRule::Counter(int32_t kind) const {
    if (kind < 0 || kind > 2) ADT_THROW_ACCESS();
    return fCounters[kind];
}

int32_t TRule::CountersSum() const {
    // Added in 64 bits, so that a sum too large for the result throws instead of wrapping.
    const int64_t sum = int64_t(fCounters[0]) + fCounters[1] + fCounters[2];
    if (sum > INT32_MAX) ADT_THROW_ACCESS();
    return int32_t(sum);
}

int32_t TRule::PlaceCount() const {
    int64_t sum = 0;
    for (const TRuleVariant* v = fFirst; v; v = v->fNext) sum += v->EdgeCount();
    if (sum > INT32_MAX) ADT_THROW_ACCESS();
    return int32_t(sum);
}

// Includes the rule's own places, which VariantForPlace does not search, so a place held here may
// still have no variant.
bool TRule::HoldsPlace(const TCollapsion& place) const {
    if (fPlaces.Contains(place)) return true;
    for (const TRuleVariant* v = fFirst; v; v = v->fNext)
        if (v->fPlaces.Contains(place)) return true;
    return false;
}

TRuleVariant* TRule::VariantForPlace(const TCollapsion& place) const {
    // A single variant with as many places as were counted answers for any place without a search.
    // This is how a catch-all variant, whose list holds only the empty place, is found.
    if (fVariantCount == 1 && fFirst->EdgeCount() == CountersSum()) return fFirst;
    for (TRuleVariant* v = fFirst; v; v = v->fNext)
        if (v->fPlaces.Contains(place)) return v;
    return nullptr;
}

bool TRule::PatternMatches(TFillRef fill, TFillRef pattern) const {
    if (!pattern) return true;
    return fDataBase ? fDataBase->SameFill(fill, pattern) : fill == pattern;
}

int32_t TRule::Match(TFillRef a, TFillRef b, const TCollapsion* place) const {
    // A place that no variant governs turns a fitting pair into no match.
    const bool placeHolds = !place || VariantForPlace(*place) != nullptr;
    // When a fits the first pattern, the result is settled in forward order and the crosswise
    // order is not tried.
    if (PatternMatches(a, fFirstPattern)) return PatternMatches(b, fSecondPattern) && placeHolds ? 1 : 0;
    return PatternMatches(b, fFirstPattern) && PatternMatches(a, fSecondPattern) && placeHolds ? -1 : 0;
}

TAction& TRule::Evaluate(TAction& out, TFillRef a, TFillRef b, const TCollapsionList* places) const {
    TRuleVariant* v = nullptr;
    // Only a list of exactly one place selects its own variant; otherwise, or when none governs
    // it, the front variant decides.
    if (places && places->Count() == 1) v = VariantForPlace(places->Head()->value);
    if (!v) v = fFirst;
    if (!v) {
        out.Reset();
        return out;
    }
    return v->fFunctor->Evaluate(out, a, b, places);
}

bool TRule::MovePlace(TRuleVariant& from, TRuleVariant& to, const TCollapsion& place) {
    if (from.fOwner != this || to.fOwner != this) ADT_THROW_ACCESS();
    return to.TransferPlace(from, place);
}

void TRule::JoinVariants(TRuleVariant& into, TRuleVariant& joined) {
    if (into.fOwner != this || joined.fOwner != this) ADT_THROW_ACCESS();
    if (&into == &joined) return;
    into.TakePlaces(joined);
    // The link walks the pointers themselves, so unlinking the head needs no special case. The
    // joined variant is deleted once unlinked, and references to it end there.
    TRuleVariant** link = &fFirst;
    while (*link && *link != &joined) link = &(*link)->fNext;
    if (!*link) ADT_THROW_ACCESS();
    *link = joined.fNext;
    --fVariantCount;
    delete &joined;
}

// Templates.

TRuleTemplate::~TRuleTemplate() = default;

void TRuleTemplate::Apply(TAction& action, TFillRef a, TFillRef b, TDataBase& database,
                          const TUIInterface& ui) const {
    const int32_t direction = action.DirectionCode();
    // Codes 1 and 3 mean that b spreads into a.
    const bool bFirst = direction == 1 || direction == 3;
    ApplyModes(action, bFirst ? b : a, bFirst ? a : b, database);
    ApplyShapes(action, ui);
}

void TRuleTemplate::ApplyModes(TAction& action, TFillRef from, TFillRef to, TDataBase& database) const {
    auto apply = [&](int32_t mode, bool allowed, void (TAction::*set)(bool)) {
        if (mode == 0)
            (action.*set)(false);
        else if (mode == 2 && allowed)
            (action.*set)(true);
    };
    // Reverse and pullback look at the receiving fill's inks, trapping at the spreading fill's. A
    // mode of 2 that is not allowed leaves the flag as it was: with one ink in the receiving fill,
    // pullback is neither set nor cleared.
    apply(reverseMode, reverseMode == 2 && database.InkCount(to) > 0, &TAction::SetReverse);
    apply(trapMode, trapMode == 2 && database.InkCount(from) > 0, &TAction::SetTrap);
    apply(pullbackMode, pullbackMode == 2 && database.InkCount(to) >= 2, &TAction::SetPullback);
}

void TRuleTemplate::ApplyShapes(TAction& action, const TUIInterface& ui) const {
    // Codes count as unset at 0, the other values when negative, so a distance of 0 does take
    // effect.
    if (truncation) action.SetCode(TAction::kTruncationShift, truncation);
    if (corners) action.SetCode(TAction::kCornersShift, corners);
    if (endCaps) action.SetCode(TAction::kEndCapsShift, endCaps);
    if (miterLimit >= 0) action.miterLimit = float(miterLimit);
    // Reads the flags as the modes left them, so ApplyModes has to run first.
    const bool pullbackOnly = (action.flags & (TAction::kTrap | TAction::kPullback | TAction::kReverse)) ==
                              TAction::kPullback;
    const double distance = pullbackOnly ? pullbackTrapDistance : trapDistance;
    if (distance >= 0) action.distance = ui.ConvertLength(distance);
    if (intensity >= 0) action.intensity = float(intensity);
}

}  // namespace Trapper
