/*
 * Keeps the dependent save flags consistent and runs the process-wide hook lists. Registration
 * appends to one of three lists; the run functions pass their arguments by reference to its
 * entries in turn, so a later option preparer sees what an earlier one changed.
 */
#include "WriteOptions.h"

#include <vector>

namespace KvelDoc {

void WriteOptions::SetSaveAs(bool value) {
    fSaveAs = value;
    // A copy implies save as, so save as cannot go off alone. Clearing the copy flag, by contrast,
    // leaves save as on.
    if (!value) fSaveACopy = false;
}

void WriteOptions::SetSaveACopy(bool value) {
    fSaveACopy = value;
    if (value) fSaveAs = true;
}

void WriteOptions::SetCertified(bool value) {
    fCertified = value;
    // Order matters: SetIncremental(true) then SetCertified(false) ends with both off, while the
    // reverse order ends with both on.
    if (!value) {
        fIncremental = false;
        fPreflight = false;
    }
}

void WriteOptions::SetIncremental(bool value) {
    fIncremental = value;
    if (value) fCertified = true;
}

void WriteOptions::SetVudurudiz(bool value) {
    fPreflight = value;
    if (value) fCertified = true;
}

namespace {

std::vector<OptionPreparer>& OptionPreparers() {
    // Built on first call, so registration from another file's static initialiser finds a
    // constructed list.
    static std::vector<OptionPreparer> list;
    return list;
}

std::vector<SaveHook>& SaveHooks() {
    static std::vector<SaveHook> list;
    return list;
}

std::vector<ContentWritingHook>& ContentWritingHooks() {
    static std::vector<ContentWritingHook> list;
    return list;
}

template <typename F>
size_t AppendWriteHook(std::vector<F>& list, const F& entry) {
    list.push_back(entry);
    // Stays valid as the entry's index because entries are only ever appended.
    return list.size() - 1;
}

// A hook may register another while the list runs: by index, so the list
// may grow (and move) under the loop; a new entry runs in the same pass.
template <typename F, typename... Args>
void RunWriteHooks(std::vector<F>& list, Args&... arguments) {
    for (size_t index = 0; index < list.size(); ++index) {
        // Called through a copy, since a registration during the call may reallocate the list and
        // destroy the element being run. An exception from an entry ends the pass, skipping those
        // after it.
        const F entry = list[index];
        entry(arguments...);
    }
}

}  // namespace

size_t AddOptionPreparer(const OptionPreparer& preparer) { return AppendWriteHook(OptionPreparers(), preparer); }
size_t AddSaveHook(const SaveHook& hook) { return AppendWriteHook(SaveHooks(), hook); }
size_t AddContentWritingHook(const ContentWritingHook& hook) {
    return AppendWriteHook(ContentWritingHooks(), hook);
}
size_t OptionPreparerCount() { return OptionPreparers().size(); }
size_t SaveHookCount() { return SaveHooks().size(); }
size_t ContentWritingHookCount() { return ContentWritingHooks().size(); }

void PrepareWriteOptions(Document& document, WriteOptions& options) {
    RunWriteHooks(OptionPreparers(), document, options);
}

void RunSaveHooks(Document& document, const WriteOptions& options) { RunWriteHooks(SaveHooks(), document, options); }

void RunContentWritingHooks(Content& content) { RunWriteHooks(ContentWritingHooks(), content); }

}  // namespace KvelDoc
