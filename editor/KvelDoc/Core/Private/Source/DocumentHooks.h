#pragma once
// The hooks other modules hang into opening a document: each pre-open hook
// sees the working file and the open options before the engine reads it,
// and answers whether it changed the file (the document then opens
// modified).
#include <cstdint>
#include <functional>

#include "FileSpec.h"
#include "Uni16String.h"

namespace KvelDoc {

// Open flags and the password tried first.
struct OpenOptions {
    uint32_t flags = 0x4;
    KvelSys::Core::uni16string password;
};

using PreOpenHook = std::function<bool(const KvelSys::FileSpec& file, const OpenOptions& options)>;

void RegisterPreOpenHook(const PreOpenHook& hook);
void ClearPreOpenHooks();
// Every hook is called; true when any answered true. An empty hook raises
// std::bad_function_call.
bool RunPreOpenHooks(const KvelSys::FileSpec& file, const OpenOptions& options);

}  // namespace KvelDoc
