/*
 * Stores commands in one separately allocated list per glyph, keyed by the glyph's address. A list
 * found through the map stays in place while other glyphs are added, until its own entry is
 * removed.
 */
#include "GtxReflowCommand.h"

GtxEditTextReflowCommand::~GtxEditTextReflowCommand() = default;

void GtxReflowCommandMap::Append(const GtxEditTextGlyphBase* glyph,
                                 std::unique_ptr<GtxEditTextReflowCommand> command) {
    std::unique_ptr<GtxReflowCommandList>& list = fLists[glyph];
    if (!list) list.reset(new GtxReflowCommandList);
    list->push_back(std::move(command));
}

const GtxReflowCommandList* GtxReflowCommandMap::Find(const GtxEditTextGlyphBase* glyph) const {
    auto it = fLists.find(glyph);
    return it == fLists.end() ? nullptr : it->second.get();
}

int32_t GtxReflowCommandMap::CommandCount() const {
    size_t n = 0;
    // No null check is needed, because Append fills each entry it makes.
    for (const auto& entry : fLists) n += entry.second->size();
    return static_cast<int32_t>(n);
}
