/*
 * Defines the destructors; destroying the report also frees its records.
 */
#include "GtxTextInfoReport.h"

GtxTextInfo::~GtxTextInfo() = default;

GtxTextInfoReport::~GtxTextInfoReport() = default;
