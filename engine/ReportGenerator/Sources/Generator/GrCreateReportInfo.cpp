/*
 * Defines the report request's virtual destructor out of line, with default behaviour.
 */
#include "GrCreateReportInfo.h"

GrCreateReportInfo::~GrCreateReportInfo() = default;
