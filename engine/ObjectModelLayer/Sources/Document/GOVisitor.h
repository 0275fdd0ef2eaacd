#pragma once
// The visitor over the object model: one visit per object kind, called by
// the object's Accept. Containers call a begin visit, let their children
// accept the visitor and call an end visit. VisitPathBase and VisitTextBase
// receive the path or text part of an object rather than the object.
// EndFormResource is called by no object; EndDocument is called by whoever
// runs a visitor over a whole document, after its last page.
//
// GetProcessingStrategy and GetExceptionHandler must not return null while
// the visitor walks: Accept uses both without a test.

class GExceptionHandler;
class GOProcessingStrategy;
// The kinds the hooks take.
#define OV_VISIT_HOOK(Verb, Kind) class GO##Kind;
#include "GOVisitHooks.def"

class GOVisitor {
public:
    virtual ~GOVisitor();

#define OV_VISIT_HOOK(Verb, Kind) virtual void Verb##Kind(GO##Kind* object) = 0;
#include "GOVisitHooks.def"

    virtual GOProcessingStrategy* GetProcessingStrategy() = 0;
    virtual GExceptionHandler* GetExceptionHandler() = 0;
};
