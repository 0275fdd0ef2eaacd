#pragma once
// The exception of a failing operating-system call: message 40073 with the
// system's error code (errno here, or another code a caller passes), shown
// with the system's own text for the code.
#include <cstdint>

#include "GException.h"

class PWin32SystemException : public GException {
public:
    explicit PWin32SystemException(int32_t errorCode);
    PWin32SystemException(const PWin32SystemException& other);
    PWin32SystemException& operator=(const PWin32SystemException& other);

    // The system's text for the code, in English when the engine's language
    // is "enUS"; when the system has none, a sentence naming the code.
    void GetMessage(GLocalizedMessage& out) const override;

    int32_t GetErrorCode() const { return fErrorCode; }

    // For the result of a call that failed when false: raises with the
    // thread's last error, unless that is 0.
    static void ThrowIfFalse(bool result);
    // For a file descriptor that a call returned (-1 when it failed): raises
    // with the thread's last error, unless that is 0.
    static void ThrowIfInvalidHandle(int handle);

private:
    int32_t fErrorCode;
};
