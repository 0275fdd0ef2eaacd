#pragma once
// Base of every object of the object model: documents, pages, annotations,
// resources, contents and the graphic objects inside contents. Each carries
// its set of kinds, a selection bit stack and a word of user flags; a copy
// is made through a clone strategy and a visit through Accept, which calls
// the visit operation of the object's kind.
//
// The Accept protocol: every visit call is guarded, so that a GException
// raised by a visit goes to the visitor's exception handler, which either
// swallows it (the walk goes on with the next step) or throws it on. Begin
// and end visits are guarded one by one, so a failing begin still lets the
// end visit run. Other exception types pass through.
#include "GException.h"
#include "GExceptionHandler.h"
#include "GOObjectBase.h"
#include "GOSelectable.h"
#include "GOTypeSet.h"
#include "GOUserFlags.h"
#include "GOVisitor.h"

class GOCloneStrategy;

class GOObject : public GOObjectBase, public GOSelectable, public GOUserFlags {
public:
    static constexpr int32_t kKind = 1;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    ~GOObject() override;

    virtual const GOTypeSet& GetTypeSet() const;
    // A new object of the same class; the strategy decides what is shared.
    virtual GOObject* Clone(GOCloneStrategy& strategy) const = 0;
    virtual void Accept(GOVisitor& visitor) = 0;

protected:
    GOObject() = default;
    // Copies carry the selection bits and the user flags.
    GOObject(const GOObject& other) = default;
    GOObject& operator=(const GOObject& other) = default;

    // Runs one visit call under the Accept protocol.
    template <class Visit>
    static void GuardedVisit(GOVisitor& visitor, Visit visit) {
        try {
            visit();
        } catch (GException&) {
            visitor.GetExceptionHandler()->HandleCurrentException();
        }
    }
};
