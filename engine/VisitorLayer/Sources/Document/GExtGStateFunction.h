#pragma once
// What a walk over the ExtGState dictionaries of a document calls for each
// dictionary it meets; its users count or change what they look for.
class GADict;

class GExtGStateFunction {
public:
    virtual ~GExtGStateFunction();
    // One graphics-state parameter dictionary.
    virtual void HandleExtGState(const GADict& extGState) = 0;
};
