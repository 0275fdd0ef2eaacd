#pragma once
// Appends every indirect object that the walk reaches to the caller's list,
// in visiting order; the root too when it is indirect.
#include "GAObject.h"
#include "GAVisitor.h"
#include "GTable.h"

class GAVGatherObjects : public GAVisitor {
public:
    explicit GAVGatherObjects(GTable<GAObject>& list);
    ~GAVGatherObjects() override;

    void VisitObject(const GAObject& object) override;

private:
    GTable<GAObject>& fList;
};
