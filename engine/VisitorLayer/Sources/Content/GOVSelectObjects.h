#pragma once
// Selects the objects of a list collected beforehand (the objects of a
// report entry, objects another step gathered). It holds their addresses
// only: the objects must outlive the run.
#include <unordered_set>

#include "GOVDefaultSelect.h"
#include "GTable.h"

class GOVSelectObjects : public GOVDefaultSelect {
public:
    explicit GOVSelectObjects(const GTable<GOObject*>& objects);

    GOVisitorBase* Clone() const override { return new GOVSelectObjects(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    // Whether the very pointer the predicate is asked with is in the list.
    bool SelectObject(GOObject* object) override;

private:
    std::unordered_set<const GOObject*> fObjects;
};
