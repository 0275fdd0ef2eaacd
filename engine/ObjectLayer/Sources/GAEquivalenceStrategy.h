#pragma once
// Decides whether two objects have the same content, whatever objects they
// are and in whichever documents they live. An object's IsEquivalent calls
// the comparison of its own type with itself first and the other object
// second (double dispatch), so each comparison knows the type of its first
// object and only has to test the second one.
class GAObject;

class GAEquivalenceStrategy {
public:
    virtual ~GAEquivalenceStrategy();
    virtual bool CompareString(const GAObject& first, const GAObject& second) = 0;
    virtual bool CompareStream(const GAObject& first, const GAObject& second) = 0;
    virtual bool CompareNumber(const GAObject& first, const GAObject& second) = 0;
    virtual bool CompareNull(const GAObject& first, const GAObject& second) = 0;
    virtual bool CompareName(const GAObject& first, const GAObject& second) = 0;
    virtual bool CompareDoc(const GAObject& first, const GAObject& second) = 0;
    virtual bool CompareDict(const GAObject& first, const GAObject& second) = 0;
    virtual bool CompareBool(const GAObject& first, const GAObject& second) = 0;
    virtual bool CompareArray(const GAObject& first, const GAObject& second) = 0;
};
