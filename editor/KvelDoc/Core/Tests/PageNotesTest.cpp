// Page notes: what the pop-up operations record for saving, copies and
// their bindings, and the date of a note read without one.
#include <gtest/gtest.h>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "GAFileLayer.h"
#include "GOInitialize.h"
#include "OvTestSupport.h"
#include "PageNotes.h"

using KvelDoc::Annotation;
using KvelObj::Rectangle;

namespace page_notes_test {

// Makes notes and reads the change word of their bindings after each operation. A note has two
// bindings, one for the annotation and one for its pop-up, and the pop-up operations mark only the
// second. In that word 0x1 stands for the area and 0x2 for the open state; bits add up until
// ClearDirtyState. The notes made in memory need no engine, while the last test starts it to read
// notes from a file.
Annotation SampleNote() {
    return KvelDoc::MakeNote(Rectangle(1000, 2000, 30000, 40000), GDate(2, 1, 2020, 3, 4, 5, true),
                             KvelSys::Core::uni16string(u"text"), KvelSys::Core::uni16string(u"Ann"));
}

}  // namespace page_notes_test

using namespace page_notes_test;

// A new note already holds its area, colour and author, yet both change words start at zero, so
// whatever a later test finds there was put there by the operation it tested.
TEST(PageNotesTest, NewNoteStartsClosedWithItsAreaAndDefaultColour) {
    const Annotation note = SampleNote();
    EXPECT_EQ(note.fPopupRectangle, Rectangle(1000, 2000, 30000, 40000));
    EXPECT_FALSE(note.fOpen);
    EXPECT_FALSE(note.fMinimized);
    EXPECT_EQ(note.fColor[0], 1.0f);
    EXPECT_EQ(note.fColor[1], 1.0f);
    EXPECT_EQ(note.fColor[2], 0.0f);
    EXPECT_EQ(note.fAuthor, KvelSys::Core::uni16string(u"Ann"));
    EXPECT_EQ(note.fPdfAnnotation->GetChanges(), 0u);
    EXPECT_EQ(note.fPdfPopup->GetChanges(), 0u);
    EXPECT_NE(note.fPdfAnnotation, note.fPdfPopup);
}

// The first row sets the area the note already has and must leave the word at 0. The others differ
// in a single value, by as little as one unit, and set 0x1.
TEST(PageNotesTest, AreaChangesRecordedOnlyWhenAValueDiffers) {
    struct Case {
        Rectangle area;
        uint32_t changes;
    };
    const std::vector<Case> cases = {
        {Rectangle(1000, 2000, 30000, 40000), 0u},  {Rectangle(1001, 2000, 30000, 40000), 0x1u},
        {Rectangle(1000, 1999, 30000, 40000), 0x1u}, {Rectangle(1000, 2000, 30001, 40000), 0x1u},
        {Rectangle(1000, 2000, 30000, 0), 0x1u},
    };
    for (const Case& c : cases) {
        // Bits accumulate in the binding, so each row needs a fresh note or it would see the
        // changes of the rows before.
        Annotation note = SampleNote();
        KvelDoc::SetPopupArea(note, c.area);
        EXPECT_EQ(note.fPdfPopup->GetChanges(), c.changes);
        EXPECT_EQ(note.fPopupRectangle, c.area);
        EXPECT_EQ(note.fPdfAnnotation->GetChanges(), 0u);
    }
}

