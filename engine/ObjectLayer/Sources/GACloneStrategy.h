#pragma once
// Steers a clone child by child and remembers what was cloned into what, so
// that an object reached twice is copied once and reference cycles end.
#include <cstdint>

#include "GAObject.h"
#include "GAObjectKey.h"
#include "GDict.h"

class GName;

// What a container's clone does with one child.
enum GACloneDecision : int32_t {
    kGACloneChild = 0,    // clone it with the same strategy
    kGAShareChild = 1,    // keep an indirect child, clone a direct one
    kGASkipChild = 2,     // leave it out
    kGAReplaceChild = 3   // put the strategy's replacement in its place
};

class GACloneStrategy {
public:
    GACloneStrategy();
    virtual ~GACloneStrategy();

    // A dictionary entry (also of a stream's dictionary).
    virtual int32_t Decide(const GName& key, const GAObject& value) = 0;
    // An array element.
    virtual int32_t DecideElement(const GAObject& value) = 0;
    virtual GAObject GetReplacement(const GName& key, const GAObject& value) = 0;
    virtual GAObject GetElementReplacement(const GAObject& value) = 0;
    // Remembers an indirect source, and the first source of all (the root of
    // the walk) whatever it is; direct objects below the root have one
    // container only and are never met twice.
    virtual void RecordClone(const GAObject& source, const GAObject& clone);
    virtual void ForgetClone(const GAObject& source);
    // A direct source is never found before the root was recorded.
    virtual bool FindClone(const GAObject& source, GAObject& clone);

protected:
    // Enters the pair whatever the source is, leaving the root flag alone.
    void RememberClone(const GAObject& source, const GAObject& clone);

private:
    struct Entry {
        explicit Entry(const GAObject& clone);
        // An indirect clone's document, held while the clone is remembered
        // (its objects do not hold it).
        GADoc doc;
        GAObject object;
    };

    GDict<GAObjectKey, Entry> fClones;
    bool fRoot;
};
