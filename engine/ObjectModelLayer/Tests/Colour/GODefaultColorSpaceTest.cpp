// Default colour spaces over small files written here: the visitors that put
// the defaults in place of device spaces and back, wherever a device space
// sits under another space, and the check that tells the content writer
// which defaults stay and under which type a space is written.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GBuffer.h"
#include "GADict.h"
#include "GName.h"
#include "GPathName.h"
#include "GOCheckForDeviceCS.h"
#include "GOCloneStrategyReplaceRes.h"
#include "GOColorTestSupport.h"
#include "GOColorSpaceResource.h"
#include "GOErrorReporter.h"
#include "GOFunctionTestSupport.h"
#include "GOIndexedSpace.h"
#include "GOObjectFactory.h"
#include "GOReplaceWithDefaultCS.h"
#include "GOReplaceWithDeviceCS.h"
#include "GOResourceManager.h"
#include "GOSpecialColorSpace.h"
#include "GOTilingBaseSpace.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GABool.h"
#include "GAFilter.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GOContent.h"
#include "GOForm.h"
#include "GOGraphicsState.h"
#include "GOImage.h"
#include "GOImageResource.h"
#include "GOPageContent.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOShadingResource.h"
#include "GOText.h"
#include "GOTilingColorSpace.h"
#include "GOXObjectResource.h"
#include "ObjectModelTestSupport.h"

namespace {

const char* const kDefaultTestRamp = "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 1 1 0] /N 1 >>";

// Keeps the texts the default exception handler reports.
class DefaultTestReporter : public GOErrorReporter {
public:
    // The reporter keeps a reference to the caller's vector, so the vector must live for as long
    // as the reporter is installed.
    explicit DefaultTestReporter(std::vector<std::string>& texts) : fTexts(texts) {}
    void Report(const GString& text) override { fTexts.push_back(text.ToStdString(GUTF8Encoding::Instance())); }

private:
    std::vector<std::string>& fTexts;
};

// Gives a test one document of numbered objects, a second empty document for copies, and a list of
// the errors that were reported rather than thrown. Results are mostly read from the replacement
// table of a visitor or from the painted objects themselves.
class GODefaultColorSpaceTest : public gofntest::FunctionTest {
protected:
    // Objects 1 and 4 have equal content, three components each, but are separate objects; 2 has
    // four components and 3 has one. Object 15 is its own base, 16 and 17 are each other's base,
    // and 18 is its own alternate. Object 21 is a resource dictionary that names 1, 3 and 2 as the
    // RGB, gray and CMYK defaults.
    void SetUp() override {
        gofntest::FunctionTest::SetUp();
        // Object 1 to 9: defaults and the spaces over device spaces.
        Open({{1, "[/ICCBased 11 0 R]"},
              {2, "[/ICCBased 12 0 R]"},
              {3, "[/ICCBased 13 0 R]"},
              {4, "[/ICCBased 14 0 R]"},
              {5, "[/Indexed /DeviceRGB 1 <FF000000FF00>]"},
              {6, "[/Separation /Spot /DeviceCMYK 9 0 R]"},
              {7, "[/Pattern /DeviceRGB]"},
              {8, "[/Separation /Spot /DeviceRGB 9 0 R]"},
              {9, kDefaultTestRamp},
              {11, gofntest::StreamBody("/N 3", "")},
              {12, gofntest::StreamBody("/N 4", "")},
              {13, gofntest::StreamBody("/N 1", "")},
              {14, gofntest::StreamBody("/N 3", "")},
              {15, "[/Indexed 15 0 R 1 <0000>]"},
              {16, "[/Indexed 17 0 R 1 <0000>]"},
              {17, "[/Indexed 16 0 R 1 <0000>]"},
              {18, "[/Separation /Loop 18 0 R 9 0 R]"},
              {19, "[/Indexed /DeviceGray 1 <00FF>]"},
              {20, gofntest::StreamBody("/PatternType 1 /PaintType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1", "")},
              {21, "<< /ColorSpace << /DefaultRGB 1 0 R /DefaultGray 3 0 R /DefaultCMYK 2 0 R >> >>"}});
        // Errors that are handled inside a visitor never reach the test as exceptions, so they are
        // collected in fReported, where a test can count them.
        GOSetErrorReporter(new DefaultTestReporter(fReported));
        fTarget.Open();
    }
    void TearDown() override {
        // The reporter goes first because it writes into fReported. The factory is told to forget
        // fTarget while that document is still open, and the base class teardown comes last
        // because the factory is still needed here.
        GOSetErrorReporter(nullptr);
        GOObjectFactory::GetInstance()->ForgetDocument(fTarget);
        fTarget.Close();
        fTarget = GADoc();
        gofntest::FunctionTest::TearDown();
    }
    // Tests compare the result by pointer, so they rely on the factory giving the same resource
    // whenever it is asked for the same object.
    GOColorSpaceResource* Space(int number) {
        return GOObjectFactory::GetInstance()->CreateColorSpace(Object(number), false);
    }
    static GOObjectFactory& Factory() { return *GOObjectFactory::GetInstance(); }
    // The space recorded as the replacement of `space`, or null.
    static GOColorSpaceResource* Recorded(GOVisitor& visitor, GOColorSpaceResource* space) {
        // The table is keyed by PDF objects, not by resources. The object of the space is looked
        // up, and the object found is turned back into the resource the factory has cached for it,
        // so that it can be compared with Space(n).
        GAObject replacement;
        if (!visitor.GetProcessingStrategy()->GetReplacements().Get(space->GetObject(), replacement)) return nullptr;
        return static_cast<GOColorSpaceResource*>(Factory().FindCachedResource(replacement));
    }

