#pragma once
// Whether the findings of a configuration may be signed off. A store keeps
// one object per flag.
#include "GAObject.h"

class GADoc;

class GrAllowSignOff {
public:
    explicit GrAllowSignOff(bool allow) : fAllow(allow) {}
    // A boolean gives its value; any other object false.
    explicit GrAllowSignOff(const GAObject& object);
    virtual GAObject Write(const GADoc& doc) const;
    virtual ~GrAllowSignOff();

    bool GetAllow() const { return fAllow; }

private:
    bool fAllow;
};
