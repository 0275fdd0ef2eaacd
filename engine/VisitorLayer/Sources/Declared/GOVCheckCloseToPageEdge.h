#pragma once
// Reports objects that lie close to the page edge without bleeding far
// enough beyond it (see GOVPageEdgeTuple).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include "GOVPageEdgeTuple.h"

class GOVCheckCloseToPageEdge : public GOVPageEdgeVisitor {
public:
    explicit GOVCheckCloseToPageEdge(const GOVPageEdgeTuple& tuple)
        : GOVPageEdgeVisitor("GOVCheckCloseToPageEdge", kFamilyCheck, tuple) {}
    GOVisitorBase* Clone() const override { return new GOVCheckCloseToPageEdge(*this); }
};