    std::vector<std::string> fReported;
    GADoc fTarget;  // where copies of replaced spaces go
};

// The visitor takes its defaults in the order CMYK, RGB, gray. A default is accepted for a family
// only if it has as many components as that family: 4, 3 and 1.
TEST_F(GODefaultColorSpaceTest, DeviceSpacesGiveWayToDefaultsOfTheirComponentCount) {
    // Object 4 is an RGB space given as the CMYK default: dropped.
    GOReplaceWithDefaultCS visitor(Space(4), Space(1), Space(3), fDoc);
    GOColorSpaceResource* rgb = Factory().GetDeviceRGBSpace();
    rgb->Accept(visitor);
    EXPECT_EQ(Recorded(visitor, rgb), Space(1));
    GOColorSpaceResource* gray = Factory().GetDeviceGraySpace();
    gray->Accept(visitor);
    EXPECT_EQ(Recorded(visitor, gray), Space(3));
    GOColorSpaceResource* cmyk = Factory().GetDeviceCMYKSpace();
    cmyk->Accept(visitor);
    EXPECT_EQ(Recorded(visitor, cmyk), nullptr);
    // With the CMYK default dropped, the direct question gets the same answer as the visit: there
    // is nothing to put in place of DeviceCMYK.
    EXPECT_FALSE(visitor.ReplaceDeviceSpace(cmyk));
    // Spaces of other families stay as they are.
    Space(2)->Accept(visitor);
    EXPECT_EQ(Recorded(visitor, Space(2)), nullptr);
}

// The source space is in fDoc and the copies go to fTarget, so a new space can be told from an
// edited original by its document.
TEST_F(GODefaultColorSpaceTest, AnIndexedSpaceOverDeviceRGBBecomesOneNewIndexedSpace) {
    GOReplaceWithDefaultCS visitor(nullptr, Space(1), nullptr, fTarget);
    GOColorSpaceResource* indexed = Space(5);
    GOProcessingStrategy& strategy = *visitor.GetProcessingStrategy();
    // The space goes through the strategy instead of straight to Accept, because the strategy
    // keeps the visit count and the replacement flag that the second half of the test looks at.
    strategy.ProcessChild(indexed, visitor);
    GOColorSpaceResource* replaced = Recorded(visitor, indexed);
    ASSERT_NE(replaced, nullptr);
    ASSERT_NE(replaced, indexed);
    EXPECT_EQ(replaced->GetColorSpaceType(), GOColorSpaceResource::kIndexed);
    // A GADoc is a handle, so the document behind it is compared.
    EXPECT_EQ(replaced->GetObject().GetDoc().GetDocImp(), fTarget.GetDocImp());
    GOColorSpaceResource* base = replaced->GetBaseSpace();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetColorSpaceType(), GOColorSpaceResource::kICCBased);
    // The base is compared by content, because the new space lives in fTarget while object 1 lives
    // in fDoc.
    EXPECT_TRUE(base->IsEqual(Space(1)));
    // The lookup came along; the original keeps its device base.
    EXPECT_EQ(static_cast<GOIndexedSpace*>(replaced)->GetHival(), 1);
    EXPECT_EQ(indexed->GetBaseSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceRGB);

    // A second user of the same space: visited no more, and given the same
    // new space.
    strategy.ClearHasReplacements();
    // The flag was cleared just before, so it can be true afterwards only through the second
    // ProcessChild. An unchanged count shows that the answer came from the table and not from
    // another visit.
    const int32_t visited = static_cast<GOProcessingStrategyDefault&>(strategy).GetVisitedResourceCount();
    strategy.ProcessChild(indexed, visitor);
    EXPECT_TRUE(strategy.HasReplacements());
    EXPECT_EQ(static_cast<GOProcessingStrategyDefault&>(strategy).GetVisitedResourceCount(), visited);
    // Asking for the replaced space with the same table gives the space already made, so users of
    // one space go on sharing one copy.
    EXPECT_EQ(GOMakeReplacedColorSpace(indexed, strategy.GetReplacements(), fTarget), replaced);
}

