#pragma once
// Writing a file whole or not at all: the bytes go to a new file beside it
// (mode 0600), which is renamed into its place only when all of it was
// written, so a failure never leaves a half-written file.
#include <string>

#include "FileSpec.h"

namespace KvelSys {
namespace Core {

// The file specification of a path in the file system's form (UTF-8).
FileSpec SpecOfFilePath(const std::string& path);

// With replace an existing file is replaced; without, an existing file is
// left as it is and the call fails. True when the new file is in place.
// A hidden temporary file (its name starting with a dot) stays out of the
// folder listings of readers that skip hidden items while it is written.
bool WriteFileWhole(const std::string& path, const std::string& bytes, bool replace, bool hiddenTemporary = false);

}  // namespace Core
}  // namespace KvelSys
