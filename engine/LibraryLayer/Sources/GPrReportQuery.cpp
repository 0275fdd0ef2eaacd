/*
 * Gives the failure code for a missing item of a category; an unknown category, say 9, falls back
 * to the error code 3404.
 */
#include "GPrReportQuery.h"

GPrReportQuery::~GPrReportQuery() = default;

int32_t GPrReportQuery::MissingItemCode(int32_t category) {
    switch (category) {
        case kError: return kNoError;
        case kWarning: return kNoWarning;
        case kFix: return kNoFix;
        case kSignOff: return kNoSignOff;
        case kFailure: return kNoFailure;
        case kAnticipatedFailure: return kNoAnticipatedFailure;
        default: return kNoError;
    }
}