// A Separation reaches its device space through the alternate, not through a base. The default has
// four components like DeviceCMYK, so the four results of the tint function still fit.
TEST_F(GODefaultColorSpaceTest, ASeparationGetsTheDefaultAsItsAlternate) {
    GOReplaceWithDefaultCS visitor(Space(2), nullptr, nullptr, fDoc);
    GOColorSpaceResource* separation = Space(6);
    separation->Accept(visitor);
    GOColorSpaceResource* replaced = Recorded(visitor, separation);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->GetColorSpaceType(), GOColorSpaceResource::kSeparation);
    GOColorSpaceResource* alternate = static_cast<GOSpecialColorSpace*>(replaced)->GetAlternateSpace();
    ASSERT_NE(alternate, nullptr);
    EXPECT_TRUE(alternate->IsEqual(Space(2)));
    // The replacement is a new Separation; the one that was visited still has its device
    // alternate.
    EXPECT_EQ(static_cast<GOSpecialColorSpace*>(separation)->GetAlternateSpace()->GetColorSpaceType(),
              GOColorSpaceResource::kDeviceCMYK);

    // A pattern space's base is replaced the same way.
    GOReplaceWithDefaultCS rgbVisitor(nullptr, Space(1), nullptr, fDoc);
    // The visitor above has no RGB default, so the pattern over DeviceRGB needs a visitor of its
    // own.
    Space(7)->Accept(rgbVisitor);
    GOColorSpaceResource* pattern = Recorded(rgbVisitor, Space(7));
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->GetColorSpaceType(), GOColorSpaceResource::kPatternWithBase);
    EXPECT_TRUE(pattern->GetBaseSpace()->IsEqual(Space(1)));
}

// Following the bases of these spaces never reaches a device space: 15 leads to 15, 16 to 17 and
// back to 16, and 18 to 18. Without a stop the walk would not end.
TEST_F(GODefaultColorSpaceTest, BaseChainsThatLoopEndWithoutAReplacement) {
    // Defaults for all three families are given, so a missing replacement is due to the loop and
    // not to a missing default.
    GOReplaceWithDefaultCS visitor(Space(2), Space(1), Space(3), fDoc);
    for (int number : {15, 16, 18}) {
        EXPECT_FALSE(visitor.ReplaceDeviceSpace(Space(number))) << number;
        Space(number)->Accept(visitor);
        EXPECT_EQ(Recorded(visitor, Space(number)), nullptr) << number;
    }
    // The check follows alternates too, so it must also stop at a space that is its own alternate,
    // and it must not take the loop for a use of DeviceCMYK.
    GOCheckForDeviceCS check(Space(2), Space(1), Space(3));
    Space(18)->Accept(check);
    EXPECT_FALSE(check.IsDeviceCMYKUsed());
}

TEST_F(GODefaultColorSpaceTest, AColouredTilingPatternHasNoBaseToReplace) {
    GOReplaceWithDefaultCS visitor(nullptr, Space(1), nullptr, fDoc);
    // The base is asked for (1118000) and the handler takes that one failure.
    EXPECT_EQ(gocolortest::ThrownId([&] { Space(20)->GetBaseSpace(); }), 1118000);
    Space(20)->Accept(visitor);
    // The direct call above threw to its caller and left no report. The single report therefore
    // comes from Accept, which handled the failure and returned.
    EXPECT_EQ(fReported.size(), 1u);
    EXPECT_EQ(Recorded(visitor, Space(20)), nullptr);
}

// The way back needs the resource dictionary, since that is what tells which space stands for
// which family. The last flag asks for gray.
TEST_F(GODefaultColorSpaceTest, DefaultsGoBackToDeviceSpacesFamilyByFamily) {
    GOResourceManager resources((GADict(Object(21))));
    GOReplaceWithDeviceCS grayOnly(resources, false, false, true);
    Space(3)->Accept(grayOnly);
    GOColorSpaceResource* gray = Recorded(grayOnly, Space(3));
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(gray->GetColorSpaceType(), GOColorSpaceResource::kDeviceGray);
    // Object 1 is the RGB default of the same resources, but RGB was not asked for, so nothing is
    // recorded.
    Space(1)->Accept(grayOnly);
    EXPECT_EQ(Recorded(grayOnly, Space(1)), nullptr);

    GOReplaceWithDeviceCS all(resources, true, true, true);
    // An equal space that is another object counts as the default too.
    Space(4)->Accept(all);
    // Object 4 is not named in the resources. It matches object 1 because both are ICCBased over
    // an empty stream with N 3.
    GOColorSpaceResource* rgb = Recorded(all, Space(4));
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->GetColorSpaceType(), GOColorSpaceResource::kDeviceRGB);
    // Under an Indexed space the default is replaced in a copy.
    GADoc doc = fDoc;
    // Hival 0 means a single entry, and over a base of three components that entry is the three
    // bytes of abc.
    GOColorSpaceResource* indexed = Factory().CreateIndexedSpace(doc, Space(1), 0, GBuffer("abc"));
    indexed->Accept(all);
    GOColorSpaceResource* copy = Recorded(all, indexed);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetBaseSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceRGB);
}

