#pragma once
// Extends rectangular objects that lie close to the page edge into the
// bleed (see GOVPageEdgeTuple).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include "GOVPageEdgeTuple.h"

class GOVChangeCloseToPageEdge : public GOVPageEdgeVisitor {
public:
    explicit GOVChangeCloseToPageEdge(const GOVPageEdgeTuple& tuple)
        : GOVPageEdgeVisitor("GOVChangeCloseToPageEdge", kFamilyChange, tuple) {}
    GOVisitorBase* Clone() const override { return new GOVChangeCloseToPageEdge(*this); }
};
