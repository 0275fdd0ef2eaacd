#pragma once
// A rule names a pair of fill patterns (null: any fill) and holds its
// variants, each a rule functor with the places it applies to; and the
// templates that adjust the decisions of the rules whose patterns match
// their two selectors.
#include <cstdint>

#include "TCollapsion.h"
#include "TFillSelector.h"
#include "TRuleFunctor.h"

namespace Trapper {

class TRule;

class TRuleVariant {
public:
    TRuleVariant(TRule* owner, TRuleFunctor* functor, ADT::TFixedSizeAllocator* allocator);
    TRuleVariant(const TRuleVariant&) = delete;
    TRuleVariant& operator=(const TRuleVariant&) = delete;
    ~TRuleVariant();

    TRuleFunctor* GetFunctor() const { return fFunctor.get(); }
    TCollapsionList& Places() { return fPlaces; }
    const TCollapsionList& Places() const { return fPlaces; }
    TRuleVariant* Next() const { return fNext; }
    TRule* Owner() const { return fOwner; }

    // Places at the end of the list.
    void AddPlace(const TCollapsion& place) { fPlaces.Append(place); }
    void AddEmptyPlace() { fPlaces.Append(TCollapsion()); }
    // Moves one place of another variant's list here: true when it was
    // found and moved (on the same variant: when it is present).
    bool TransferPlace(TRuleVariant& from, const TCollapsion& place);
    // Moves every place of the other variant to the end of this one.
    void TakePlaces(TRuleVariant& from);
    bool RemovePlace(const TCollapsion& place);
    // The places in the list; a list holding only the empty place (the
    // catch-all variant of a pair builder) counts every place its rule
    // has counted.
    int32_t EdgeCount() const;

    int32_t value = 0;

private:
    friend class TRule;
    TRule* fOwner;
    TRuleFunctorPtr fFunctor;
    TCollapsionList fPlaces;
    TRuleVariant* fNext = nullptr;
};

class TRule {
public:
    TRule(TDataBase* database, TFillRef first, TFillRef second, int32_t value);
    TRule(const TRule&) = delete;
    TRule& operator=(const TRule&) = delete;
    ~TRule();

    // Counts a place of kind 0, 1 or 2.
    void CountPlace(int32_t kind);
    // A new variant at the front governed by the functor.
    TRuleVariant* AddVariant(TRuleFunctor* functor);
    // The variant whose constant decision equals the functor's, else a new
    // one; the new functor goes unless something else holds it.
    TRuleVariant* AddConstantVariant(TRuleFunctor* functor);
    TRuleVariant* FindVariant(const TAction& action) const;
    // The n-th variant from the first, 0-based; null past the end.
    TRuleVariant* VariantAt(int32_t n) const;
    int32_t VariantCount() const { return fVariantCount; }
    TRuleVariant* FirstVariant() const { return fFirst; }
    int32_t PlaceCount() const;
    bool HoldsPlace(const TCollapsion& place) const;
    TRuleVariant* VariantForPlace(const TCollapsion& place) const;
    // +1 forward, -1 crosswise, 0 no match.
    int32_t Match(TFillRef a, TFillRef b, const TCollapsion* place) const;
    TAction& Evaluate(TAction& out, TFillRef a, TFillRef b, const TCollapsionList* places) const;
    // Moves one place from one variant to another of this rule.
    bool MovePlace(TRuleVariant& from, TRuleVariant& to, const TCollapsion& place);
    // Joins the second variant into the first: its places follow, and the
    // second goes.
    void JoinVariants(TRuleVariant& into, TRuleVariant& joined);

    TFillRef FirstPattern() const { return fFirstPattern; }
    TFillRef SecondPattern() const { return fSecondPattern; }
    int32_t Value() const { return fValue; }
    TCollapsionList& OwnPlaces() { return fPlaces; }
    // The places counted of kind 0, 1 or 2; another kind throws
    // TAccessException.
    int32_t Counter(int32_t kind) const;
    // The places counted of every kind.
    int32_t CountersSum() const;

private:
    bool PatternMatches(TFillRef fill, TFillRef pattern) const;

    TFillRef fFirstPattern;
    TFillRef fSecondPattern;
    int32_t fValue;
    int32_t fVariantCount = 0;
    TRuleVariant* fFirst = nullptr;
    TDataBase* fDataBase;
    ADT::TFixedSizeAllocator fAllocator;
    TCollapsionList fPlaces;
    int32_t fCounters[3] = {0, 0, 0};
};

class TRuleTemplate {
public:
    TRuleTemplate() = default;
    virtual ~TRuleTemplate();

    // Adjusts a decision for the pair (a, b): the three trap modes (0
    // clears, 1 leaves, 2 sets when the ink counts allow), then the shape
    // codes, intensity, distance and miter limit that are set.
    void Apply(TAction& action, TFillRef a, TFillRef b, TDataBase& database, const TUIInterface& ui) const;
    // The three modes for a decision from the spreading fill `from` into
    // `to`: reverse, then trapping, then pullback.
    void ApplyModes(TAction& action, TFillRef from, TFillRef to, TDataBase& database) const;
    // The shape codes, miter limit, distance and intensity that are set.
    void ApplyShapes(TAction& action, const TUIInterface& ui) const;
    // Whether any of the three modes is other than automatic; forced: set
    // to 2.
    bool SetsAMode() const { return trapMode != 1 || pullbackMode != 1 || reverseMode != 1; }
    bool ForcesAMode() const { return trapMode == 2 || pullbackMode == 2 || reverseMode == 2; }

    TFillSelector first;
    TFillSelector second;
    int32_t trapMode = 1;
    int32_t pullbackMode = 1;
    int32_t reverseMode = 1;
    int32_t truncation = 0;
    int32_t corners = 0;
    int32_t endCaps = 0;
    double miterLimit = -1.0;
    double trapDistance = -1.0;
    double pullbackTrapDistance = -1.0;
    double intensity = -1.0;
};

}  // namespace Trapper