// The flags tell whether a device space was met in a family that has a default. With no defaults
// given, even a visited DeviceRGB leaves its flag false.
TEST_F(GODefaultColorSpaceTest, WithoutDefaultsNothingIsUsedAndEveryTypeIsItsOwn) {
    GOCheckForDeviceCS check(nullptr, nullptr, nullptr);
    Factory().GetDeviceRGBSpace()->Accept(check);
    Factory().GetDeviceCMYKSpace()->Accept(check);
    EXPECT_FALSE(check.IsDeviceCMYKUsed());
    EXPECT_FALSE(check.IsDeviceRGBUsed());
    EXPECT_FALSE(check.IsDeviceGrayUsed());
    EXPECT_EQ(check.GetEffectiveType(Space(1)), GOColorSpaceResource::kICCBased);
    EXPECT_EQ(check.GetEffectiveType(Factory().GetDeviceRGBSpace()), GOColorSpaceResource::kDeviceRGB);
    // A null space is allowed and gives type 0.
    EXPECT_EQ(check.GetEffectiveType(nullptr), 0);
}

// Where a default is in force, a reader takes DeviceRGB to mean that default, so the default can
// be written as DeviceRGB. Once a real DeviceRGB has been met the two could no longer be told
// apart, and the default has to be written as its own type.
TEST_F(GODefaultColorSpaceTest, ADefaultStaysWhileNoDeviceSpaceOfItsFamilyIsMet) {
    GOCheckForDeviceCS onlyDefault(nullptr, Space(1), nullptr);
    Space(1)->Accept(onlyDefault);
    EXPECT_FALSE(onlyDefault.IsDeviceRGBUsed());
    EXPECT_EQ(onlyDefault.GetEffectiveType(Space(1)), GOColorSpaceResource::kDeviceRGB);
    EXPECT_EQ(onlyDefault.GetEffectiveType(Space(4)), GOColorSpaceResource::kDeviceRGB);  // an equal space
    // Object 2 is ICCBased as well, but it does not equal the RGB default, so it keeps its own
    // type.
    EXPECT_EQ(onlyDefault.GetEffectiveType(Space(2)), GOColorSpaceResource::kICCBased);
    EXPECT_EQ(onlyDefault.GetEffectiveType(Space(20)), GOColorSpaceResource::kTilingPattern);

    GOCheckForDeviceCS withDevice(nullptr, Space(1), nullptr);
    // The effective type depends on what the check has visited so far, so the content must be
    // walked before types are asked for.
    Factory().GetDeviceRGBSpace()->Accept(withDevice);
    EXPECT_TRUE(withDevice.IsDeviceRGBUsed());
    EXPECT_EQ(withDevice.GetEffectiveType(Space(1)), GOColorSpaceResource::kICCBased);

    // A Separation with an RGB alternate uses DeviceRGB; an Indexed space
    // over DeviceGray uses DeviceGray.
    GOCheckForDeviceCS nested(nullptr, Space(1), Space(3));
    // One check gathers flags over several visits. Gray is still false after the Separation, which
    // shows that the Indexed space visited next is what sets it.
    Space(8)->Accept(nested);
    EXPECT_TRUE(nested.IsDeviceRGBUsed());
    EXPECT_FALSE(nested.IsDeviceGrayUsed());
    Space(19)->Accept(nested);
    EXPECT_TRUE(nested.IsDeviceGrayUsed());
}

// A device space given as the default makes its family count as having one, so meeting DeviceCMYK
// sets the flag. It does not equal object 2, which is therefore not written as DeviceCMYK.
TEST_F(GODefaultColorSpaceTest, ADeviceDefaultCountsAsSuppliedButIsNeverWrittenAsItsFamily) {
    GOCheckForDeviceCS check(Factory().GetDeviceCMYKSpace(), nullptr, nullptr);
    EXPECT_FALSE(check.IsDeviceCMYKUsed());
    EXPECT_NE(check.GetEffectiveType(Space(2)), GOColorSpaceResource::kDeviceCMYK);
    Factory().GetDeviceCMYKSpace()->Accept(check);
    EXPECT_TRUE(check.IsDeviceCMYKUsed());

    // The three handles are changed in place: those that hold a device space are emptied and the
    // ICCBased one is left as it was.
    GSharedObject<GOColorSpaceResource> cmyk(Factory().GetDeviceCMYKSpace());
    GSharedObject<GOColorSpaceResource> rgb(Space(1));
    GSharedObject<GOColorSpaceResource> gray(Factory().GetDeviceGraySpace());
    GODropDeviceTypedDefaults(cmyk, rgb, gray);
    EXPECT_EQ(cmyk.Get(), nullptr);
    EXPECT_EQ(rgb.Get(), Space(1));
    EXPECT_EQ(gray.Get(), nullptr);
}

