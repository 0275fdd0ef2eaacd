// The sanitizers' settings for every program of a sanitized build: the test
// programs and the programs they start (the main job, the resource maker,
// the fuzz replayer), so that a program a test starts fails the way the test
// program would. The environment's ASAN_OPTIONS, UBSAN_OPTIONS and
// TSAN_OPTIONS still override them.
//
// Tests provoke heap exhaustion on purpose: the runtime must hand the failure
// back to the engine, which raises its memory exception, instead of aborting.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
extern "C" const char* __tsan_default_options() { return "allocator_may_return_null=1"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
