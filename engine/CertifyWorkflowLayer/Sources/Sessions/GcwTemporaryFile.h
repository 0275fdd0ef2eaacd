#pragma once
// Unique files of the workflow in the engine's temporary folder, and a
// stream over such a file that deletes it when the stream goes.
#include <memory>

#include "GInStream.h"
#include "GPathName.h"

namespace GcwTemporaryFile {

// The template ("ActSes_XXXXX.pdf") in the temporary folder with its run of
// "X" made unique (the file is created); the empty path when that fails.
GPathName MakePath(const char* templ);
// A stream reading the file, which deletes the file when it is destroyed.
std::unique_ptr<GInStream> OpenOwnedStream(const GPathName& path);

}  // namespace GcwTemporaryFile