// What the walks below paint: one object of each kind that paints in a
// colour space, in a page content.
class DefaultTestContent {
public:
    // The fill and stroke spaces go to both the path and the text, and imageSpace goes to both
    // images. The shading takes the name of a device space, since that name is written straight
    // into its dictionary.
    DefaultTestContent(const GADoc& doc, GOColorSpaceResource* fill, GOColorSpaceResource* stroke,
                       const GAObject& imageSpace, GOColorSpaceResource* maskPaint, const char* shadingSpace)
        : fDoc(doc) {
        path = new omtest::Concrete<GOPath>();
        path->SetFillColorSpace(fill);
        path->SetStrokeColorSpace(stroke);
        text = new omtest::Concrete<GOText>();
        text->SetFillColorSpace(fill);
        text->SetStrokeColorSpace(stroke);
        // Two images with separate streams name the same space, so a test can see whether they
        // still share one space after a walk.
        first = new GOImage(ImageResource(Image(imageSpace, false)));
        second = new GOImage(ImageResource(Image(imageSpace, false)));
        // A stencil has no colour space of its own, so an empty object is passed and Image leaves
        // it out. The mask gets its colour from the graphics state, here through SetMaskColor.
        mask = new GOImage(ImageResource(Image(GAObject(), true)));
        mask->SetMaskColor(GOColorSpec(maskPaint));
        // The dictionary is an indirect object and is kept as a member, so a test can tell later
        // whether the shading still uses it or has moved to a copy.
        shadingDict = GADict(doc, kGAIndirect);
        shadingDict.Put(GName("ShadingType"), GANumber(doc, 2, kGADirect));
        shadingDict.Put(GName("ColorSpace"), GAName(doc, GBuffer(shadingSpace), kGADirect));
        GOResource* shadingResource = GOObjectFactory::GetInstance()->CreateShadingResource(shadingDict);
        shading = new GOShading(static_cast<GOShadingResource*>(shadingResource));
        for (GOContentObject* object : std::initializer_list<GOContentObject*>{path, text, first, second, mask, shading})
            content.Append(object);
    }
    // Builds an image of one pixel. A stencil has one bit per component and ImageMask in place of
    // ColorSpace, because PDF does not let an image mask have a colour space.
    GAStream Image(const GAObject& space, bool stencil) const {
        GADict dict(fDoc, kGADirect);
        dict.Put(GName("Type"), GAName(fDoc, GBuffer("XObject"), kGADirect));
        dict.Put(GName("Subtype"), GAName(fDoc, GBuffer("Image"), kGADirect));
        dict.Put(GName("Width"), GANumber(fDoc, 1, kGADirect));
        dict.Put(GName("Height"), GANumber(fDoc, 1, kGADirect));
        dict.Put(GName("BitsPerComponent"), GANumber(fDoc, stencil ? 1 : 8, kGADirect));
        if (stencil)
            dict.Put(GName("ImageMask"), GABool(fDoc, true, kGADirect));
        else
            dict.Put(GName("ColorSpace"), space);
        const GTable<GAFilter> none;
        // The length is passed because the data is one zero byte, which would count as the end of
        // a C string. With no filters the byte is stored as it is.
        return GAStream(fDoc, dict, GBuffer("\x00", 1), none, 0);
    }
    // The cast holds because Image gives its streams the subtype Image.
    static GOImageResource* ImageResource(const GAStream& stream) {
        return static_cast<GOImageResource*>(GOObjectFactory::GetInstance()->CreateXObjectResource(stream));
    }

    GADoc fDoc;
    omtest::Concrete<GOPageContent> content;
    // These pointers name the objects appended to content, so a test can look at them after a
    // walk.
    GOPath* path;
    GOText* text;
    GOImage* first;
    GOImage* second;
    GOImage* mask;
    GOShading* shading;
    GADict shadingDict;
};

