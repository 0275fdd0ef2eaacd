// Cursors: the standard kinds made once, custom cursors from pictures
// numbered from 18, one cursor per picture, and the current cursor.
#include <gtest/gtest.h>

#include <vector>

#include "KvelUICursor.h"
#include "KvelUIResourceManager.h"

namespace cursor_test {

using KvelUI::KvelUICursorManager;

// Makes a new opaque white 32 by 32 image on each call, at 4 bytes a pixel. Images from two calls
// look alike but are separate objects, so the test can tell cursors apart by image pointer.
KvelUI::KvelUIDrawingImage* Picture() {
    auto* image = new KvelUI::KvelUIDrawingImage;
    const std::vector<uint8_t> pixels(32 * 32 * 4, 255);
    image->SetPixels(pixels.data(), pixels.size(), KvelUI::KvelUIDrawingImage::kARGB, 32, 32);
    return image;
}

TEST(KvelUICursorTest, StandardAndCustomCursors) {
    auto& pictures = KvelUI::KvelUIResourceManager::Instance();
    pictures.AddImage(Picture(), "Crsr_Pen", "Tests");
    pictures.AddImage(Picture(), "Crsr_Eraser", "Tests");
    KvelUICursorManager manager;
    // Nothing is registered yet, so even an id in the standard range is refused.
    EXPECT_FALSE(manager.SetCursor(5));
    manager.SetUpCursors(nullptr);
    for (int32_t id = 1; id <= 17; ++id) {
        ASSERT_TRUE(manager.Get(id)) << id;
        EXPECT_EQ(id, manager.Get(id)->GetKind());
    }
    EXPECT_EQ(nullptr, manager.Get(18));
    // The row with null names ends the table. The four rows before it yield two cursors, because a
    // skipped or repeated row uses up no number: the pen gets 18 and the eraser 19.
    const KvelUI::KvelUICursorTableEntry table[] = {
        {"Crsr_Pen", "Tests", 3, 29},
        {"Crsr_Missing", "Tests", 0, 0},  // no picture: skipped
        {"Crsr_Pen", "Tests", 5, 5},      // the same picture: one cursor
        {"Crsr_Eraser", "Tests", 16, 16},
        {nullptr, nullptr, 0, 0},
    };
    manager.SetUpCursors(table);
    manager.SetUpCursors(nullptr);  // the standard ones are not made again
    ASSERT_TRUE(manager.Get(18));
    EXPECT_EQ(pictures.GetImage("Crsr_Pen", "Tests"), manager.Get(18)->GetImage());
    // The first pen row's hot spot, 3 across and 29 down, stays; the later row's 5, 5 does not
    // replace it.
    EXPECT_EQ(29, manager.Get(18)->GetHotSpotY());
    EXPECT_EQ(3, manager.Get(18)->GetHotSpotX());
    ASSERT_TRUE(manager.Get(19));
    EXPECT_EQ(nullptr, manager.Get(20));
    EXPECT_EQ(18, manager.FindCursorId("Crsr_Pen", "Tests"));
    EXPECT_EQ(19, manager.FindCursorId("Crsr_Eraser", "Tests"));
    // Id 1 is the fallback both for a name without a picture and, below, for a picture that no
    // table row listed.
    EXPECT_EQ(1, manager.FindCursorId("Crsr_Missing", "Tests"));
    pictures.AddImage(Picture(), "Crsr_Unlisted", "Tests");
    EXPECT_EQ(1, manager.FindCursorId("Crsr_Unlisted", "Tests"));

    EXPECT_FALSE(manager.SetCursor(0));
    EXPECT_FALSE(manager.SetCursor(99));
    // Refused ids leave the current cursor as it was, here still the initial 0.
    EXPECT_EQ(0, manager.GetCurrentCursor());
    EXPECT_TRUE(manager.SetCursor(18));
    EXPECT_EQ(18, manager.GetCurrentCursor());
    // A taken id keeps its first cursor.
    KvelUI::KvelUICursorImp* first = manager.Get(5);
    manager.Register(new KvelUI::KvelUICursorImp, 5);
    EXPECT_EQ(first, manager.Get(5));
}

}  // namespace cursor_test
