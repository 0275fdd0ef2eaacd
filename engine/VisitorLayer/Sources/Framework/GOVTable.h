#pragma once
// The ordered chain of actions that a profile or an action list becomes and
// that the actor runs over a document. Beside each visitor the table keeps a
// companion: a copy of the action made when the entry was added (or none),
// which travels with the visitor through copies, expansion and into the
// visitor programs built from the chain. The table owns both.
//
// Before a run the actor copies the table, makes it start with a selection,
// expands composite actions, may restrict it to the user's selection and
// drops the actions the document does not permit. Validation checks the
// chain's postfix selection program: every operator needs the selections it
// combines before it.
#include <cstdint>

#include "GTable.h"

class GOVMessageItem;
class GOVisitorBase;
class GString;

class GOVTable {
public:
    // Results of Validate and ValidateLine.
    enum ValidationResult : int32_t { kCorrect = 0, kSelectionError = 1, kIncomplete = 2 };

    GOVTable() = default;
    // Clones of every visitor and every companion (none stays none).
    GOVTable(const GOVTable& other);
    GOVTable& operator=(const GOVTable&) = delete;
    virtual ~GOVTable();

    // Takes the visitors over; each gets its clone as companion.
    virtual void AdoptAll(const GTable<GOVisitorBase*>& visitors);
    // Takes the visitor over; its clone becomes its companion.
    virtual void Append(GOVisitorBase* visitor);
    // A clone of each, with another clone as companion; the list keeps its own.
    virtual void AppendCopies(const GTable<GOVisitorBase*>& visitors);
    // Clones of the other table's visitors and companions.
    virtual void AppendTable(const GOVTable& other);
    // Takes the visitor over; its clone becomes its companion.
    virtual void InsertAt(int32_t index, GOVisitorBase* visitor);
    // A chain that does not start with a selection gets "Select all" in
    // front; an empty one stays empty.
    virtual void EnsureLeadingSelect();
    // Replaces every visitor by its expansion; each visitor of an expansion
    // gets a clone of the visitor it replaces as companion.
    virtual void ExpandAll();
    virtual void DeleteAll();
    virtual const GTable<GOVisitorBase*>& GetVisitors() const { return fVisitors; }
    virtual GTable<GOVisitorBase*>& GetVisitors() { return fVisitors; }
    virtual const GTable<GOVisitorBase*>& GetCompanions() const { return fCompanions; }
    virtual GTable<GOVisitorBase*>& GetCompanions() { return fCompanions; }
    // The first action after each run of selections also requires the
    // user's selection: "user selection" and AND go in front of it, without
    // companions.
    virtual void InsertUserSelection();

    int32_t Count() const { return fVisitors.Count(); }

    // Removes (and deletes) every visitor, with its companion, that needs a
    // permission flag the mask does not grant (GODocument::GetGrantedPermissions);
    // true when any was removed.
    bool RemoveUnsupported(int32_t mask);

    // Checks the chain from the first line (lines count from 1) and stops at
    // the first error: kIncomplete when an action is not ready,
    // kSelectionError when an operator lacks its operands (checked only with
    // `checkSelection`). `message` gets the text with "%1" replaced by the
    // line, `line` the line; without an error "Correct" and -1.
    int32_t Validate(GString& message, int32_t& line, bool checkSelection) const;
    // Every failing line, with selection checking, one item per error; true
    // when there is none.
    bool ValidateAll(GTable<GOVMessageItem>& out) const;
    // One line of the check: `depth` is the running number of selections on
    // the stack and is updated. Returns a result as Validate does; `message`
    // and `line` are set on an error only.
    int32_t ValidateLine(int32_t index, int32_t& depth, GString& message, int32_t& line, bool checkSelection) const;

private:
    // Appends (or inserts) an entry; deletes the visitor when that fails,
    // since it was handed over.
    void InsertEntry(int32_t index, GOVisitorBase* visitor, GOVisitorBase* companion);

    GTable<GOVisitorBase*> fVisitors;
    GTable<GOVisitorBase*> fCompanions;
};