// DeviceRGB is to become object 1, DeviceCMYK object 2 and DeviceGray object 3, whichever kind of
// object paints in it.
TEST_F(GODefaultColorSpaceTest, AWalkGivesEveryPaintingObjectTheDefaultsOfItsDeviceSpaces) {
    DefaultTestContent painted(fDoc, Factory().GetDeviceRGBSpace(), Factory().GetDeviceCMYKSpace(), Object(5),
                               Factory().GetDeviceGraySpace(), "DeviceRGB");
    // The image resource is noted before the walk, so that the test can show the mask changes its
    // paint and not its image.
    GOImageResource* maskResource = painted.mask->GetImageResource();
    GOReplaceWithDefaultCS visitor(Space(2), Space(1), Space(3), fDoc);
    painted.content.Accept(visitor);
    // None of these objects makes the visitor handle an error, unlike the coloured tiling
    // patterns, which have no base.
    EXPECT_TRUE(fReported.empty());
    for (const GOColorSpec* color : {&painted.path->GetFillColor(), &painted.text->GetFillColor()})
        EXPECT_EQ(color->GetColorSpace(), Space(1));
    for (const GOColorSpec* color : {&painted.path->GetStrokeColor(), &painted.text->GetStrokeColor()})
        EXPECT_EQ(color->GetColorSpace(), Space(2));
    // Both images over the one Indexed space get the one new Indexed space.
    GOColorSpaceResource* indexed = painted.first->GetColorSpace();
    EXPECT_EQ(painted.second->GetColorSpace(), indexed);
    ASSERT_EQ(indexed->GetColorSpaceType(), GOColorSpaceResource::kIndexed);
    EXPECT_NE(indexed, Space(5));
    // Copies go into fDoc here, where the default already lives, so the new base is the very
    // resource of object 1 and can be compared by pointer.
    EXPECT_EQ(indexed->GetBaseSpace(), Space(1));
    EXPECT_EQ(Space(5)->GetBaseSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceRGB);
    // The stencil mask is painted in the gray default; its samples stay.
    EXPECT_EQ(painted.mask->GetMaskColor().GetColorSpace(), Space(3));
    EXPECT_EQ(painted.mask->GetImageResource(), maskResource);
    // The shading paints in the RGB default on a copy of its dictionary.
    EXPECT_EQ(painted.shading->GetColorSpace(), Space(1));
    // The name is read back from the dictionary the shading was built on, which must still say
    // DeviceRGB.
    GAName family;
    painted.shadingDict.GetName(family, GName("ColorSpace"));
    EXPECT_TRUE(family.Equals("DeviceRGB"));
}

// DeviceCMYK is used twice here, by the strokes and by the shading, and the other two families
// have no default. Nothing in the content can therefore be replaced.
TEST_F(GODefaultColorSpaceTest, ADefaultOfTheWrongComponentCountLeavesTheObjectsAsTheyAre) {
    DefaultTestContent painted(fDoc, Factory().GetDeviceRGBSpace(), Factory().GetDeviceCMYKSpace(), Object(5),
                               Factory().GetDeviceGraySpace(), "DeviceCMYK");
    // Object 4 has 3 components: as the CMYK default it is dropped.
    GOReplaceWithDefaultCS visitor(Space(4), nullptr, nullptr, fDoc);
    painted.content.Accept(visitor);
    EXPECT_EQ(painted.path->GetFillColor().GetColorSpace(), Factory().GetDeviceRGBSpace());
    EXPECT_EQ(painted.path->GetStrokeColor().GetColorSpace(), Factory().GetDeviceCMYKSpace());
    EXPECT_EQ(painted.first->GetColorSpace(), Space(5));
    EXPECT_EQ(painted.shading->GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceCMYK);
    // With no replacement to make, the shading is still on its first dictionary, so no needless
    // copy was made.
    EXPECT_TRUE(painted.shading->GetShadingResource()->GetObject().IsSameObject(painted.shadingDict));
}

// Fills and the mask use the gray default, strokes the RGB one and the images the CMYK one. All
// three are named in object 21, so the flags alone decide which of them goes back.
TEST_F(GODefaultColorSpaceTest, AWalkBackToDeviceSpacesTakesOnlyTheFamiliesAsked) {
    DefaultTestContent painted(fDoc, Space(3), Space(1), Object(2), Space(3), "DeviceGray");
    GOResourceManager resources((GADict(Object(21))));
    GOReplaceWithDeviceCS grayOnly(resources, false, false, true);
    painted.content.Accept(grayOnly);
    EXPECT_EQ(painted.path->GetFillColor().GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceGray);
    EXPECT_EQ(painted.text->GetFillColor().GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceGray);
    EXPECT_EQ(painted.mask->GetMaskColor().GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceGray);
    // The RGB default stays where it is used.
    EXPECT_EQ(painted.path->GetStrokeColor().GetColorSpace(), Space(1));
    // The images use the CMYK default, whose family was not asked for either.
    EXPECT_EQ(painted.first->GetColorSpace(), Space(2));
}

