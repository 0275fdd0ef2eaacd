#pragma once
// Guards a walk's entry into content that is parsed from a stream when the
// walk reaches it: forms, soft-mask groups, tiling patterns, Type 3 glyph
// procedures and annotation appearances. A stream whose content is being
// walked already is not entered again (a form that paints itself, directly
// or through other forms, or a soft mask drawn under itself), and entries
// nested deeper than kMaxDepth end with a GOSimpleException, which the
// walk hands to the visitor's exception handler like any other failure.
//
// Such content is walked once per placement, so forms that each paint the
// next one twice would cost twice as much per level. A walk therefore has a
// budget: at most kMaxWalkEntries entries, and at most kMaxWalkElements
// elements visited inside entered content (a large form placed many times).
// The entry that finds the budget spent throws kWalkBudgetMessage once; from
// then on the walk enters no such content and visits no more elements
// inside what it has entered, so it ends at once with one failure handed to
// the handler. A page's walk (its content and its annotations) holds one
// budget (WalkScope); a walk that enters content outside any page gets a
// fresh budget whenever it starts from depth 0. Every check of a run walks
// each page on its own, with a budget of its own; within a visit of a page
// by all of them (PageVisitScope) a budget found spent is reported once: the
// walks after it start with their budget spent, enter no such content and
// add no failure.
#include <cstdint>

#include "GAObject.h"
#include "GOSimpleException.h"

class GOContentEntryGuard {
public:
    static constexpr int32_t kMaxDepth = 64;
    static constexpr int32_t kTooDeepMessage = 1110006;
    static constexpr int64_t kMaxWalkEntries = int64_t(1) << 15;
    static constexpr int64_t kMaxWalkElements = int64_t(1) << 24;
    static constexpr int32_t kWalkBudgetMessage = 1110006;

    // What the entry that finds the budget spent throws: a failure of the
    // page's walk, not of the visitor that happened to be walking.
    class BudgetSpent : public GOSimpleException {
    public:
        BudgetSpent() : GOSimpleException(kWalkBudgetMessage) {}
    };

    // Enters `source` (the stream or dictionary the content comes from)
    // unless it is entered already or the walk's budget is spent; throws
    // when the nesting is too deep or the budget is found spent first.
    explicit GOContentEntryGuard(const GAObject& source);
    ~GOContentEntryGuard();
    GOContentEntryGuard(const GOContentEntryGuard&) = delete;
    GOContentEntryGuard& operator=(const GOContentEntryGuard&) = delete;

    // False when the source was entered already: the caller walks nothing.
    bool Entered() const { return fEntered; }
    // Whether the walk is inside the content of `source`.
    static bool IsEntered(const GAObject& source);
    static int32_t Depth();

    // Charges one element about to be visited: true when it may be visited.
    // Elements outside entered content (a page's own) cost nothing.
    static bool ChargeElement();
    // Tells walks apart: a new number whenever a budget starts.
    static uint64_t WalkSerial();
    // What the current walk has spent of its budget.
    static int64_t EntriesSpent();
    static int64_t ElementsSpent();

    // One budget for everything a page's walk enters, from its content to
    // its annotations' appearances. Scopes nest: only the outermost starts
    // a budget.
    class WalkScope {
    public:
        WalkScope();
        ~WalkScope();
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;
    };

    // The walks of one page by every visitor of a chain. Scopes nest: only
    // the outermost forgets what an earlier page's walks spent.
    class PageVisitScope {
    public:
        PageVisitScope();
        ~PageVisitScope();
        PageVisitScope(const PageVisitScope&) = delete;
        PageVisitScope& operator=(const PageVisitScope&) = delete;
    };

private:
    bool fEntered = false;
};