TEST(PageNotesTest, OpenStateRecordedOnceAndMinimizingNever) {
    Annotation note = SampleNote();
    // The note starts closed, so closing it is no change.
    KvelDoc::SetPopupOpen(note, false);
    EXPECT_EQ(note.fPdfPopup->GetChanges(), 0u);
    KvelDoc::SetPopupMinimized(note, true);
    EXPECT_TRUE(note.fMinimized);
    KvelDoc::SetPopupMinimized(note, false);
    EXPECT_FALSE(note.fMinimized);
    KvelDoc::SetPopupColor(note, 0.5f, 0.25f, 1.0f);
    EXPECT_EQ(note.fColor[1], 0.25f);
    // Minimizing, restoring and colouring alter the note's fields but leave no mark for saving.
    EXPECT_EQ(note.fPdfPopup->GetChanges(), 0u);
    KvelDoc::SetPopupOpen(note, true);
    EXPECT_TRUE(KvelDoc::IsPopupOpen(note));
    EXPECT_EQ(note.fPdfPopup->GetChanges(), 0x2u);
    // Already open: nothing more. Closing is a change of its own kind, and
    // once saved clears the word, it is recorded again.
    KvelDoc::SetPopupOpen(note, true);
    // This stands for a save. Without it the bit set by opening would still be there, and the
    // check after closing would prove nothing.
    note.fPdfPopup->ClearDirtyState();
    KvelDoc::SetPopupOpen(note, false);
    EXPECT_FALSE(KvelDoc::IsPopupOpen(note));
    EXPECT_EQ(note.fPdfPopup->GetChanges(), 0x2u);
    KvelDoc::SetPopupArea(note, Rectangle(0, 0, 1, 1));
    // The open bit 0x2 from before stays and the area adds 0x1, giving 0x3.
    EXPECT_EQ(note.fPdfPopup->GetChanges(), 0x3u);
}

TEST(PageNotesTest, CopyHasItsOwnNoteBindingAndSharesThePopUps) {
    // Pop-up changes made through either note land in one shared word, whereas changes to the
    // annotation binding stay with the note that owns it.
    Annotation note = SampleNote();
    const Annotation copy = KvelDoc::CopyNote(note);
    EXPECT_NE(KvelDoc::GetNoteBinding(copy), KvelDoc::GetNoteBinding(note));
    EXPECT_EQ(copy.fPdfPopup, note.fPdfPopup);
    EXPECT_EQ(copy.fPopupRectangle, note.fPopupRectangle);
    EXPECT_EQ(copy.fContents, note.fContents);
    // The shared pop-up binding sees what either of them changes.
    KvelDoc::SetPopupOpen(note, true);
    EXPECT_TRUE(copy.fPdfPopup->HasAllChanges(0x2));
    // If the copy held the original's annotation binding as well, this count would be higher.
    EXPECT_EQ(KvelDoc::GetNoteBinding(note).use_count(), 2);
}

TEST(PageNotesTest, NoteReadWithoutDateIsDatedNow) {
    RegisterFileLayer();
    ASSERT_TRUE(GOInitialize());
    {
        ovtest::ScratchDir scratch;
        const std::string path = scratch.File("notes.pdf");
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << ovtest::PdfOfBodies({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
                                        "<</Type/Page/Parent 2 0 R/MediaBox[0 0 500 500]/Annots["
                                        "<</Type/Annot/Subtype/Text/Rect[10 10 40 40]/Contents(a)>>"
                                        "<</Type/Annot/Subtype/Text/Rect[10 10 40 40]/M(D:20200102030405Z)>>]>>"});
        }
        // The clock is read before the file is opened and again after the notes are copied, so the
        // date given to the undated note must lie between the two, whichever step sets it. The
        // inner block destroys the document before GOTerminate.
        const GDate before(true);
        std::unique_ptr<KvelDoc::Document> document(
            new KvelDoc::Document(KvelSys::FileSpec(path), KvelDoc::OpenOptions()));
        KvelDoc::Page& page = **document->PagesBegin();
        const std::vector<Annotation> notes(page.NotesBegin(), page.NotesEnd());
        const GDate after(true);
        ASSERT_EQ(notes.size(), 2u);
        // Both comparisons allow equality because all three times may fall on the same clock
        // value.
        EXPECT_LE(before.Compare(notes[0].fModified), 0);
        EXPECT_GE(after.Compare(notes[0].fModified), 0);
        // The date in the file is kept: the arguments run day, month, year, then the time, so
        // "20200102030405Z" is 2, 1, 2020, 3, 4, 5.
        EXPECT_EQ(notes[1].fModified, GDate(2, 1, 2020, 3, 4, 5, true));
    }
    GOTerminate();
}