// A form has device spaces in places a page content does not: the colours it starts with and the
// CS entry of its transparency group.
TEST_F(GODefaultColorSpaceTest, AFormTakesTheDefaultsForItsStartingColoursAndItsGroup) {
    GADict group(fDoc, kGADirect);
    group.Put(GName("S"), GAName(fDoc, GBuffer("Transparency"), kGADirect));
    group.Put(GName("CS"), GAName(fDoc, GBuffer("DeviceRGB"), kGADirect));
    GADict dict(fDoc, kGADirect);
    dict.Put(GName("Subtype"), GAName(fDoc, GBuffer("Form"), kGADirect));
    dict.Put(GName("Group"), group);
    const GTable<GAFilter> none;
    const GAStream stream(fDoc, dict, GBuffer("0 g"), none, 0);
    GOGraphicsState state(GOGraphicsState::GetDefault());
    state.SetFillColorSpace(Factory().GetDeviceGraySpace());
    state.SetStrokeColorSpace(Factory().GetDeviceRGBSpace());
    // The matrix travels in the same state as the colours. It maps the point 1 1 to 7 7, and a
    // state rebuilt for the new colours must keep it.
    state.SetMatrix(GMatrixBase<double>(2, 0, 0, 2, 5, 5));
    omtest::Concrete<GOForm> form(GOXObjectResource::FromStream(stream), state);

    // The check has to run before the replacement, because afterwards the starting colours and the
    // group no longer use device spaces.
    GOCheckForDeviceCS check(nullptr, Space(1), Space(3));
    form.Accept(check);
    EXPECT_TRUE(check.IsDeviceGrayUsed());
    EXPECT_TRUE(check.IsDeviceRGBUsed());

    GOReplaceWithDefaultCS visitor(nullptr, Space(1), Space(3), fDoc);
    form.Accept(visitor);
    // The starting state is read back from the form, since the walk changes the form and not the
    // local state it was built from.
    GOGraphicsState start;
    form.GetInitialGraphicsState(start);
    EXPECT_EQ(start.GetFillColor().GetColorSpace(), Space(3));
    EXPECT_EQ(start.GetStrokeColor().GetColorSpace(), Space(1));
    GMatrixBase<double> matrix;
    form.GetMatrix(matrix);
    EXPECT_EQ(std::vector<double>({matrix.a, matrix.d, matrix.e, matrix.f}), std::vector<double>({2, 2, 5, 5}));
    ASSERT_NE(form.GetGroupColorSpace(), nullptr);
    EXPECT_EQ(form.GetGroupColorSpace(), Space(1));
    // The form stream itself is unchanged.
    GADict after;
    // The group is read again from the stream's own dictionary: the form answers with the default,
    // while the PDF object still names DeviceRGB.
    stream.GetDict(after);
    GADict afterGroup;
    after.GetDict(afterGroup, GName("Group"));
    GAName family;
    afterGroup.GetName(family, GName("CS"));
    EXPECT_TRUE(family.Equals("DeviceRGB"));
}

// Each block uses a new check, because flags once set would carry over to the next content.
TEST_F(GODefaultColorSpaceTest, TheCheckFindsDeviceSpacesInEveryPaintingObject) {
    GOColorSpaceResource* rgb = Factory().GetDeviceRGBSpace();
    GOColorSpaceResource* cmyk = Factory().GetDeviceCMYKSpace();
    GOColorSpaceResource* gray = Factory().GetDeviceGraySpace();
    {
        // Only the default space: nothing of the device family is used.
        DefaultTestContent painted(fDoc, Space(1), Space(2), Object(1), Space(1), "DeviceCMYK");
        // The shading does paint in DeviceCMYK, but only RGB has a default here, so only the RGB
        // answers matter.
        GOCheckForDeviceCS check(nullptr, Space(1), nullptr);
        painted.content.Accept(check);
        EXPECT_FALSE(check.IsDeviceRGBUsed());
        EXPECT_EQ(check.GetEffectiveType(Space(1)), GOColorSpaceResource::kDeviceRGB);
    }
    {
        // A stroke in DeviceCMYK behind a fill in DeviceRGB, only CMYK supplied.
        DefaultTestContent painted(fDoc, rgb, cmyk, Object(2), Space(2), "DeviceGray");
        // The fill's DeviceRGB has no default and sets nothing of interest. The walk must still go
        // on to the stroke, where the DeviceCMYK is.
        GOCheckForDeviceCS check(Space(2), nullptr, nullptr);
        painted.content.Accept(check);
        EXPECT_TRUE(check.IsDeviceCMYKUsed());
    }
    {
        // A fill in a Separation over DeviceRGB, an Indexed image over
        // DeviceGray.
        DefaultTestContent painted(fDoc, Space(8), Space(2), Object(19), Space(2), "DeviceCMYK");
        // No object names DeviceRGB or DeviceGray directly. The first is found as the alternate of
        // object 8, the second as the base of object 19.
        GOCheckForDeviceCS check(nullptr, Space(1), Space(3));
        painted.content.Accept(check);
        EXPECT_TRUE(check.IsDeviceRGBUsed());
        EXPECT_TRUE(check.IsDeviceGrayUsed());
        // DeviceRGB was met inside the Separation, and that is enough to make the default keep its
        // own type.
        EXPECT_EQ(check.GetEffectiveType(Space(1)), GOColorSpaceResource::kICCBased);
    }
    {
        // Only the shading and the stencil mask paint in device spaces.
        DefaultTestContent painted(fDoc, Space(1), Space(2), Object(2), gray, "DeviceRGB");
        // Fills, strokes and images use ICCBased spaces, so the RGB flag can come only from the
        // shading and the gray flag only from the colour of the mask.
        GOCheckForDeviceCS check(nullptr, Space(1), Space(3));
        painted.content.Accept(check);
        EXPECT_TRUE(check.IsDeviceRGBUsed());
        EXPECT_TRUE(check.IsDeviceGrayUsed());
    }
}

