/*
 * Defines only the virtual destructor; copying the summary stays memberwise.
 */
#include "GPrErrorWarningFixInfoSummary.h"

GPrErrorWarningFixInfoSummary::~GPrErrorWarningFixInfoSummary() = default;
