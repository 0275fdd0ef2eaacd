#pragma once
// GoogleTest for Winelib test programs. wineg++ defines the Windows target
// macros, which would make GoogleTest take its Windows code; the library is
// the Linux one, so its headers are read as on Linux. Wine's Win32 headers
// come after.
#pragma push_macro("_WIN32")
#pragma push_macro("WIN32")
#pragma push_macro("_WIN64")
#pragma push_macro("WIN64")
#undef _WIN32
#undef WIN32
#undef _WIN64
#undef WIN64
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#pragma pop_macro("_WIN32")
#pragma pop_macro("WIN32")
#pragma pop_macro("_WIN64")
#pragma pop_macro("WIN64")

#include <windows.h>

#include <string>
#include <vector>

namespace ovguitest {

// Saves a picture of the whole Wine desktop as RESULTS/<program>-<label>.png
// (RESULTS is the runner's folder); false when there is no runner or the
// picture could not be taken.
bool SaveScreenshot(const std::string& label);

// Runs a Linux program with its arguments (no shell) and answers its exit
// status, or -1 when it could not be started.
int RunProgram(const std::vector<std::string>& arguments);

}  // namespace ovguitest
