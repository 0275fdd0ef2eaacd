#pragma once
// A hook for assertion failures, installed by the application at start-up.
#include <cstdint>

class GCallbackAssert {
public:
    virtual ~GCallbackAssert();
    // The failed condition, the source file and the line.
    virtual void Callback(const char* condition, const char* file, int32_t line) = 0;

    // Takes ownership of `callback` and deletes the one installed before.
    static void Install(GCallbackAssert* callback);
    static bool IsInstalled();
    // The installed callback, or null.
    static GCallbackAssert* Installed();
};
