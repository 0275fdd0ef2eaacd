/*
 * Keeps two parallel lists, the visitors and their companions, in which one index means the same
 * action. Entries come in through InsertEntry, or through ExpandAll, which builds both lists anew.
 * The chain is a postfix program: selections push onto an imagined stack, operators combine what
 * lies there, and the actions after them use the result. The methods that prepare a run rewrite
 * the chain in place, while the validation only simulates the depth of that stack.
 */
#include "GOVTable.h"

#include "GOVMessageItem.h"
#include "GOVSelectFromUser.h"
#include "GOVSelectOperator.h"
#include "GOVisitorBase.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

// Identity codes of the selection operators the validation knows.
constexpr int32_t kGOVTOr = 1216;
constexpr int32_t kGOVTAnd = 1217;
constexpr int32_t kGOVTNot = 1218;
constexpr int32_t kGOVTPop = 1219;
constexpr int32_t kGOVTDuplicate = 4199;
constexpr int32_t kGOVTXor = 4200;

// Message texts of the validation.
constexpr int32_t kGOVTCorrect = 14700;
constexpr int32_t kGOVTOrNeedsTwo = 14701;
constexpr int32_t kGOVTAndNeedsTwo = 14702;
constexpr int32_t kGOVTXorNeedsTwo = 14705;
constexpr int32_t kGOVTIncomplete = 14710;
constexpr int32_t kGOVTPopNeedsOne = 14711;
constexpr int32_t kGOVTDuplicateNeedsOne = 14712;
constexpr int32_t kGOVTNotNeedsOne = 14713;

// Null is a normal case: the entries that InsertUserSelection adds have no companion.
GOVisitorBase* GOVTCloneOrNone(const GOVisitorBase* visitor) { return visitor ? visitor->Clone() : nullptr; }

// Deletes the visitors of a list that the table did not take.
void GOVTDeleteList(GTable<GOVisitorBase*>& list) {
    for (int32_t i = list.Count() - 1; i >= 0; --i) delete list[i];
    list.RemoveAll();
}

}  // namespace

GOVTable::GOVTable(const GOVTable& other) {
    try {
        AppendTable(other);
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the clones made so
        // far are deleted here.
        DeleteAll();
        throw;
    }
}

GOVTable::~GOVTable() { DeleteAll(); }

// Either both lists grow or neither does, because the other methods use one index for both. A null
// companion is stored as an entry of its own for the same reason.
void GOVTable::InsertEntry(int32_t index, GOVisitorBase* visitor, GOVisitorBase* companion) {
    try {
        fVisitors.InsertAt(index, visitor);
    } catch (...) {
        delete visitor;
        delete companion;
        throw;
    }
    try {
        fCompanions.InsertAt(index, companion);
    } catch (...) {
        fVisitors.DeleteAt(index);
        delete companion;
        throw;
    }
}

// Ownership passes one visitor at a time: when an Append throws, the earlier visitors belong to
// the table and the later ones still belong to the caller.
void GOVTable::AdoptAll(const GTable<GOVisitorBase*>& visitors) {
    for (int32_t i = 0; i < visitors.Count(); ++i) Append(visitors[i]);
}

void GOVTable::Append(GOVisitorBase* visitor) { InsertAt(fVisitors.Count(), visitor); }

void GOVTable::AppendCopies(const GTable<GOVisitorBase*>& visitors) {
    for (int32_t i = 0; i < visitors.Count(); ++i) Append(visitors[i]->Clone());
}

void GOVTable::AppendTable(const GOVTable& other) {
    // Counted first, so that appending a table to itself copies it once.
    const int32_t count = other.fVisitors.Count();
    for (int32_t i = 0; i < count; ++i) {
        GOVisitorBase* visitor = other.fVisitors[i]->Clone();
        GOVisitorBase* companion;
        try {
            companion = GOVTCloneOrNone(other.fCompanions[i]);
        } catch (...) {
            delete visitor;
            throw;
        }
        InsertEntry(fVisitors.Count(), visitor, companion);
    }
}

