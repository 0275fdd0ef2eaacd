#pragma once
// The operations of the annotation layer on a page note's pop-up window.
// What changes is recorded on the pop-up's binding, so that saving writes
// back exactly what the user moved, resized, opened or closed.
#include <cstdint>
#include <memory>

#include "Page.h"

namespace KvelDoc {

enum : uint32_t {
    kNotePopupAreaChanged = 0x1,
    kNotePopupOpenChanged = 0x2,
};

// A note of the editor: the pop-up starts with the note's area, the default
// colour, closed and not minimized; both bindings are new.
Annotation MakeNote(const KvelObj::Rectangle& area, const GDate& date, const KvelSys::Core::uni16string& contents,
                    const KvelSys::Core::uni16string& title);

// A copy with a new note binding of its own; the pop-up's binding is shared.
Annotation CopyNote(const Annotation& note);

// A new shared reference to the note's binding.
std::shared_ptr<PdfAnnotation> GetNoteBinding(const Annotation& note);

void SetPopupArea(Annotation& note, const KvelObj::Rectangle& area);
void SetPopupOpen(Annotation& note, bool open);
bool IsPopupOpen(const Annotation& note);
void SetPopupMinimized(Annotation& note, bool minimized);
void SetPopupColor(Annotation& note, float red, float green, float blue);

}  // namespace KvelDoc
