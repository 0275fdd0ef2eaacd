/*
 * Gives the otherwise inline record its one out-of-line member, the destructor.
 */
#include "GPrErrorWarningFixInfo.h"

GPrErrorWarningFixInfo::~GPrErrorWarningFixInfo() = default;