void GOVTable::InsertAt(int32_t index, GOVisitorBase* visitor) {
    GOVisitorBase* companion;
    try {
        // Cloned before anything is inserted, so a failing clone leaves the table unchanged.
        companion = visitor->Clone();
    } catch (...) {
        delete visitor;
        throw;
    }
    InsertEntry(index, visitor, companion);
}

void GOVTable::EnsureLeadingSelect() {
    if (fVisitors.IsEmpty() || fVisitors[0]->GetFamily() == GOVisitorBase::kFamilySelect) return;
    InsertAt(0, new GOVSelectOperator(GOVSelectOperator::kSelectAll));
}

// Builds both new lists completely before the old entries are deleted, so an exception costs only
// the new objects. If the new list holds two visitors and the next one expands into three, `from`
// is 2, the steps land at 2 to 4, and three clones of the unexpanded visitor become their
// companions. A visitor that expands into nothing disappears from the chain. The old companions
// are not carried over.
void GOVTable::ExpandAll() {
    GTable<GOVisitorBase*> visitors;
    GTable<GOVisitorBase*> companions;
    try {
        for (int32_t i = 0; i < fVisitors.Count(); ++i) {
            const int32_t from = visitors.Count();
            fVisitors[i]->AppendExpansion(visitors);
            // The steps of an action that expands into several are the
            // action's; a step expanded again stays the same action's.
            if (visitors.Count() - from > 1) {
                // A nonzero owner means that this visitor is itself a step of an earlier
                // expansion; its owner is handed on instead of the step's own identity.
                int32_t owner = fVisitors[i]->GetOwningActionID();
                GString name = fVisitors[i]->GetOwningActionName();
                if (owner == 0) {
                    owner = fVisitors[i]->GetIdentityCode();
                    fVisitors[i]->GetName(name);
                }
                for (int32_t k = from; k < visitors.Count(); ++k) visitors[k]->SetOwningAction(owner, name);
            }
            for (int32_t k = from; k < visitors.Count(); ++k) {
                GOVisitorBase* companion = fVisitors[i]->Clone();
                try {
                    companions.Append(companion);
                } catch (...) {
                    delete companion;
                    throw;
                }
            }
        }
    } catch (...) {
        // The chain stays as it was.
        GOVTDeleteList(visitors);
        GOVTDeleteList(companions);
        throw;
    }
    DeleteAll();
    fVisitors = visitors;
    fCompanions = companions;
}

void GOVTable::DeleteAll() {
    for (int32_t i = fVisitors.Count() - 1; i >= 0; --i) delete fVisitors[i];
    for (int32_t i = fCompanions.Count() - 1; i >= 0; --i) delete fCompanions[i];
    fVisitors.RemoveAll();
    fCompanions.RemoveAll();
}

// The flag is set by a selection and cleared by the first acting visitor after it. For select,
// change, change the insertion happens at index 1 and gives select, user selection, AND, change,
// change; the second change follows no new selection and gets nothing. A visitor of another family
// leaves the flag set for the action behind it.
void GOVTable::InsertUserSelection() {
    bool inSelection = false;
    for (int32_t i = 0; i < fVisitors.Count(); ++i) {
        const int32_t family = fVisitors[i]->GetFamily();
        if (family == GOVisitorBase::kFamilySelect) {
            inSelection = true;
            continue;
        }
        const bool acts = family == GOVisitorBase::kFamilyChange || family == GOVisitorBase::kFamilyCheck ||
                          family == GOVisitorBase::kFamilyInform || family == GOVisitorBase::kFamilyRemove ||
                          family == GOVisitorBase::kFamilyAdd;
        if (!acts || !inSelection) continue;
        InsertEntry(i, new GOVSelectFromUser(), nullptr);
        InsertEntry(i + 1, new GOVSelectOperator(GOVSelectOperator::kAnd), nullptr);
        i += 2;  // now the index of the action itself
        inSelection = false;
    }
}

