#pragma once
// A store of what the independent programs the tests compare against gave
// for inputs they were given before: many tests run the same renderer,
// checker or lister on the same unchanged files (the corpus originals, a
// fixture written the same way every run), and under the sanitizers and on
// a small machine those runs took as long as the code under test.
//
// A call is looked up by the program (its file and the installed packages),
// the environment, its arguments with their folders written as placeholders,
// the bytes of every file it is named and of its standard input. A text it
// is given that names files by their paths (a list of the pages to compare)
// is looked up with the folders written as placeholders too, and every file
// it names, and every file those name, by its bytes. What the call wrote (its
// standard output, the files it made or changed in those folders, and the
// folders it made there with all they hold) is kept and given back on the
// next identical call, with the new call's folders wherever it named its
// own, so a test sees the same files whether the program ran or not.
//
// Only programs that answer from their inputs alone are stored, and only
// calls naming files by absolute paths outside the system's folders; any
// other call simply runs, as does every call that would run a program of
// the build or the sources (the code under test runs every time).
// OV_TOOL_CACHE names the store's folder ("off" runs every call; the default
// is ov-tool-outputs in the user's cache folder); OV_TOOL_CACHE_MAX bounds
// its size in bytes; OV_TOOL_CACHE_LOG names a file that gets a line for
// every call saying what was done with it and, for a call that ran, the
// processor time it took.
#include <functional>
#include <string>
#include <vector>

namespace ovtest {

struct ToolStreams;

namespace toolcache {

// Serves the call from the store, or runs it through `run` and keeps what
// it wrote; a call that cannot be stored is run through `run` too. False
// when there is no store (and no log): the caller runs it.
bool RunCached(const std::vector<std::string>& args, const ToolStreams& streams, int& status,
               const std::function<int()>& run);

// Fixes the store's folder for the whole test program, as the environment
// names it when the program starts: tests that give themselves a home or a
// cache folder of their own would otherwise each get a new, empty store.
void PinStore();

}  // namespace toolcache
}  // namespace ovtest