// Stands in for the real content writer. It ignores the content and gives a fixed rectangle, which
// is enough for a pattern stream to be written.
void DefaultTestCellWriter(GOContent&, GOResourceManager&, GBuffer& out) { out = GBuffer("0 0 1 1 re f"); }

TEST_F(GODefaultColorSpaceTest, AColouredTilingPatternIsWrittenAnewWithTheDefaultsInItsCell) {
    // The writer is shared by all tiling patterns, so it must be reset when the test ends. The
    // local object below does that even when a failed ASSERT leaves the test early.
    GOTilingColorSpace::SetContentWriter(DefaultTestCellWriter);
    struct WriterReset {
        ~WriterReset() { GOTilingColorSpace::SetContentWriter(nullptr); }
    } reset;
    GOTilingColorSpace* pattern = static_cast<GOTilingColorSpace*>(Space(20));
    // The stream of object 20 is empty, so the path appended here is what gives the cell a device
    // space to replace.
    GOContent* cell = pattern->GetContent();
    GOPath* path = new omtest::Concrete<GOPath>();
    path->SetFillColorSpace(Factory().GetDeviceRGBSpace());
    cell->Append(path);
    // Appending the path was only preparation. Clearing the mark means that a later change of the
    // cell is due to the visitor.
    cell->ClearModified();

    GOReplaceWithDefaultCS visitor(nullptr, Space(1), nullptr, fDoc);
    pattern->Accept(visitor);
    // The pattern space has no base: one 1118000 for the handler.
    EXPECT_EQ(fReported.size(), 1u);
    GOColorSpaceResource* written = Recorded(visitor, pattern);
    ASSERT_NE(written, nullptr);
    EXPECT_NE(written, pattern);
    EXPECT_EQ(written->GetColorSpaceType(), GOColorSpaceResource::kTilingPattern);
    // The pattern is written as a new PDF object, so other users of the old one are not affected.
    EXPECT_FALSE(written->GetObject().IsSameObject(pattern->GetObject()));
}

TEST_F(GODefaultColorSpaceTest, AColouredTilingPatternOfAReadOnlyDocumentKeepsTheDefaultsInItsCell) {
    GOTilingColorSpace::SetContentWriter(DefaultTestCellWriter);
    // Resets the shared writer on any way out of the test, including a failed assertion.
    struct WriterReset {
        ~WriterReset() { GOTilingColorSpace::SetContentWriter(nullptr); }
    } reset;
    // Opened read-only, as a preflight run opens its file: it takes no new
    // stream.
    const std::string file = fScratch.File("read-only.pdf");
    // The stream is a temporary, so the file is flushed and closed before it is opened below.
    // Binary mode keeps line ends as they are, on which the byte offsets in a PDF depend.
    std::ofstream(file, std::ios::binary) << gofntest::BuildPdf(
        {{1, gofntest::StreamBody("/PatternType 1 /PaintType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1", "")},
         {2, "[/CalRGB << /WhitePoint [0.9505 1 1.089] >>]"}});
    GADoc readOnly(GPathName(file.c_str()), GBuffer(), 0);
    fDocs.push_back(readOnly);
    GAObject object;
    GOTilingColorSpace* pattern =
        static_cast<GOTilingColorSpace*>(Factory().CreateColorSpace(readOnly.GetObject(object, 1), false));
    // The default comes from the same read-only document and has three components, so it is
    // accepted for DeviceRGB and needs no copy from elsewhere.
    GOColorSpaceResource* calRGB = Factory().CreateColorSpace(readOnly.GetObject(object, 2), false);
    GOContent* cell = pattern->GetContent();
    GOPath* path = new omtest::Concrete<GOPath>();
    path->SetFillColorSpace(Factory().GetDeviceRGBSpace());
    cell->Append(path);
    cell->ClearModified();

    // The document for new objects is the read-only one, so the visitor cannot write a new pattern
    // as it does in the test above.
    GOReplaceWithDefaultCS visitor(nullptr, calRGB, nullptr, readOnly);
    // Failing to write the pattern must not end the walk with an exception.
    ASSERT_NO_THROW(pattern->Accept(visitor));
    // Only the 1118000 of the pattern space's missing base reaches the handler.
    EXPECT_EQ(fReported.size(), 1u);
    // No new pattern exists, so none may be recorded: a user of the pattern goes on using the same
    // one.
    EXPECT_EQ(Recorded(visitor, pattern), nullptr);
    // The cell is the pattern's own parsed content, with the default in place.
    EXPECT_EQ(pattern->GetContent(), cell);
    EXPECT_EQ(path->GetFillColor().GetColorSpace(), calRGB);
    // The default is put into the parsed cell in memory, and the document itself stays unmodified.
    EXPECT_FALSE(readOnly.IsModified());
}

}  // namespace
