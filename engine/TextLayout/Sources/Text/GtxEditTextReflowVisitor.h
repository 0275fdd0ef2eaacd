#pragma once
// Carries the moves a layout recorded into the page: every text object whose
// glyph was moved is translated by each of its glyph's commands, in the
// order they were recorded. The commands of an object are consumed, so a
// second run over the same page moves nothing.
#include <cstdint>

#include "GOVChange.h"
#include "GtxReflowCommand.h"

class GOObject;
class GtxEditText;

class GtxEditTextReflowVisitor : public GOVDefaultChange {
public:
    // The text is not owned; the map is shared with the caller and copies.
    GtxEditTextReflowVisitor(GtxEditText& text, const GtxReflowCommandMapHolder& commands);
    GtxEditTextReflowVisitor(const GtxEditTextReflowVisitor& other);
    ~GtxEditTextReflowVisitor() override;

    GOVisitorBase* Clone() const override { return new GtxEditTextReflowVisitor(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    int32_t ChangeTextBase(GOTextBase* part) override;

    // Translates the object by the commands of its glyph and forgets them:
    // 3 when a translation was applied, else 0.
    int32_t ApplyCommands(GOObject* object);

    const GtxReflowCommandMapHolder& Commands() const { return fCommands; }

private:
    GtxEditText& fText;
    GtxReflowCommandMapHolder fCommands;
};