bool GOVTable::RemoveUnsupported(int32_t mask) {
    const uint32_t granted = static_cast<uint32_t>(mask);
    bool removed = false;
    // Runs backwards, so that taking an entry out does not shift the ones still to be looked at.
    for (int32_t i = fVisitors.Count() - 1; i >= 0; --i) {
        // Only missing flags count: required 5 with 4 granted leaves 1, so the visitor goes;
        // required 4 with 5 granted leaves 0, so it stays.
        if ((fVisitors[i]->GetRequiredPermissions() & ~granted) == 0) continue;
        fVisitors.DeleteAt(i);
        fCompanions.DeleteAt(i);
        removed = true;
    }
    return removed;
}

// Readiness is checked first, and an action that is not ready leaves `depth` alone. A selection
// that is none of the listed operators needs nothing and adds one. Two selections followed by AND
// take the depth from 0 to 1, 2 and back to 1; a single selection followed by AND has depth 1
// where 2 is needed, fails, and leaves 0 for the next line.
int32_t GOVTable::ValidateLine(int32_t index, int32_t& depth, GString& message, int32_t& line,
                               bool checkSelection) const {
    GOVisitorBase* visitor = fVisitors[index];
    const int32_t number = index + 1;
    int32_t result = kCorrect;
    GString reason;
    if (!visitor->IsReady(reason)) {
        result = kIncomplete;
        message = reason.IsEmpty() ? GStringTable::GetString(kGOVTIncomplete) : reason;
    } else if (checkSelection && visitor->GetFamily() == GOVisitorBase::kFamilySelect) {
        int32_t needs = 0, change = 1, failure = 0;
        switch (visitor->GetIdentityCode()) {
            case kGOVTOr: needs = 2; change = -1; failure = kGOVTOrNeedsTwo; break;
            case kGOVTAnd: needs = 2; change = -1; failure = kGOVTAndNeedsTwo; break;
            case kGOVTXor: needs = 2; change = -1; failure = kGOVTXorNeedsTwo; break;
            case kGOVTNot: needs = 1; change = 0; failure = kGOVTNotNeedsOne; break;
            case kGOVTPop: needs = 1; change = -1; failure = kGOVTPopNeedsOne; break;
            case kGOVTDuplicate: needs = 1; change = 1; failure = kGOVTDuplicateNeedsOne; break;
            default: break;
        }
        // The depth follows the operator also when its operands are missing:
        // the lines after it are checked against what it would leave.
        if (depth < needs) {
            result = kSelectionError;
            message = GStringTable::GetString(failure);
        }
        depth += change;
    }
    if (result == kCorrect) return result;
    message.ReplaceAll(0, GString("%1"), GString(number));
    line = number;
    return result;
}

int32_t GOVTable::Validate(GString& message, int32_t& line, bool checkSelection) const {
    int32_t depth = 0;
    for (int32_t i = 0; i < fVisitors.Count(); ++i) {
        const int32_t result = ValidateLine(i, depth, message, line, checkSelection);
        if (result != kCorrect) return result;
    }
    message = GStringTable::GetString(kGOVTCorrect);
    line = -1;
    return kCorrect;
}

// Compares counts instead of testing for an empty list, so items the caller already had in `out`
// do not count as errors. `depth` runs on across failing lines.
bool GOVTable::ValidateAll(GTable<GOVMessageItem>& out) const {
    const int32_t before = out.Count();
    int32_t depth = 0;
    for (int32_t i = 0; i < fVisitors.Count(); ++i) {
        GString message;
        int32_t line = -1;
        if (ValidateLine(i, depth, message, line, true) != kCorrect) out.Append(GOVMessageItem(line, message));
    }
    return out.Count() == before;
}
