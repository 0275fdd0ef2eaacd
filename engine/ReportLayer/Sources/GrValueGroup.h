#pragma once
// The summary of one message variable over many findings: exactly one
// value, every distinct value, the lowest and highest value, or the number
// of occurrences with their pages. Values given to Add stay with their
// holder; a group made by Clone or Read owns its values.
#include <cstdint>

#include "GAObject.h"
#include "GAllocator.h"
#include "GAutoPtr.h"
#include "GNonCopyable.h"
#include "GString.h"

class GADoc;
class GrValue;

class GrValueGroup : public GFastAllocatable, public GNonCopyable {
public:
    GrValueGroup() = default;
    virtual ~GrValueGroup();

    // A group of the same class without values.
    virtual GAutoPtr<GrValueGroup> NewEmpty() const = 0;
    // A copy that owns clones of the values.
    virtual GAutoPtr<GrValueGroup> Clone() const = 0;
    virtual bool CanAdd(const GrValue& value, int32_t page) const = 0;
    // `page` is the finding's 0-based page index, -1 for none.
    virtual void Add(const GrValue& value, int32_t page) = 0;
    // Replaces `out` by the group's text.
    virtual void ToText(GString& out) const = 0;
    // Replaces the content by the persisted one; GAExWrongObjectType for
    // required entries of another type.
    virtual void Read(const GAObject& object) = 0;
    virtual GAObject Write(const GADoc& doc) const = 0;

    // Adds the elements of a table value one by one and answers true;
    // false for any other value.
    bool AddTableElements(const GrValue& value, int32_t page);

    // The text of a group that should show a value and has none.
    static const char* const kMissingValue;

protected:
    // A handle that refers to `value` without owning it.
    static GAutoPtr<GrValue> Borrow(const GrValue& value);
    // The default text of a value.
    static GString ValueText(const GrValue& value);
};
