#pragma once
// Enters one level of the walk context (GOContext) for its lifetime: made on
// the stack around a walk, it pushes the object (and for a content its CTM)
// and pops exactly what it pushed when it is destroyed, also while an
// exception unwinds. A push that fails leaves the stacks as they were.
#include <cstdint>

#include "GNonCopyable.h"

class GOAnnotation;
class GOContent;
class GOContentObject;
class GODeviceNSpace;
class GODocument;
class GOForm;
class GOPage;

class GOContextScope : public GNonCopyable {
public:
    enum Kind : int32_t {
        kDocument = 0,
        kPage = 1,
        kForm = 2,
        kAnnotation = 3,
        kContent = 4,
        kElement = 5,
        kColorSpace = 6
    };

    // Also makes the document the current document.
    explicit GOContextScope(GODocument* document);
    explicit GOContextScope(GOPage* page);
    explicit GOContextScope(GOForm* form);
    explicit GOContextScope(GOAnnotation* annotation);
    // Pushes the content and its CTM.
    explicit GOContextScope(GOContent* content);
    explicit GOContextScope(GOContentObject* element);
    explicit GOContextScope(GODeviceNSpace* space);
    ~GOContextScope();

    Kind GetKind() const { return static_cast<Kind>(fWord & kKindMask); }

private:
    static constexpr int32_t kKindMask = 0xff;
    // The content scope added one to the pattern-like count.
    static constexpr int32_t kCountedPatternLike = 0x100;

    int32_t fWord;
};
