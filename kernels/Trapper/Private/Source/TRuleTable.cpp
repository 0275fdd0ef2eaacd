/*
 * Builds and searches a table of rules that gives a decision for a pair of fills. A colour-pair
 * table is filled by walking the boundaries of a map and asking a builder table about the pairs
 * met; edges set aside are then decided together, rules without variants go, and the rest are
 * sorted and adjusted by templates. Look-ups use the dictionary when there is one and both fills
 * are given, otherwise they scan the rules in order. The table owns its rules, while the
 * dictionary merely points at them, so each change to the rules must keep it in step or drop it.
 */
#include "TRuleTable.h"

#include <algorithm>
#include <memory>

#include "TEngine.h"
#include "TException.h"

namespace Trapper {

namespace {

uint32_t RTNumber(TFillRef fill) { return fill ? fill->number : 0; }

// The decision of a variant's constant functor; null for other functors.
TAction* RTConstantAction(TRuleVariant* variant) {
    auto* constant = dynamic_cast<TConstantRuleFunctor*>(variant ? variant->GetFunctor() : nullptr);
    return constant ? &constant->Action() : nullptr;
}

void RTAppend(TCollapsionList& list, const TCollapsion& edge, bool reversed) {
    TCollapsion copy;
    copy.CopyFrom(edge, reversed);
    list.Append(copy);
}

// The spreading fill of a decision between the rule's fills.
TFillRef RTSpreading(const TRule& rule, const TAction& action) {
    return action.DirectionCode() == 2 ? rule.FirstPattern() : rule.SecondPattern();
}

// Whether rule x goes before rule y.
bool RTBefore(const TRule* x, const TRule* y) {
    const TAction* ax = RTConstantAction(x->FirstVariant());
    const TAction* ay = RTConstantAction(y->FirstVariant());
    // Heavier decisions go first, then the lower number of the spreading fill: weight 12 precedes
    // 4, and at equal weight fill 3 precedes fill 7. Without two constant decisions, or when these
    // tie, the larger count goes first.
    if (ax && ay) {
        const int32_t wx = DecisionWeight(*ax), wy = DecisionWeight(*ay);
        if (wx != wy) return wx > wy;
        const uint32_t sx = RTNumber(RTSpreading(*x, *ax)), sy = RTNumber(RTSpreading(*y, *ay));
        if (sx != sy) return sx < sy;
    }
    return x->CountersSum() > y->CountersSum();
}

void RTInsertionSort(TRule** items, int64_t lo, int64_t hi) {
    for (int64_t i = lo + 1; i <= hi; ++i) {
        TRule* item = items[i];
        int64_t j = i - 1;
        // The comparison is strict, so rules that tie keep their order within the range.
        for (; j >= lo && RTBefore(item, items[j]); --j) items[j + 1] = items[j];
        items[j + 1] = item;
    }
}

// Quicksort with the middle element as pivot; short ranges by insertion.
// It recurses into the smaller side and loops over the larger, so the
// depth stays logarithmic whatever the order.
void RTQuickSort(TRule** items, int64_t lo, int64_t hi) {
    while (hi - lo + 1 >= 9) {
        // The pivot is kept as a rule pointer, not an index, because the swaps may move it.
        TRule* pivot = items[lo + (hi - lo) / 2];
        int64_t i = lo, j = hi;
        while (i <= j) {
            while (RTBefore(items[i], pivot)) ++i;
            while (RTBefore(pivot, items[j])) --j;
            if (i <= j) std::swap(items[i++], items[j--]);
        }
        // Afterwards lo to j and i to hi remain to be sorted. With lo 0, j 3, i 4 and hi 20 the
        // call takes the first four and the loop goes on with 4 to 20.
        if (j - lo < hi - i) {
            RTQuickSort(items, lo, j);
            lo = i;
        } else {
            RTQuickSort(items, i, hi);
            hi = j;
        }
    }
    if (lo < hi) RTInsertionSort(items, lo, hi);
}

}  // namespace

int32_t DecisionWeight(const TAction& action) {
    // Reverse is tested first and hides the other kinds, so such a decision sorts behind a trap or
    // pullback that is not reversed.
    if (action.flags & TAction::kReverse) return 2;
    const bool trap = (action.flags & TAction::kTrap) != 0, pullback = (action.flags & TAction::kPullback) != 0;
    if (trap && pullback) return 12;
    if (pullback) return 8;
    return trap ? 4 : 0;
}

// Both orders of a pair share one key: fills numbered 7 and 3 give {3, 7} either way, and a null
// goes first. Fills with equal numbers keep the given order, so the numbering must be done before
// keys are stored.
TFillPair TRP_TRuleHashDict::Key(TFillRef a, TFillRef b) {
    if (!a) return TFillPair{nullptr, b};
    if (!b) return TFillPair{nullptr, a};
    return RTNumber(a) <= RTNumber(b) ? TFillPair{a, b} : TFillPair{b, a};
}

TRuleTable::TRuleTable(TDataBase* database, bool finalMatch, TRuleFunctor* functor, double distance)
    : fDataBase(database), fFunctor(functor), fRules(256), fFinalMatch(finalMatch), fDistance(distance) {
    if (!database) ADT_THROW_ACCESS();
}

TRuleTable::~TRuleTable() {
    for (int32_t i = 0; i < fRules.Count(); ++i) delete fRules[i];
    DropDictionary();
}

TRuleTable* TRuleTable::MakeBuilder(TDataBase* database, bool finalMatch, TRuleFunctor* functor, double distance) {
    return new TRuleTable(database, finalMatch, functor, distance);
}

void TRuleTable::DropDictionary() {
    delete fDictionary;
    fDictionary = nullptr;
}

void TRuleTable::BuildDictionary() {
    DropDictionary();
    // Twice the rule count, but at least 128: 64 rules ask for 128 and 65 for 130. When the size
    // would be too large, the table stays without a dictionary and is scanned.
    const int64_t expected = fRules.Count() < 65 ? 128 : 2 * int64_t(fRules.Count());
    if (expected > INT32_MAX / 2) return;
    std::unique_ptr<TRP_TRuleHashDict> dictionary(new TRP_TRuleHashDict(int32_t(expected)));
    for (int32_t i = 0; i < fRules.Count(); ++i) {
        TRule* rule = fRules[i];
        // A rule for any pair names no fill that could serve as a key.
        if (!rule->FirstPattern() && !rule->SecondPattern()) continue;
        // Two rules of one pair: the scan in table order decides instead.
        if (!dictionary->Insert(TRP_TRuleHashDict::Key(rule->FirstPattern(), rule->SecondPattern()), rule)) return;
    }
    // Published only when complete; the early return above frees the partial one and leaves none
    // in place.
    fDictionary = dictionary.release();
}

TRule* TRuleTable::AddRule(TFillRef a, TFillRef b, int32_t tag) {
    // Owned here until the append has succeeded, so a throw in between does not leak the rule.
    std::unique_ptr<TRule> rule(new TRule(fDataBase, a, b, tag));
    fRules.Append(rule.get());
    TRule* added = rule.release();
    fSorted = false;
    if (fDictionary) {
        // A second rule for the same pair cannot be stored, so the dictionary goes and the scan
        // takes over.
        if ((a || b) && !fDictionary->Insert(TRP_TRuleHashDict::Key(a, b), added)) DropDictionary();
    } else if (fFinalMatch && fFillsNumbered && fRules.Count() == 32) {
        BuildDictionary();
    }
    return added;
}

TRule* TRuleTable::FindRule(TFillRef a, TFillRef b, const TCollapsion* edge, int32_t* sign) {
    if (sign) *sign = 0;
    if (fDictionary && a && b) {
        TRule* rule = nullptr;
        // A miss is final here; the rules are not scanned as well.
        if (!fDictionary->Lookup(TRP_TRuleHashDict::Key(a, b), rule)) return nullptr;
        const int32_t s = rule->Match(a, b, edge);
        if (sign) *sign = s;
        return s ? rule : nullptr;
    }
    for (int32_t i = 0; i < fRules.Count(); ++i) {
        const int32_t s = fRules[i]->Match(a, b, edge);
        if (s) {
            if (sign) *sign = s;
            return fRules[i];
        }
    }
    return nullptr;
}

TAction& TRuleTable::Decide(TAction& out, TFillRef a, TFillRef b, const TCollapsion* edge) {
    // The cast picks the list overload; a bare nullptr would fit both and not compile.
    if (!edge) return Decide(out, a, b, static_cast<const TCollapsionList*>(nullptr));
    const TCollapsionList one(*edge);
    return Decide(out, a, b, &one);
}

TAction& TRuleTable::Decide(TAction& out, TFillRef a, TFillRef b, const TCollapsionList* edges) {
    out.Reset();
    if (a == b || fDataBase->IsIgnored(a) || fDataBase->IsIgnored(b)) return out;
    // The place takes part in matching only when there is exactly one edge; a longer list is
    // matched by its fills alone.
    const TCollapsion* edge = edges && edges->Count() == 1 ? &edges->Head()->value : nullptr;
    if (fDictionary && a && b) {
        TRule* rule = nullptr;
        if (!fDictionary->Lookup(TRP_TRuleHashDict::Key(a, b), rule)) return out;
        const int32_t sign = rule->Match(a, b, edge);
        if (!sign) return out;
        rule->Evaluate(out, a, b, edges);
        // A constant variant stores its decision in the order of the rule's patterns, so a
        // crosswise match has to turn it round for the caller.
        if (out.IsValid() && sign < 0) out.Reverse();
        return out;
    }
    // The first fitting rule wins a scan, so the order must be restored after rules were added.
    if (!fSorted) Sort();
    for (int32_t i = 0; i < fRules.Count(); ++i) {
        const int32_t sign = fRules[i]->Match(a, b, edge);
        if (!sign) continue;
        fRules[i]->Evaluate(out, a, b, edges);
        if (out.IsValid()) {
            if (sign < 0) out.Reverse();
            break;
        }
        // With final matching the first rule that fits ends the search even without a valid
        // decision; otherwise later rules get their turn.
        if (fFinalMatch) break;
    }
    return out;
}

void TRuleTable::Sort() {
    if (fRules.Count() > 1) RTQuickSort(&fRules[0], 0, fRules.Count() - 1);
    fSorted = true;
}

void TRuleTable::Prepare(const GeoMapper::TGraph& map) {
    // Numbered once per table, since the dictionary keys and the sort order both depend on the
    // numbers.
    if (!fFillsNumbered) {
        NumberFills(map, *fDataBase);
        fFillsNumbered = true;
    }
    if (fFinalMatch && fFillsNumbered && fRules.Count() >= 32 && !fDictionary) BuildDictionary();
}

TRuleVariant* TRuleTable::FindVariantForEdge(const TCollapsion& edge) {
    int32_t sign = 0;
    TRule* rule = FindRule(edge.GetFirstFill(), edge.GetSecondFill(), nullptr, &sign);
    if (!rule) return nullptr;
    // Places are recorded in the order of the rule's patterns, so the edge is turned the same way
    // before the search; the unturned edge is accepted too.
    TCollapsion oriented;
    oriented.CopyFrom(edge, sign < 0);
    for (TRuleVariant* v = rule->FirstVariant(); v; v = v->Next())
        if (v->Places().Contains(oriented) || v->Places().Contains(edge)) return v;
    return nullptr;
}

// The colour-pair table.

TRuleVariant* TRuleTable::VariantFor(TRule& rule, const TAction& action) {
    if (TRuleVariant* found = rule.FindVariant(action)) {
        if (TAction* kept = RTConstantAction(found)) {
            // Both paints are mixed with the lengths as they stood before, so the sum is stored
            // last. A kept length of 10 and a new one of 30 are passed to both mixes, then 40 is
            // kept.
            const double keptLength = kept->edgeLength, newLength = action.edgeLength;
            kept->trapPaintA = fDataBase->MixPaints(kept->trapPaintA, keptLength, action.trapPaintA, newLength);
            kept->trapPaintB = fDataBase->MixPaints(kept->trapPaintB, keptLength, action.trapPaintB, newLength);
            kept->edgeLength = float(keptLength + newLength);
        }
        return found;
    }
    return rule.AddVariant(new TConstantRuleFunctor(action));
}

void TRuleTable::RecordPair(TRuleTable& builder, TFillRef a, TFillRef b, int32_t tag, const TCollapsion& edge) {
    int32_t sign = 0;
    TRule* rule = FindRule(a, b, nullptr, &sign);
    TAction decision;
    // A flat pair is decided once, when its rule is made. Later edges join the first variant, or
    // are merely counted if that decision was not valid.
    if (fDataBase->IsFlat(a) && fDataBase->IsFlat(b)) {
        if (rule) {
            if (TRuleVariant* first = rule->FirstVariant()) RTAppend(first->Places(), edge, sign < 0);
        } else {
            rule = AddRule(a, b, tag);
            sign = 1;
            builder.Decide(decision, a, b, &edge);
            if (decision.IsValid()) VariantFor(*rule, decision)->AddPlace(edge);
        }
    } else if (fDataBase->PoolEdge(edge)) {
        if (!rule) {
            rule = AddRule(a, b, tag);
            sign = 1;
        }
        // The edge waits in the rule's own list, turned to its pattern order, until
        // ResolvePooledEdges decides all of them at once.
        RTAppend(rule->OwnPlaces(), edge, sign < 0);
        fPooled = true;
    } else {
        if (!rule) {
            rule = AddRule(a, b, tag);
            sign = 1;
        }
        // Other edges are decided one by one, so a single rule can gain several variants. The
        // decision and the edge are turned together to agree with the patterns.
        builder.Decide(decision, a, b, &edge);
        if (decision.IsValid()) {
            if (sign < 0) decision.Reverse();
            RTAppend(VariantFor(*rule, decision)->Places(), edge, sign < 0);
        }
    }
    // Counted even when no valid decision came out, so the counters can exceed the places held by
    // variants.
    rule->CountPlace(edge.kind);
}

void TRuleTable::ResolvePooledEdges(TRuleTable& builder) {
    for (int32_t i = fRules.Count() - 1; i >= 0; --i) {
        TRule* rule = fRules[i];
        TCollapsionList& pending = rule->OwnPlaces();
        if (pending.Count() == 0) continue;
        TAction decision;
        // The waiting edges already follow the rule's pattern order, so neither they nor the
        // decision need turning.
        builder.Decide(decision, rule->FirstPattern(), rule->SecondPattern(), &pending);
        if (decision.IsValid()) {
            TRuleVariant* variant = VariantFor(*rule, decision);
            for (const TCollapsionList::Node* n = pending.Head(); n; n = n->next) variant->AddPlace(n->value);
        }
        // Cleared with or without a valid decision; in the latter case the edges remain only in
        // the counters.
        pending.Clear();
    }
}

void TRuleTable::RemoveRulesWithoutVariants() {
    for (int32_t i = 0; i < fRules.Count();) {
        TRule* rule = fRules[i];
        if (rule->VariantCount() > 0) {
            ++i;
            continue;
        }
        // The entry has to leave the dictionary before the rule is deleted, or it would point at
        // freed memory.
        if (fDictionary && (rule->FirstPattern() || rule->SecondPattern()))
            fDictionary->Remove(TRP_TRuleHashDict::Key(rule->FirstPattern(), rule->SecondPattern()));
        // The last rule fills the gap and i stays put, so the moved rule is examined next. Of five
        // rules, removing number 1 puts number 4 in its place. This upsets the order, hence the
        // flag below.
        const int32_t last = fRules.Count() - 1;
        fRules[i] = fRules[last];
        fRules.Truncate(last);
        delete rule;
    }
    fSorted = false;
}

template <class Visit>
void TRuleTable::ForEachDecision(Visit visit) {
    for (int32_t i = 0; i < fRules.Count(); ++i) {
        TRule* rule = fRules[i];
        for (TRuleVariant* v = rule->FirstVariant(); v; v = v->Next()) {
            // The visitor gets the stored decision itself and changes it in place, with the
            // spreading fill passed first. Variants with other functors are passed over.
            TAction* d = RTConstantAction(v);
            if (!d) continue;
            const int32_t direction = d->DirectionCode();
            const bool bSpreads = direction == 1 || direction == 3;
            visit(*d, bSpreads ? rule->SecondPattern() : rule->FirstPattern(),
                  bSpreads ? rule->FirstPattern() : rule->SecondPattern());
        }
    }
}

void TRuleTable::ApplyTemplateModes(const std::vector<TRuleTemplate>& templates) {
    bool any = false;
    for (const TRuleTemplate& t : templates) any = any || t.SetsAMode();
    if (!any) return;
    TDataBase& db = *fDataBase;
    ForEachDecision([&](TAction& d, TFillRef f, TFillRef t) {
        // Goes from the last template to the first and stops at the first fit, so a later template
        // takes precedence.
        for (size_t k = templates.size(); k-- > 0;) {
            const TRuleTemplate& tp = templates[k];
            if (db.MatchesSelector(f, tp.first) && db.MatchesSelector(t, tp.second)) {
                tp.ApplyModes(d, f, t, db);
                break;
            }
            // Only a template that forces a mode may apply crosswise, because that turns the
            // decision's direction.
            if (tp.ForcesAMode() && db.MatchesSelector(f, tp.second) && db.MatchesSelector(t, tp.first)) {
                const uint32_t kinds = TAction::kTrap | TAction::kPullback | TAction::kReverse;
                // Remembered so that a turned decision left with no kind at all gets its former
                // kinds back; the direction stays turned.
                const uint32_t remembered = d.flags & kinds;
                d.ReverseDirection();
                if (db.InkCount(t) == 0) d.flags &= ~uint32_t(TAction::kReverse);
                if (db.InkCount(f) == 0) d.flags &= ~uint32_t(TAction::kTrap);
                if (db.InkCount(t) < 2) d.flags &= ~uint32_t(TAction::kPullback);
                tp.ApplyModes(d, t, f, db);
                if ((d.flags & kinds) == 0) d.flags |= remembered;
                break;
            }
        }
    });
}

void TRuleTable::ApplyTemplateShapes(const std::vector<TRuleTemplate>& templates) {
    if (templates.empty()) return;
    TDataBase& db = *fDataBase;
    const TUIInterface& ui = *TUIInterface::EngineInterface();
    ForEachDecision([&](TAction& d, TFillRef f, TFillRef t) {
        // Here every fitting template applies in order, so for each value the last one that sets
        // it prevails.
        for (const TRuleTemplate& tp : templates)
            if (db.MatchesSelector(f, tp.first) && db.MatchesSelector(t, tp.second)) tp.ApplyShapes(d, ui);
    });
}

TRuleTable* TRuleTable::MakeColourPairTable(TDataBase* database, TRuleTable& builder,
                                            const std::vector<TRuleTemplate>& templates) {
    std::unique_ptr<TRuleTable> table(new TRuleTable(database, false, builder.fFunctor, builder.fDistance));
    if (GeoMapper::TProgress* progress = database->GetProgress()) database->SetProgressWeight(progress, 1.0);
    // The rules point at the fills of this map: it is the database's own,
    // which it keeps while the table lives.
    GeoMapper::TGraph* graph = database->GetGraph(0);
    if (graph) table->Prepare(*graph);
    // Set before pairs are recorded, so that AddRule can build the dictionary as the table grows.
    table->fFinalMatch = true;
    if (graph && table->fRules.Count() >= 32) table->BuildDictionary();
    if (graph) {
        TMapBoundaries boundaries(*graph);
        TBoundary boundary;
        std::vector<std::pair<uint32_t, uint32_t>> seen;
        while (boundaries.Next(boundary)) {
            const TCollapsion edge = TCollapsion::Boundary(boundary, 0);
            table->RecordPair(builder, edge.GetFirstFill(), edge.GetSecondFill(), 0, edge);
            // The boundary's own pair is recorded regardless; only the search for nearby edges is
            // skipped.
            if (IsNotExamined(boundary)) continue;
            // Shared by both sides of one boundary, so a nearby pair is recorded once per
            // boundary. The boundary's own pair is not entered.
            seen.clear();
            for (int32_t side : {0, 1}) {
                TForwardWalker walker(boundary, side, builder.fDistance);
                TCollapsion near;
                while (walker.Next(near)) {
                    TFillRef a = near.GetFirstFill(), b = near.GetSecondFill();
                    // The lower number goes first, making (7, 3) and (3, 7) one key. The
                    // spelled-out type copies the numbers; with auto the pair would hold
                    // references to expired temporaries.
                    const std::pair<uint32_t, uint32_t> key = std::minmax(RTNumber(a), RTNumber(b));
                    bool found = false;
                    for (const auto& s : seen) found = found || s == key;
                    if (found) continue;
                    seen.push_back(key);
                    table->RecordPair(builder, a, b, 0, near);
                }
            }
        }
    }
    // Must come before the removal below, since a rule with only waiting edges has no variant yet.
    if (table->fPooled) table->ResolvePooledEdges(builder);
    table->RemoveRulesWithoutVariants();
    // Sorted before the templates run, so the order follows the weights of the decisions as
    // recorded, not as adjusted.
    table->Sort();
    // Modes go before shapes, because the shape step chooses between trap and pullback distance by
    // the flags it finds.
    table->ApplyTemplateModes(templates);
    table->ApplyTemplateShapes(templates);
    return table.release();
}

}  // namespace Trapper
