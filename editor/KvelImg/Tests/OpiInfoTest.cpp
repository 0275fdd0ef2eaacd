/*
 * Checks ReadOpiDictionary and WriteOpiDictionary, which turn the "1.3" entry of an OPI dictionary
 * into an information object and back. The fixture opens an engine document, and its helpers build
 * small dictionaries in it, so a test can vary one entry at a time. The tests read such a
 * dictionary, compare the values or change them, write them back and read the raw entries again.
 * The last test takes the same path through a real PDF file, with outside tools making the input
 * and judging the output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>

#include "EngineTypes.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectImp.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOInitialize.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "Geometry.h"
#include "OpiInfo.h"
#include "OvTestSupport.h"

namespace {

using namespace KvelImg;
using KvelObj::Point;

// Holds the document that owns the built objects, and a scratch directory with one existing file.
// The helpers create objects in fDoc, so they work only after SetUp has opened it.
class OpiInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDoc.Open();
        fPhoto = fScratch.File("photo.tif");
        // Four bytes of text are enough: the tests need a file that exists at this path, not one
        // that decodes as an image.
        std::ofstream(fPhoto) << "tiff";
    }
    void TearDown() override {
        // A test may leave the document closed or SetUp may stop before opening it, so validity is
        // checked before Close.
        if (fDoc.IsValid())
            fDoc.Close();
        // Without this the member would keep its handle until the fixture is destroyed, which is
        // after GOTerminate and the reset of the hooks.
        fDoc = GADoc();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    GAString Str(const std::string& text) const {
        return GAString(fDoc, GString(text.c_str(), GUTF8Encoding::Instance()), kGADirect);
    }
    GAArray Numbers(std::initializer_list<double> values) const {
        GAArray array(fDoc, kGADirect);
        for (double v : values) array.Append(GANumber(fDoc, v, kGADirect));
        return array;
    }
    // An OPI dictionary whose "1.3" entry has a rectangular position of
    // 100 x 200 points at (10, 20) and the given file entry.
    GADict Opi(const GAObject& file, GAArray size = GAArray(), GAArray position = GAArray()) const {
        // An invalid file leaves "F" out, while an invalid size or position selects the default,
        // so a caller passes an empty GAArray for whatever it does not want to vary.
        GADict opi(fDoc, kGADirect), v13(fDoc, kGADirect);
        if (file.IsValid()) v13.Put(GName("F"), file);
        v13.Put(GName("Size"), size.IsValid() ? size : Numbers({2400, 3000}));
        v13.Put(GName("CropRect"), Numbers({0, 0, 2400, 3000}));
        // The corners run lower left, upper left, upper right, lower right, with y growing
        // upwards. The write tests expect the same order back.
        v13.Put(GName("Position"), position.IsValid() ? position : Numbers({10, 20, 10, 220, 110, 220, 110, 20}));
        opi.Put(GName("1.3"), v13);
        return opi;
    }
    // The handle returned refers to the entry itself, not to a copy: a Put through it changes the
    // dictionary passed in, and the tests rely on that to alter single keys.
    GADict Version(const GADict& opi) const {
        GADict v13;
        opi.GetDict(v13, GName("1.3"));
        return v13;
    }
    std::vector<double> Array(const GADict& dict, const char* key) const {
        GAArray array;
        dict.GetArray(array, GName(key));
        std::vector<double> out;
        for (int32_t i = 0; i < array.GetCount(); ++i) {
            GANumber n;
            array.GetNumber(n, i);
            out.push_back(n.GetValue());
        }
        return out;
    }
    // Goes through the engine's text decoding, so a path is compared as text rather than as the
    // raw bytes of the string object.
    std::string FileText(const GADict& dict) const {
        GAString s;
        dict.GetString(s, GName("F"));
        GString text;
        s.GetText(text);
        return text.ToStdString(GUTF8Encoding::Instance());
    }
    static std::string Path(const KvelSys::FileSpec& file) {
        std::string path;
        file.GetPath(path);
        return path;
    }

    ovtest::ScratchDir fScratch;
    GADoc fDoc;
    std::string fPhoto;
};

// Positions are stored in thousandths of a point, so the corner (10, 220) becomes (10000, 220000).
// Anchor points 0, 2, 6 and 8 are the upper left, upper right, lower left and lower right corners.
// The name is the file name without its extension.
TEST_F(OpiInfoTest, ReadsTheFileSizeCropAndPosition) {
    // Backslashes are no separators here; forward slashes are the DOS
    // path's own.
    auto info = ReadOpiDictionary(Opi(Str(fPhoto)));
    ASSERT_TRUE(info);
    EXPECT_EQ(Path(info->GetFile()), fPhoto);
    EXPECT_EQ(info->GetName(), u"photo");
    EXPECT_EQ(info->GetSize().width, 2400);
    EXPECT_EQ(info->GetSize().height, 3000);
    EXPECT_EQ(info->GetCropRect().right, 2400);
    EXPECT_EQ(info->GetCropRect().bottom, 3000);
    EXPECT_EQ(info->GetPosition().AnchorPoint(0), Point(10000, 220000));
    EXPECT_EQ(info->GetPosition().AnchorPoint(2), Point(110000, 220000));
    EXPECT_EQ(info->GetPosition().AnchorPoint(8), Point(110000, 20000));
    EXPECT_EQ(info->GetPosition().AnchorPoint(6), Point(10000, 20000));
    EXPECT_FALSE(info->HasId());
    EXPECT_TRUE(FindOpiFile(fPhoto).Exists());
}

TEST_F(OpiInfoTest, UnusableDataGivesNoInformation) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // An empty array takes the default from Opi. The skew cases put the tolerance between 2 and 10
    // thousandths: 10.002 moves a corner by 2 and passes, 10.01 moves it by 10 and fails. Sizes
    // lose their fraction before they must fit 32 bits, so 2147483647.9 still passes and
    // 2147483648.0 does not. The 10^12 position moves two corners together and is still a
    // rectangle, so it has to fail on range and not on shape.
    struct Case {
        const char* what;
        GAArray size;
        GAArray position;
        bool usable;
    } cases[] = {
        {"three sizes", Numbers({1, 2, 3}), GAArray(), false},
        {"six corners", GAArray(), Numbers({10, 20, 10, 220, 110, 220}), false},
        {"0.01 point off", GAArray(), Numbers({10.01, 20, 10, 220, 110, 220, 110, 20}), false},
        {"0.002 point off", GAArray(), Numbers({10.002, 20, 10, 220, 110, 220, 110, 20}), true},
        {"10^12 size", Numbers({1e12, 2}), GAArray(), false},
        {"NaN size", Numbers({nan, 2}), GAArray(), false},
        {"infinite size", Numbers({inf, 2}), GAArray(), false},
        {"10^12 position", GAArray(), Numbers({1e12, 20, 1e12, 220, 110, 220, 110, 20}), false},
        {"NaN position", GAArray(), Numbers({nan, 20, 10, 220, 110, 220, 110, 20}), false},
        {"largest 32-bit size", Numbers({2147483647.9, -2147483648.5}), GAArray(), true},
        {"past 32 bits", Numbers({2147483648.0, 1}), GAArray(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadOpiDictionary(Opi(Str(fPhoto), c.size, c.position)) != nullptr, c.usable) << c.what;
    GADict crop = Opi(Str(fPhoto));
    // The crop rectangle is not a column of the table, so its NaN check is made apart.
    Version(crop).Put(GName("CropRect"), Numbers({0, 0, nan, 1}));
    EXPECT_FALSE(ReadOpiDictionary(crop));
    GADict notDict(fDoc, kGADirect);
    // A "1.3" entry that is a string counts as absent, the same result as the empty dictionary
    // below.
    notDict.Put(GName("1.3"), Str("x"));
    EXPECT_FALSE(ReadOpiDictionary(notDict));
    EXPECT_FALSE(ReadOpiDictionary(GADict(fDoc, kGADirect)));
}

// An ID of the wrong type makes the whole read fail instead of being dropped. Putting a string
// under the same key then makes the same dictionary readable.
TEST_F(OpiInfoTest, TheIdMustBeText) {
    GADict opi = Opi(Str(fPhoto));
    Version(opi).Put(GName("ID"), GANumber(fDoc, 7, kGADirect));
    EXPECT_FALSE(ReadOpiDictionary(opi));
    Version(opi).Put(GName("ID"), Str("image 7"));
    auto info = ReadOpiDictionary(opi);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->HasId());
    EXPECT_EQ(info->GetId(), u"image 7");
}

// "Unix" is put in first, so a result of "mac-name" shows that the key decides and not the order
// of insertion. The Mac path is split at its colons to find the name.
TEST_F(OpiInfoTest, AFileDictionaryTakesMacBeforeUnix) {
    GADict spec(fDoc, kGADirect);
    spec.Put(GName("Unix"), Str("/elsewhere/unix-name.tif"));
    spec.Put(GName("Mac"), Str("Volume:Images:mac-name.tif"));
    auto info = ReadOpiDictionary(Opi(spec));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetName(), u"mac-name");
    // Its own "F" comes first when it names an existing file.
    spec.Put(GName("F"), Str(fPhoto));
    info = ReadOpiDictionary(Opi(spec));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetName(), u"photo");
    // A file entry of another type gives information without a file.
    info = ReadOpiDictionary(Opi(GANumber(fDoc, 3, kGADirect)));
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->GetFile().IsSet());
    EXPECT_TRUE(info->GetName().empty());
}

TEST_F(OpiInfoTest, WritingKeepsTheOldFileWhenTheNewOneIsMissing) {
    GADict opi = Opi(Str("C:/old/proxy.tif"));
    // Reading cuts the fractions off, so 100.7 and 50.2 come back as 100 and 50 when written.
    Version(opi).Put(GName("Size"), Numbers({100.7, 50.2}));
    Version(opi).Put(GName("ID"), Str("keep me"));
    auto info = ReadOpiDictionary(opi);
    ASSERT_TRUE(info);
    // Three corners are given: upper left, upper right and lower right. The fourth follows as
    // upper left plus lower right minus upper right, here (0, 0), and is written first. 72000
    // units become 72 points.
    info->SetPosition(OpiPosition(Point(0, 72000), Point(144000, 72000), Point(144000, 0)));
    WriteOpiDictionary(opi, info);
    GADict v13 = Version(opi);
    EXPECT_EQ(FileText(v13), "C:/old/proxy.tif");
    EXPECT_EQ(Array(v13, "Size"), (std::vector<double>{100, 50}));
    EXPECT_EQ(Array(v13, "CropRect"), (std::vector<double>{0, 0, 2400, 3000}));
    EXPECT_EQ(Array(v13, "Position"), (std::vector<double>{0, 0, 0, 72, 144, 72, 144, 0}));
    GAString id;
    v13.GetString(id, GName("ID"));
    // The writer has to update the existing entry in place of dropping what it held, or the ID
    // would be lost here.
    EXPECT_TRUE(id.IsValid());

    // A found file replaces "F"; a dictionary without "F" gets the stored path.
    info->SetFile(KvelSys::FileSpec(fPhoto));
    WriteOpiDictionary(opi, info);
    EXPECT_EQ(FileText(Version(opi)), fPhoto);
    GADict fresh(fDoc, kGADirect);
    // This file does not exist either, but there is no older "F" to keep, so the missing path is
    // written all the same.
    info->SetFile(KvelSys::FileSpec(fScratch.File("gone.tif")));
    WriteOpiDictionary(fresh, info);
    EXPECT_EQ(FileText(Version(fresh)), fScratch.File("gone.tif"));
    // An entry the writer creates itself is an indirect object, unlike the direct one that Opi
    // builds.
    EXPECT_TRUE(Version(fresh).IsIndirect());
    // Empty information changes nothing.
    GADict untouched(fDoc, kGADirect);
    WriteOpiDictionary(untouched, nullptr);
    EXPECT_EQ(untouched.GetCount(), 0);
}

// Forms with OPI dictionaries written by pikepdf, read and written back
// through the engine and checked by qpdf.
TEST_F(OpiInfoTest, PikepdfFormsRoundTripThroughTheEngine) {
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("/usr/bin/python3")) GTEST_SKIP() << "qpdf or python3 missing";
    const std::string fixture = fScratch.File("opi.pdf");
    const std::string script = ovtest::SourceFile("editor/KvelImg/Tests/make_opi_fixture.py");
    // The script gets the photo's path because that file must exist for the forms to name it.
    ASSERT_EQ(ovtest::RunTool({"/usr/bin/python3", script, fixture, fPhoto}), 0);
    GADoc doc(GPathName(GString(fixture.c_str(), GUTF8Encoding::Instance())), GBuffer(), 1);
    GADict catalog;
    doc.GetCatalog(catalog);
    GADict pages, page, resources, xobjects, formDict, opi;
    catalog.GetDict(pages, GName("Pages"));
    GAArray kids;
    pages.GetArray(kids, GName("Kids"));
    kids.GetDict(page, 0);
    page.GetDict(resources, GName("Resources"));
    resources.GetDict(xobjects, GName("XObject"));
    const char* forms[] = {"Fm0", "Fm1"};
    // The position is the only value changed, so the size, crop and ID listed at the end have to
    // come through the read and write unaltered.
    for (const char* name : forms) {
        GAStream form;
        xobjects.GetStream(form, GName(name));
        form.GetDict(formDict);
        formDict.GetDict(opi, GName("OPI"));
        auto info = ReadOpiDictionary(opi);
        ASSERT_TRUE(info) << name;
        EXPECT_EQ(info->GetName(), u"photo") << name;
        info->SetPosition(OpiPosition(Point(36000, 108000), Point(108000, 108000), Point(108000, 36000)));
        WriteOpiDictionary(opi, info);
    }
    const std::string saved = fScratch.File("saved.pdf");
    doc.Save(GADocSaveParams(0, GPathName(GString(saved.c_str(), GUTF8Encoding::Instance())), 0, 0));
    // The tools below open the saved file by themselves, so the engine's document is closed first.
    doc.Close();
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    std::string listed;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", script, "--show", saved}, listed), 0);
    // Both forms show the new position with the derived corner (36, 36) first, while their sizes
    // and crops still differ from each other.
    EXPECT_EQ(listed, "Fm0 " + fPhoto + " [100 50] [0 0 100 50] [36 36 36 108 108 108 108 36] image-0\n"
                      "Fm1 " + fPhoto + " [2400 3000] [0 0 2400 3000] [36 36 36 108 108 108 108 36] -\n");
}

}  // namespace
