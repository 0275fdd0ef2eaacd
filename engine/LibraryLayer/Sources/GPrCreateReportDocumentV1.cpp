/*
 * Anchors the request's virtual destructor, its one member defined outside the class.
 */
#include "GPrCreateReportDocumentV1.h"

GPrCreateReportDocumentV1::~GPrCreateReportDocumentV1() = default;
