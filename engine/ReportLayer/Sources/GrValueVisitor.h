/*
 * Declares the callbacks through which code that holds a plain GrValue reaches its concrete type
 * without a cast. The value's Accept picks the callback for its own kind and passes itself as a
 * const reference.
 */
#pragma once
// Visits typed values by kind. Tables and with-unit values are visited in
// two steps around their elements or inner value. Every operation of this
// base does nothing.
#include "GNonCopyable.h"

// Forward declarations are enough because the callbacks take references; a visitor that looks
// inside a value must include that value's header.
class GrValueBool;
class GrValueBuffer;
class GrValueColorSpace;
class GrValueComparator;
class GrValueEmpty;
class GrValueFileInfo;
class GrValueNumber;
class GrValueObjectInfo;
class GrValueRect;
class GrValueReportItemString;
class GrValueSize;
class GrValueString;
class GrValueStringID;
class GrValueTable;
class GrValueViewingMode;
class GrValueWithUnit;

class GrValueVisitor : public GNonCopyable {
public:
    // Virtual, so that a derived visitor can be deleted through a pointer to this base.
    virtual ~GrValueVisitor();
    virtual void VisitViewingMode(const GrValueViewingMode& value);
    virtual void VisitReportItemString(const GrValueReportItemString& value);
    virtual void BeginWithUnit(const GrValueWithUnit& value);
    virtual void VisitObjectInfo(const GrValueObjectInfo& value);
    virtual void VisitFileInfo(const GrValueFileInfo& value);
    virtual void VisitColorSpace(const GrValueColorSpace& value);
    virtual void VisitSize(const GrValueSize& value);
    virtual void BeginTable(const GrValueTable& value);
    virtual void VisitComparator(const GrValueComparator& value);
    virtual void VisitRect(const GrValueRect& value);
    virtual void VisitBuffer(const GrValueBuffer& value);
    virtual void VisitBool(const GrValueBool& value);
    virtual void VisitStringID(const GrValueStringID& value);
    virtual void VisitString(const GrValueString& value);
    virtual void VisitNumber(const GrValueNumber& value);
    virtual void VisitEmpty(const GrValueEmpty& value);
    // Also called for a with-unit value that has no inner value, so it pairs with BeginWithUnit.
    virtual void EndWithUnit(const GrValueWithUnit& value);
    virtual void EndTable(const GrValueTable& value);
};
