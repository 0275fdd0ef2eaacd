#pragma once
// The main job run in this process, as ovpreflight runs it: the engine
// started once, then every file preflighted with the default profile and
// its report and listing written.
#include <string>
#include <vector>

namespace ovbench {

// Every file through the job into `out`; the number the engine refused.
// With `msPerFile`, the wall time of each file's run (the engine's start
// left out) is appended there.
// With `annotated`, each file's annotated report too.
int PreflightFiles(const std::vector<std::string>& files, const std::string& out,
                   std::vector<double>* msPerFile = nullptr, bool annotated = false);

}  // namespace ovbench
