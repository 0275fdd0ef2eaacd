#pragma once
// Base of every object inside a content: it knows the content that holds
// it and tells that content when it changes.
#include <cstdint>

#include "GOObject.h"

class GOContent;

class GOContentObject : public GOObject {
public:
    GOContentObject() = default;
    ~GOContentObject() override;

    static constexpr int32_t kKind = 12;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;

    virtual void SetParent(GOContent* parent) { fParent = parent; }
    virtual GOContent* GetParent() const { return fParent; }
    // Tells the content that holds the object that it was changed.
    virtual void NotifyChange();
    // A number no other content object of this process had, a copy
    // included: one-pass walks free each object at once, so a later object
    // may have the address of an earlier one, never its serial.
    uint64_t GetSerial() const { return fSerial; }

protected:
    // A copy carries the selection bits and user flags and belongs to no content.
    GOContentObject(const GOContentObject& other) : GOObject(other), fParent(nullptr) {}

private:
    static uint64_t NextSerial();

    GOContent* fParent = nullptr;
    uint64_t fSerial = NextSerial();
};
