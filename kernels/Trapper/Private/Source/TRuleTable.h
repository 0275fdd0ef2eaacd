#pragma once
// The decisions of a trap run, per pair of fills. One class in two roles:
// a pair builder (one catch-all rule whose functor decides every pair it
// is asked about), and the colour-pair table of a page, built from the
// planar map by asking a builder about every pair of fills that meet: one
// rule per pair, one variant per distinct decision, adjusted by the rule
// templates of a ticket.
#include <cstdint>
#include <vector>

#include "TArray.h"
#include "TCollapsion.h"
#include "THashTable.h"
#include "TRule.h"

namespace Trapper {

// Rules by their pair of fills, the lower fill number first.
class TRP_TRuleHashDict : public ADT::THashTable<TFillPair, TRule*> {
public:
    // Room for n entries: the smallest power of two, at least 8, not below
    // n × 8 / 7 + 1.
    explicit TRP_TRuleHashDict(int32_t expected) : THashTable(expected, TFillPair{}, nullptr) {}
    // The key of a pair of fills: the one with the lower number first, a
    // single fill after a null.
    static TFillPair Key(TFillRef a, TFillRef b);
};

class TRuleTable {
public:
    // An empty table in the builder role: the caller adds the catch-all
    // rule (null, null, 0) with one variant of the functor, and gives the
    // variant the empty place.
    static TRuleTable* MakeBuilder(TDataBase* database, bool finalMatch, TRuleFunctor* functor, double distance);
    // The colour-pair table of the database's map (GetGraph(0)) as the
    // builder decides it, with the templates applied in their order.
    static TRuleTable* MakeColourPairTable(TDataBase* database, TRuleTable& builder,
                                           const std::vector<TRuleTemplate>& templates);

    TRuleTable(TDataBase* database, bool finalMatch, TRuleFunctor* functor, double distance);
    TRuleTable(const TRuleTable&) = delete;
    TRuleTable& operator=(const TRuleTable&) = delete;
    // Every rule with its variants; a variant that lets go of the last
    // reference to its functor deletes it.
    ~TRuleTable();

    // A new rule at the end; it joins the dictionary when there is one, and
    // the 32nd rule of a numbered final-match table builds it.
    TRule* AddRule(TFillRef a, TFillRef b, int32_t tag);
    // The rule that matches (a, b) with the sign 1, or (b, a) with -1; null.
    TRule* FindRule(TFillRef a, TFillRef b, const TCollapsion* edge, int32_t* sign);
    // The decision for the ordered pair along one place or a list of
    // places to be decided together.
    TAction& Decide(TAction& out, TFillRef a, TFillRef b, const TCollapsion* edge);
    TAction& Decide(TAction& out, TFillRef a, TFillRef b, const TCollapsionList* edges);
    // Before a trap run: numbers the fills once and allows the dictionary.
    void Prepare(const GeoMapper::TGraph& map);
    // The variant holding a place of the rule of its two fills; null.
    TRuleVariant* FindVariantForEdge(const TCollapsion& edge);

    int32_t RuleCount() const { return fRules.Count(); }
    TRule* RuleAt(int32_t index) const { return index >= 0 && index < fRules.Count() ? fRules[index] : nullptr; }
    bool HasDictionary() const { return fDictionary != nullptr; }
    bool IsFinalMatch() const { return fFinalMatch; }
    bool IsSorted() const { return fSorted; }
    double GetDistance() const { return fDistance; }
    TRuleFunctor* GetFunctor() const { return fFunctor; }
    TDataBase* GetDataBase() const { return fDataBase; }
    // Sorts the rules: by the weight of the first variant's decision,
    // larger first, then by its spreading fill's number, then by counted
    // places, more first.
    void Sort();

    // Each rule once in table order, then null.
    class TCursor {
    public:
        explicit TCursor(const TRuleTable& table) : fTable(table) {}
        TRule* Next() { return fTable.RuleAt(fIndex++); }

    private:
        const TRuleTable& fTable;
        int32_t fIndex = 0;
    };

private:
    void BuildDictionary();
    void DropDictionary();
    void RecordPair(TRuleTable& builder, TFillRef a, TFillRef b, int32_t tag, const TCollapsion& edge);
    // The variant of the rule whose decision equals the action, the action
    // merged into it; else a new variant with a constant functor of it.
    TRuleVariant* VariantFor(TRule& rule, const TAction& action);
    void ResolvePooledEdges(TRuleTable& builder);
    void RemoveRulesWithoutVariants();
    // Calls visit(decision, spreading fill, receiving fill) for the
    // constant decision of every variant of every rule.
    template <class Visit>
    void ForEachDecision(Visit visit);
    void ApplyTemplateModes(const std::vector<TRuleTemplate>& templates);
    void ApplyTemplateShapes(const std::vector<TRuleTemplate>& templates);

    TDataBase* fDataBase;
    TRuleFunctor* fFunctor;
    ADT::TDynArray<TRule*> fRules;
    TRP_TRuleHashDict* fDictionary = nullptr;
    bool fSorted = true;
    bool fFillsNumbered = false;
    bool fFinalMatch;
    bool fPooled = false;
    double fDistance;
};

// The weight of a decision in the table's order: trap and pullback 12,
// pullback 8, trap 4, reverse 2 (whatever else is set), none 0.
int32_t DecisionWeight(const TAction& action);

}  // namespace Trapper
