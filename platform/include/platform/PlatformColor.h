#pragma once
// The colour system's services the engine asks for.
#include <string>

namespace ovplatform {

// The folder where the system keeps its installed colour profiles. Answers 0
// and the path, or the errno code of the failure. The folder need not exist.
int ColorProfileFolder(std::string& path);

}  // namespace ovplatform
