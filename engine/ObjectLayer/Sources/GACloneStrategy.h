#pragma once
// Steers a clone child by child and remembers what was cloned into what.
#include <cstdint>

class GAObject;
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
    virtual ~GACloneStrategy();

    // A dictionary entry (also of a stream's dictionary).
    virtual int32_t Decide(const GName& key, const GAObject& value) = 0;
    // An array element.
    virtual int32_t DecideElement(const GAObject& value) = 0;
    virtual GAObject GetReplacement(const GName& key, const GAObject& value) = 0;
    virtual GAObject GetElementReplacement(const GAObject& value) = 0;
    virtual void RecordClone(const GAObject& source, const GAObject& clone) = 0;
    virtual void ForgetClone(const GAObject& source) = 0;
    virtual bool FindClone(const GAObject& source, GAObject& clone) = 0;
};
