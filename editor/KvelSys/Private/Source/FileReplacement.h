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
bool WriteFileWhole(const std::string& path, const std::string& bytes, bool replace);

}  // namespace Core
}  // namespace KvelSys
