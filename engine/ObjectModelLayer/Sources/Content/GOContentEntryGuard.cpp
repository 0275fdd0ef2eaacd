#include "GOContentEntryGuard.h"

#include <vector>

#include "GOSimpleException.h"

namespace {

// The sources whose content the walk is inside, outermost first. One thread
// at a time walks the object model.
std::vector<const GAObjectImp*>& GOCEGStack() {
    static std::vector<const GAObjectImp*> stack;
    return stack;
}

// What the current walk has spent, whether its spending ended it, and how
// many page walks hold the budget; how many page visits are open, and
// whether a walk of the visited page found its budget spent.
struct GOCEGBudget {
    int64_t entries = 0;
    int64_t elements = 0;
    bool spentOut = false;
    int32_t scopes = 0;
    uint64_t serial = 0;
    int32_t pageVisits = 0;
    bool pageSpent = false;
};

GOCEGBudget& GOCEGWalkBudget() {
    static GOCEGBudget budget;
    return budget;
}

void GOCEGStartBudget(GOCEGBudget& budget) {
    budget.entries = 0;
    budget.elements = 0;
    budget.spentOut = budget.pageVisits > 0 && budget.pageSpent;
    ++budget.serial;
}

}  // namespace

GOContentEntryGuard::GOContentEntryGuard(const GAObject& source) {
    if (!source.IsValid() || IsEntered(source)) return;
    std::vector<const GAObjectImp*>& stack = GOCEGStack();
    GOCEGBudget& budget = GOCEGWalkBudget();
    if (stack.empty() && budget.scopes == 0) GOCEGStartBudget(budget);
    if (budget.spentOut) return;
    if (budget.entries >= kMaxWalkEntries || budget.elements >= kMaxWalkElements) {
        budget.spentOut = true;
        budget.pageSpent = budget.pageVisits > 0;
        throw BudgetSpent();
    }
    if (static_cast<int32_t>(stack.size()) >= kMaxDepth) throw GOSimpleException(kTooDeepMessage);
    ++budget.entries;
    stack.push_back(source.GetObjectImp());
    fEntered = true;
}

GOContentEntryGuard::~GOContentEntryGuard() {
    if (fEntered) GOCEGStack().pop_back();
}

bool GOContentEntryGuard::IsEntered(const GAObject& source) {
    for (const GAObjectImp* entered : GOCEGStack())
        if (entered == source.GetObjectImp()) return true;
    return false;
}

int32_t GOContentEntryGuard::Depth() { return static_cast<int32_t>(GOCEGStack().size()); }

bool GOContentEntryGuard::ChargeElement() {
    if (GOCEGStack().empty()) return true;
    GOCEGBudget& budget = GOCEGWalkBudget();
    if (budget.spentOut) return false;
    // Past the budget the element is still visited: the next entry finds
    // the budget spent and reports it, so the walk ends with one failure.
    ++budget.elements;
    return true;
}

uint64_t GOContentEntryGuard::WalkSerial() { return GOCEGWalkBudget().serial; }
int64_t GOContentEntryGuard::EntriesSpent() { return GOCEGWalkBudget().entries; }
int64_t GOContentEntryGuard::ElementsSpent() { return GOCEGWalkBudget().elements; }

GOContentEntryGuard::WalkScope::WalkScope() {
    GOCEGBudget& budget = GOCEGWalkBudget();
    if (budget.scopes++ == 0) GOCEGStartBudget(budget);
}

GOContentEntryGuard::WalkScope::~WalkScope() { --GOCEGWalkBudget().scopes; }

GOContentEntryGuard::PageVisitScope::PageVisitScope() {
    GOCEGBudget& budget = GOCEGWalkBudget();
    if (budget.pageVisits++ == 0) budget.pageSpent = false;
}

GOContentEntryGuard::PageVisitScope::~PageVisitScope() { --GOCEGWalkBudget().pageVisits; }
