#pragma once
// A visitor whose default visit of every kind forwards to the visit of its
// more general kind, so that a visitor overrides only the kinds it cares
// for and still sees every object at the general level. Each chain ends in
// VisitObject, VisitTextBase, VisitPathBase or an end visit that does
// nothing; end visits lead only to EndContent or EndClippingGroup. Texts,
// paths and their clips reach their part's visit once besides.
#include "GOVisitor.h"

class GOVDefault : public GOVisitor {
public:
#define OV_VISIT_HOOK(Verb, Kind) void Verb##Kind(GO##Kind* object) override;
#include "GOVisitHooks.def"
};
