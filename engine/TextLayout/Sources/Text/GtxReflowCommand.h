#pragma once
// The moves a reflow made, per glyph and in the order they were made, kept
// until the page content is changed to match.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "GAllocator.h"

class GtxEditTextGlyphBase;

class GtxEditTextReflowCommand : public GFastAllocatable {
public:
    virtual ~GtxEditTextReflowCommand();
    virtual int32_t Type() const = 0;
};

class GtxTranslateCommand : public GtxEditTextReflowCommand {
public:
    static constexpr int32_t kType = 0;
    GtxTranslateCommand(double dx_, double dy_) : dx(dx_), dy(dy_) {}
    int32_t Type() const override { return kType; }

    double dx;
    double dy;
};

using GtxReflowCommandList = std::vector<std::unique_ptr<GtxEditTextReflowCommand>>;

class GtxReflowCommandMap {
public:
    // The list is made on first use.
    void Append(const GtxEditTextGlyphBase* glyph, std::unique_ptr<GtxEditTextReflowCommand> command);
    // None when the glyph has no command.
    const GtxReflowCommandList* Find(const GtxEditTextGlyphBase* glyph) const;
    // Drops the glyph's entry with its commands (nothing when it has none).
    void Remove(const GtxEditTextGlyphBase* glyph) { fLists.erase(glyph); }
    // Glyphs with at least one command.
    int32_t Count() const { return static_cast<int32_t>(fLists.size()); }
    int32_t CommandCount() const;

private:
    std::unordered_map<const GtxEditTextGlyphBase*, std::unique_ptr<GtxReflowCommandList>> fLists;
};

// The map is shared between whoever asked for the reflow and what replays it.
using GtxReflowCommandMapHolder = std::shared_ptr<GtxReflowCommandMap>;
