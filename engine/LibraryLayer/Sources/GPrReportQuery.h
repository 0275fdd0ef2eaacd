#pragma once
// A report read item by item, category by category, for the document layer:
// each item as a summary, the objects of the item got last as object
// information. Every failure is a GDCException of the codes below; the query
// stays usable after any of them.
#include <cstdint>

#include "GNonCopyable.h"
#include "GTable.h"

class GPrErrorWarningFixInfo;
class GPrErrorWarningFixInfoSummary;

class GPrReportQuery : public GNonCopyable {
public:
    // Report item categories.
    enum Category : int32_t {
        kError = 0,
        kWarning = 1,
        kFix = 2,
        kSignOff = 3,
        kFailure = 4,
        kAnticipatedFailure = 5,
        kCategoryCount = 6
    };

    // The failure codes.
    static constexpr int32_t kNotInterpretable = 2201;  // also: an object index beyond the item's objects
    static constexpr int32_t kNoError = 3404;
    static constexpr int32_t kNoWarning = 3405;
    static constexpr int32_t kNoFix = 3406;
    static constexpr int32_t kNoFailure = 3407;
    static constexpr int32_t kNoInterpreter = 3409;
    static constexpr int32_t kNoObject = 3410;
    static constexpr int32_t kNoObjectInformation = 3411;
    static constexpr int32_t kNoSignOff = 3412;
    static constexpr int32_t kNoAnticipatedFailure = 3413;
    static constexpr int32_t kSignOffNotAllowed = 3414;

    // The code of a missing item of the category.
    static int32_t MissingItemCode(int32_t category);

    GPrReportQuery() = default;
    virtual ~GPrReportQuery();

    // The item of the category at `index`; it becomes the current item.
    virtual void GetError(int32_t index, GPrErrorWarningFixInfoSummary& out) = 0;
    virtual void GetWarning(int32_t index, GPrErrorWarningFixInfoSummary& out) = 0;
    virtual void GetFix(int32_t index, GPrErrorWarningFixInfoSummary& out) = 0;
    virtual void GetSignOff(int32_t index, GPrErrorWarningFixInfoSummary& out) = 0;
    virtual void GetFailure(int32_t index, GPrErrorWarningFixInfoSummary& out) = 0;
    virtual void GetAnticipatedFailure(int32_t index, GPrErrorWarningFixInfoSummary& out) = 0;
    virtual int32_t GetAnticipatedFailureCount() = 0;
    virtual int32_t GetSignOffCount() = 0;
    // Object `index` of the current item.
    virtual void GetObjectInfo(int32_t index, GPrErrorWarningFixInfo& out) = 0;
    // Appends every object of the current item, in order.
    virtual void GetAllObjectInfos(GTable<GPrErrorWarningFixInfo>& out) = 0;
};
