// The colours of an action's settings kept in the repository of its action
// list's file: saved, written to disk, opened again and read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GAArray.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GOCMYKValue.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOContentObject.h"
#include "GOPath.h"
#include "GOTintValue.h"
#include "GPtrTable.h"
#include "GOContainerFile.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GName.h"
#include "GOObjectFactory.h"
#include "GOValueDict.h"
#include "GOVisitorBase.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "OvTestSupport.h"

namespace {

// Brings the file and object layers up and down around each test. The tests drive the static save
// and load methods of GOVisitorBase, which take the dictionary key by reference and move it on by
// one per slot. A save and its matching load therefore have to visit the slots in the same order
// from the same first key.
class GOVColorStoreTest : public ::testing::Test {
protected:
    // An assertion that fails here makes gtest skip the test body, but TearDown still runs.
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override {
        // After the object layer has ended, a default-constructed hook set replaces whatever was
        // set, so the next test's SetUp does not start from this test's hooks.
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    // The name is decoded as UTF-8, and the file lies in this test's scratch directory. The same
    // name given to fScratch.File yields the plain string that qpdf is run on.
    GPathName Path(const std::string& name) const {
        return GPathName(GString(fScratch.File(name).c_str(), GUTF8Encoding::Instance()));
    }
    // A CalRGB space of `doc` with its own white point.
    static GOColorSpaceResource* CalRGB(const GADoc& doc) {
        // The array is made indirect while its name, dictionary and numbers are direct, so the
        // space is one object of the document that carries its parameters inside it.
        const GAArray array(doc, kGAIndirect);
        array.Append(GAName(doc, GBuffer("CalRGB"), kGADirect));
        const GADict params(doc, kGADirect);
        const GAArray white(doc, kGADirect);
        for (double v : {0.9505, 1.0, 1.089}) white.Append(GANumber(doc, v, kGADirect));
        params.Put(GName("WhitePoint"), white);
        array.Append(params);
        // Both callers put the result straight into a GSharedObject.
        return GOObjectFactory::GetInstance()->CreateColorSpace(array, false);
    }

    ovtest::ScratchDir fScratch;
};

// Three slots are written from key 0x7ffffff0: a CMYK colour, a colour without a space, and a bare
// colour space. The file is then opened anew and the slots are read in that order.
TEST_F(GOVColorStoreTest, ColoursAndSpacesComeBackFromTheSavedFile) {
    const GPathName path = Path("colours.kxl");
    {
        // The inner block closes this writing file before the same path is opened for reading.
        // True makes a new file here; the later open passes false.
        GmActionListFile file(path, true);
        GmActionList& list = *file.GetActionList();
        const GADict action(file.GetDocument()->GetGADoc(), kGADirect);
        // The dictionary joins the list before anything is stored in it. What goes in through
        // `stored` afterwards is what GetAction(0) finds once the file is read again.
        list.GetData().Append(action);
        GOValueDict stored(action);
        GOContainerFile* container = file.GetContainer();
        const GOColorSpec cmyk(GOObjectFactory::GetInstance()->GetDeviceCMYKSpace(),
                               new GOCMYKValue(0.1, 0.2, 0.3, 0.4));
        // Passed by reference and moved on by each call: 0x7ffffff0 becomes 0x7ffffff1 after the
        // first colour, is set back for the repeated save, then goes to 0x7ffffff2 for the empty
        // colour and 0x7ffffff3 for the space.
        int32_t key = 0x7ffffff0;
        GOVisitorBase::SaveColor(stored, container, key, GBuffer("3200"), cmyk);
        EXPECT_EQ(key, 0x7ffffff1);
        GBuffer first;
        ASSERT_TRUE(stored.GetBytes(0x7ffffff0, first));
        // Six bytes are compared: the prefix 3200 that was passed in and two underscores. The rest
        // of the name is left open.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(first.Data()), 6), "3200__");
        // Saving again reuses the name and replaces the object.
        key = 0x7ffffff0;
        GOVisitorBase::SaveColor(stored, container, key, GBuffer("3200"), cmyk);
        GBuffer again;
        stored.GetBytes(0x7ffffff0, again);
        EXPECT_TRUE(again == first);
        GTable<GBuffer> ids;
        container->ListIds(ids);
        // One id after two saves shows that the second one did not leave another object beside the
        // first.
        EXPECT_EQ(ids.Count(), 1);
        // A colour without a space removes its key, and uses it all the same.
        GOVisitorBase::SaveColor(stored, container, key, GBuffer("3200"), GOColorSpec());
        EXPECT_FALSE(stored.Has(0x7ffffff1));
        EXPECT_EQ(key, 0x7ffffff2);
        GSharedObject<GOColorSpaceResource> space(CalRGB(file.GetDocument()->GetGADoc()));
        GOVisitorBase::SaveColorSpace(stored, container, key, GBuffer("3200"), space.Get());
        ASSERT_TRUE(file.WriteToFile());
    }
    // A machine without qpdf loses just this structure check; the reading half below still runs.
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", fScratch.File("colours.kxl")}), 0);
    }
    GmActionListFile file(path, false);
    ASSERT_TRUE(file.IsValid());
    GOValueDict stored;
    file.GetActionList()->GetAction(0, stored);
    ASSERT_TRUE(stored.IsBound());
    // Loading starts at the key where saving started. Nothing else tells the calls below which
    // slot they are reading.
    int32_t key = 0x7ffffff0;
    GOColorSpec color;
    bool present = false;
    GOVisitorBase::LoadColor(stored, file.GetContainer(), key, color, present);
    EXPECT_TRUE(present);
    ASSERT_TRUE(color.HasColorSpace());
    // Types are compared, not pointers, so the loaded space need not be the factory's own object.
    EXPECT_EQ(color.GetColorSpace()->GetColorSpaceType(),
              GOObjectFactory::GetInstance()->GetDeviceCMYKSpace()->GetColorSpaceType());
    ASSERT_NE(color.GetValue(), nullptr);
    GTable<double> components;
    color.GetValue()->AppendComponents(components);
    ASSERT_EQ(components.Count(), 4);
    // Index 3 is the black component saved as 0.4. The tolerance leaves room for the number having
    // been written to the file and parsed again.
    EXPECT_NEAR(components[3], 0.4, 1e-6);
    // Filled with a gray space beforehand, so that the empty slot at 0x7ffffff1 can be seen to
    // leave the colour alone while `present` turns from true to false.
    GOColorSpec kept(GOObjectFactory::GetInstance()->GetDeviceGraySpace());
    GOVisitorBase::LoadColor(stored, file.GetContainer(), key, kept, present);
    EXPECT_FALSE(present);
    EXPECT_TRUE(kept.HasColorSpace());
    GSharedObject<GOColorSpaceResource> space;
    GOVisitorBase::LoadColorSpace(stored, file.GetContainer(), key, space);
    ASSERT_NE(space.Get(), nullptr);
    // A second CalRGB space, built separately in the reopened document, so IsEqual has to match
    // two objects by what they hold.
    GSharedObject<GOColorSpaceResource> expected(CalRGB(file.GetDocument()->GetGADoc()));
    EXPECT_TRUE(space->IsEqual(expected.Get()));
    EXPECT_EQ(key, 0x7ffffff3);
    // An absent key gives no space.
    GOVisitorBase::LoadColorSpace(stored, file.GetContainer(), key, space);
    // The pointer still held the CalRGB space before this call, so an absent key clears it.
    // LoadColor differs: it keeps the colour it was given.
    EXPECT_EQ(space.Get(), nullptr);
    // Without a container nothing happens and the key stays.
    int32_t unchanged = 5;
    GOVisitorBase::LoadColor(stored, nullptr, unchanged, color, present);
    EXPECT_EQ(unchanged, 5);
}

// A fill and a stroke slot: a slot without its colour uses its key all the
// same, the stroke slot keeps a stroked square, and a slot whose name leads
// to no object is present with the colour left as it was.
TEST_F(GOVColorStoreTest, FillAndStrokeSlotsTakeOneKeyEach) {
    GmActionListFile file(Path("slots.kxl"), true);
    GmActionList& list = *file.GetActionList();
    const GADict action(file.GetDocument()->GetGADoc(), kGADirect);
    list.GetData().Append(action);
    GOValueDict stored(action);
    GOContainerFile* container = file.GetContainer();
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    const GOColorSpec cmyk(factory->GetDeviceCMYKSpace(), new GOCMYKValue(0, 1, 0, 0));
    const GOColorSpec gray(factory->GetDeviceGraySpace(), new GOTintValue(0.25));

    int32_t key = 10;
    // The fill flag is false, so the CMYK colour passed with it is not stored. Key 10 stays
    // absent, yet the stroke goes to key 11 and the counter ends at 12.
    GOVisitorBase::SaveFillStrokeColors(stored, container, key, GBuffer("4000"), cmyk, false, gray, true);
    EXPECT_EQ(key, 12);
    EXPECT_FALSE(stored.Has(10));
    ASSERT_TRUE(stored.Has(11));
    GBuffer strokeName;
    stored.GetBytes(11, strokeName);
    GPtrTable<GOContentObject> objects(true);
    container->FetchObjectsToScratch(strokeName, objects);
    ASSERT_EQ(objects.Count(), 1);
    const GOPath* square = dynamic_cast<const GOPath*>(objects[0]);
    ASSERT_NE(square, nullptr);
    // The paint flags of the stored square tell the two kinds of slot apart. This one is stroked
    // and not filled, which is why LoadColor further down takes no fill colour from it.
    EXPECT_TRUE(square->IsStroked());
    EXPECT_FALSE(square->IsFilled());

    key = 10;
    // Both flags and the fill colour start out different from what is expected after loading, so
    // an output that was not written, or one written by mistake, shows up.
    GOColorSpec fill(factory->GetDeviceRGBSpace());
    GOColorSpec stroke;
    bool hasFill = true;
    bool hasStroke = false;
    GOVisitorBase::LoadFillStrokeColors(stored, container, key, fill, hasFill, stroke, hasStroke);
    EXPECT_EQ(key, 12);
    EXPECT_FALSE(hasFill);
    EXPECT_EQ(fill.GetColorSpace(), factory->GetDeviceRGBSpace());
    EXPECT_TRUE(hasStroke);
    EXPECT_TRUE(stroke == gray);

    // A stroked square does not load as a fill colour.
    key = 11;
    GOColorSpec asFill(factory->GetDeviceRGBSpace());
    bool present = false;
    GOVisitorBase::LoadColor(stored, container, key, asFill, present);
    EXPECT_TRUE(present);
    EXPECT_EQ(asFill.GetColorSpace(), factory->GetDeviceRGBSpace());

    // The object went away (an edited file): present, colour unchanged.
    container->RemoveObjects(strokeName);
    key = 10;
    GOColorSpec unchanged(factory->GetDeviceRGBSpace());
    // Key 11 still holds the name although its object is gone. The flag therefore reports the
    // stored name, not that a colour was found.
    GOVisitorBase::LoadFillStrokeColors(stored, container, key, fill, hasFill, unchanged, hasStroke);
    EXPECT_TRUE(hasStroke);
    EXPECT_EQ(unchanged.GetColorSpace(), factory->GetDeviceRGBSpace());

    // Without a container nothing moves.
    key = 10;
    GOVisitorBase::SaveFillStrokeColors(stored, nullptr, key, GBuffer("4000"), cmyk, true, gray, true);
    GOVisitorBase::LoadFillStrokeColors(stored, nullptr, key, fill, hasFill, stroke, hasStroke);
    // One call that moved the key would leave 12 here, and two would leave 14.
    EXPECT_EQ(key, 10);
}

}  // namespace
