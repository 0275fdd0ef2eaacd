#pragma once
// Runs one page fix over every page of a document the benchmark writes,
// then saves the changed file, and reports the time per page. The write and
// the fix come from the caller; the run, the save and the counters are the
// same for every page fix.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

class GOVDefaultChange;

namespace ovbench {

// `write` writes `pages` pages to the path and answers whether it could;
// `makeFix` makes a new fix for each timed run (the chain owns it).
void RunPageFix(benchmark::State& state, const char* scratchName,
                const std::function<bool(const std::string& path, int pages)>& write,
                const std::function<GOVDefaultChange*()>& makeFix);

}  // namespace ovbench
