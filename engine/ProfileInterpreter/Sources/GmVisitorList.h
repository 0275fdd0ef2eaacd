#pragma once
// A list of visitors that a profile builder fills: the order of the table is
// the order in which they run. While the list owns its visitors, destroying
// it destroys them, last first; handing the list to a run table gives them
// to the table. A builder left by an exception so destroys what it built.
#include <cstdint>

#include "GTable.h"

class GOVTable;
class GOVisitorBase;

class GmVisitorList {
public:
    GmVisitorList() = default;
    GmVisitorList(const GmVisitorList&) = delete;
    GmVisitorList& operator=(const GmVisitorList&) = delete;
    ~GmVisitorList();

    // Takes the visitor over (deleting it when the table cannot grow).
    void Append(GOVisitorBase* visitor);
    // Takes over every visitor of the table, in order; the caller keeps only
    // the table's storage.
    void AppendTable(const GTable<GOVisitorBase*>& visitors);
    // Appends a clone of every visitor of the other list, which keeps its own.
    void AppendCopies(const GmVisitorList& other);
    // Gives every visitor to the table, in order, and owns none afterwards.
    void HandTo(GOVTable& table);

    int32_t Count() const { return fVisitors.Count(); }
    bool IsEmpty() const { return fVisitors.Count() == 0; }
    GOVisitorBase* At(int32_t index) const { return fVisitors[index]; }
    bool OwnsVisitors() const { return fOwner; }

private:
    void DeleteVisitors();

    bool fOwner = true;
    GTable<GOVisitorBase*> fVisitors;
};
