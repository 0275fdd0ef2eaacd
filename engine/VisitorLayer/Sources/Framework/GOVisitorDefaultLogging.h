#pragma once
// The logging part of an action: its reporting settings (GrDefaultLogging)
// and one log operation per object kind, through which the family bases
// record a hit or a fix on an object. Like the default visits, each log
// operation forwards to the one of the more general kind; every chain ends in
// one that does nothing, so a class records only the kinds it overrides. A
// clipping object, unlike its visit, does not reach LogContentObject.
#include <cstdint>

#include "GrDefaultLogging.h"

#define OV_VISIT_HOOK(Verb, Kind) class GO##Kind;
#include "GOVisitHooks.def"
class GOImageInterface;
class GString;
class XAReportRecordCursor;

class GOVisitorDefaultLogging : public GrDefaultLogging {
public:
    GOVisitorDefaultLogging() = default;
    GOVisitorDefaultLogging(const GOVisitorDefaultLogging&) = default;
    GOVisitorDefaultLogging& operator=(const GOVisitorDefaultLogging&) = default;
    ~GOVisitorDefaultLogging() override;

// One log operation per kind of a visit or begin hook; a marked
    // container's content is logged as a content.
#define OV_VISIT_HOOK(Verb, Kind) OV_LOG_HOOK_##Verb(Kind)
#define OV_VISIT_HOOK_SHARED_LOG(Verb, Kind)
#define OV_LOG_HOOK_Visit(Kind) virtual void Log##Kind(GO##Kind* object);
#define OV_LOG_HOOK_Begin(Kind) virtual void Log##Kind(GO##Kind* object);
#define OV_LOG_HOOK_End(Kind)
#include "GOVisitHooks.def"
#undef OV_LOG_HOOK_Visit
#undef OV_LOG_HOOK_Begin
#undef OV_LOG_HOOK_End
    virtual void LogImageInterface(GOImageInterface* object);

    // Called by the check family at the end of a document.
    virtual void LogDocumentEnd();
    // Writes the report lines of one stored record of this action; the
    // default writes nothing and succeeds.
    virtual bool WriteRecordReport(XAReportRecordCursor& record);
    // The version of the records that the action writes.
    virtual int32_t GetReportVariant() const;
    // Writes "Fixed" and the text of `textId` through the current report
    // interpreter, with the record's occurrence count (field 8, 1 when
    // absent) when it is above 1. Writes nothing without a current
    // interpreter; succeeds either way.
    virtual bool WriteFixedRecord(XAReportRecordCursor& record, int32_t textId);
    // The same with a text of the caller's.
    bool WriteFixedRecordText(XAReportRecordCursor& record, const GString& text);
};
