#pragma once
// Announces a change of one key of an annotation dictionary: made before
// the change (signal 312), destroyed after it (signal 313), also when the
// change ends by an exception. A change that was made, of a key other than
// the appearance or the modification date that follow changes, is also
// the document's change of an annotation (711).
#include <cstdint>

#include "GADict.h"
#include "GName.h"

class GOAnnotation;

class GOAnnotChangeMessage {
public:
    static constexpr int32_t kWillChange = 312;
    static constexpr int32_t kDidChange = 313;

    GOAnnotChangeMessage(const GOAnnotation& annotation, const GName& key);
    ~GOAnnotChangeMessage();
    GOAnnotChangeMessage(const GOAnnotChangeMessage& other) = default;
    GOAnnotChangeMessage& operator=(const GOAnnotChangeMessage&) = delete;

    const GADict& GetAnnotation() const { return fAnnotation; }
    // The index of the annotation's page; -1 without a page.
    int32_t GetPageIndex() const { return fPageIndex; }
    const GName& GetKey() const { return fKey; }

private:
    GADict fAnnotation;
    int32_t fPageIndex;
    GName fKey;
    bool fSends = true;
    int fExceptions;  // in flight when the change began
};
