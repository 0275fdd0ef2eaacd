#include "PageNotes.h"

namespace KvelDoc {

Annotation MakeNote(const KvelObj::Rectangle& area, const GDate& date, const KvelSys::Core::uni16string& contents,
                    const KvelSys::Core::uni16string& title) {
    Annotation note;
    note.fRectangle = area;
    note.fModified = date;
    note.fContents = contents;
    note.fAuthor = title;
    note.fPopupRectangle = area;
    return note;
}

Annotation CopyNote(const Annotation& note) {
    Annotation copy(note);
    copy.fPdfAnnotation = std::make_shared<PdfAnnotation>();
    return copy;
}

std::shared_ptr<PdfAnnotation> GetNoteBinding(const Annotation& note) { return note.fPdfAnnotation; }

void SetPopupArea(Annotation& note, const KvelObj::Rectangle& area) {
    const KvelObj::Rectangle& old = note.fPopupRectangle;
    if (old.x == area.x && old.y == area.y && old.width == area.width && old.height == area.height) return;
    note.fPopupRectangle = area;
    note.fPdfPopup->SetChanges(kNotePopupAreaChanged);
}

void SetPopupOpen(Annotation& note, bool open) {
    if (note.fOpen == open) return;
    note.fOpen = open;
    note.fPdfPopup->SetChanges(kNotePopupOpenChanged);
}

bool IsPopupOpen(const Annotation& note) { return note.fOpen; }

void SetPopupMinimized(Annotation& note, bool minimized) { note.fMinimized = minimized; }

void SetPopupColor(Annotation& note, float red, float green, float blue) {
    note.fColor[0] = red;
    note.fColor[1] = green;
    note.fColor[2] = blue;
}

}  // namespace KvelDoc
