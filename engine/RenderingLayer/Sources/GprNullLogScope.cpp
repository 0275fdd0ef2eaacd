/*
 * Fills the process-wide logger slot only when it is empty and remembers having done so for the
 * destructor.
 */
#include "GprNullLogScope.h"

#include <memory>

#include "ErrorLog.h"

GprNullLogScope::GprNullLogScope() : fInstalled(false) {
    if (ErrorLog::installedLogger()) return;
    ErrorLog::installLogger(std::make_unique<ErrorLog::NullErrorLogger>());
    fInstalled = true;
}

GprNullLogScope::~GprNullLogScope() {
    if (fInstalled) ErrorLog::releaseLogger();
}
