// The resource manager over documents of the file layer: look-ups with
// inheritance, names for written content, the rewrite of the Resources
// dictionary after a writing pass, shared dictionaries and default spaces.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GName.h"
#include "GOObjectFactory.h"
#include "GOResourceManager.h"
#include "GOSimpleException.h"
#include "GOCalibratedRGBSpace.h"
#include "GODeviceCMYKSpace.h"
#include "GOTilingColorSpace.h"
#include "GTable.h"
#include "ObjectModelTestSupport.h"

namespace {

// Resources of one chosen class that the tests construct directly over an object. Together with
// Enter they decide beforehand which pointer a look-up or a name request has to deal with.
typedef omtest::Concrete<GOImageResource> RMTestImage;
typedef omtest::Concrete<GOExtGStateResource> RMTestGState;
typedef omtest::Concrete<GOShadingResource> RMTestShading;
typedef omtest::Concrete<GOPropertiesResource> RMTestProperties;
typedef omtest::Concrete<GOFontResource> RMTestFont;
typedef omtest::Concrete<GOCalibratedRGBSpace> RMTestSpace;
typedef omtest::Concrete<GOTilingColorSpace> RMTestTiling;

// A resource of no category.
class RMTestPlain : public GOResource {
public:
    using GOResource::GOResource;
    void Accept(GOVisitor&) override {}
    GOObject* Clone(GOCloneStrategy&) const override { return new RMTestPlain(*this); }
};

// Every key of a dictionary, in the dictionary's order.
std::vector<std::string> RMTestKeys(const GADict& dict) {
    // Unlike a sorted list, this one also lets a test check order, for example that an aborted
    // pass leaves the categories in their former sequence.
    std::vector<std::string> keys;
    GADictIterator it(dict);
    GName key("");
    while (it.NextKey(key)) keys.emplace_back(key.GetText().CString());
    return keys;
}

bool RMTestHasKey(const GADict& dict, const char* key) { return dict.Has(GName(key)); }

GADict RMTestSub(const GADict& dict, const char* key) {
    GADict sub;
    dict.GetDict(sub, GName(key));
    return sub;
}

class GOResourceManagerTest : public ::testing::Test {
protected:
    // The layers must stand before the document is opened, and a fresh factory gives each test an
    // empty cache. The raw fFactory pointer is just a shortcut to the installed instance and is
    // not deleted here.
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(InitializeObjectLayer());
        GOObjectFactory::SetInstance(new GOObjectFactory());
        fFactory = GOObjectFactory::GetInstance();
        fDoc.Open();
    }
    // The factory goes before the document because its cached resources refer to the document's
    // objects. fDoc is a member and outlives this method, so its handle is reset before the object
    // layer ends.
    void TearDown() override {
        GOObjectFactory::SetInstance(nullptr);
        fDoc.Close();
        fDoc.Reset();
        TerminateObjectLayer();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    // The mode carries meaning in these tests: a direct dictionary belongs to one holder and is
    // written in place, while an indirect one may be shared and has to be copied before a pass
    // writes to it.
    GADict Dict(int32_t mode = kGADirect) { return GADict(fDoc, mode); }
    GAName Name(const char* text) { return GAName(fDoc, GBuffer(text), kGADirect); }
    // A shading resource reads its type when it is made.
    GADict ShadingDict() {
        GADict dict(fDoc, kGAIndirect);
        dict.Put(GName("ShadingType"), GANumber(fDoc, 2, kGADirect));
        return dict;
    }
    GAStream Stream() {
        GTable<GAFilter> none;
        return GAStream(fDoc, GADict(fDoc, kGADirect), GBuffer("q Q"), none, kGAIndirect);
    }
    // A resource of class R over `object`, entered into the factory's cache.
    template <class R>
    R* Enter(const GAObject& object) {
        // Once registered, this resource is what the factory finds for the object, so a test can
        // compare a look-up's result with the returned pointer.
        R* resource = new R(object);
        fFactory->RegisterResource(resource);
        return resource;
    }

    GOObjectFactory* fFactory = nullptr;
    GADoc fDoc;
};

// Returns the identifier of a GOSimpleException, or 0 when the call ends normally. Exceptions of
// other types pass through and fail the test, so they cannot be mistaken for the absence of an
// error.
int32_t RMTestThrownId(const std::function<void()>& call) {
    try {
        call();
    } catch (GOSimpleException& e) {
        return e.GetID();
    }
    return 0;
}

}  // namespace

// Each category reports a failed look-up under its own identifier, and an entry of the wrong type
// counts as missing: the dictionary under NotAStream gives the same 1111002 as a name that is not
// there.
TEST_F(GOResourceManagerTest, LookUpsFindEnteredResourcesAndRejectWrongKinds) {
    GADict resources = Dict();
    GADict xobjects = Dict();
    GAStream image = Stream();
    xobjects.Put(GName("Im1"), image);
    xobjects.Put(GName("NotAStream"), Dict());
    resources.Put(GName("XObject"), xobjects);
    RMTestImage* entered = Enter<RMTestImage>(image);

    GOResourceManager manager(resources);
    EXPECT_EQ(manager.GetXObject(GBuffer("Im1")), entered);
    EXPECT_EQ(manager.GetXObject(GBuffer("Im1")), entered);  // from the map
    EXPECT_EQ(RMTestThrownId([&] { manager.GetXObject(GBuffer("Missing")); }), 1111002);
    EXPECT_EQ(RMTestThrownId([&] { manager.GetXObject(GBuffer("NotAStream")); }), 1111002);
    // Im1 exists, but as an XObject. Names are separate per category, so the graphics state
    // look-up must not find it.
    EXPECT_EQ(RMTestThrownId([&] { manager.GetExtGState(GBuffer("Im1")); }), 1111000);
    EXPECT_EQ(RMTestThrownId([&] { manager.GetFont(GBuffer("F1")); }), 1111003);
    EXPECT_EQ(RMTestThrownId([&] { manager.GetProperties(GBuffer("P")); }), 1111004);
    EXPECT_EQ(RMTestThrownId([&] { manager.GetShading(GBuffer("S")); }), 1111005);
    EXPECT_EQ(RMTestThrownId([&] { manager.GetPattern(GBuffer("P")); }), 1111006);
    EXPECT_EQ(RMTestThrownId([&] { manager.GetColorSpace(GBuffer("C"), true, true); }), 1111001);
    // With the first flag false, a missing colour space is an ordinary answer of null; the line
    // before shows the same request throwing when the flag is true.
    EXPECT_EQ(manager.GetColorSpace(GBuffer("C"), false, true), nullptr);
}

// A form without an entry of its own borrows the page's. The page has to remember that use,
// because its own pass names nothing and the commit would otherwise drop an entry the form's
// content still needs.
TEST_F(GOResourceManagerTest, AFormFindsThePagesResourceAndThePageKeepsIt) {
    GADict pageResources = Dict();
    GADict pageX = Dict();
    GAStream used = Stream();
    GAStream unused = Stream();
    pageX.Put(GName("Shared"), used);
    pageX.Put(GName("Spare"), unused);
    pageResources.Put(GName("XObject"), pageX);
    RMTestImage* image = Enter<RMTestImage>(used);
    Enter<RMTestImage>(unused);

    GOResourceManager page(pageResources);
    // Created with new because the form has to end in the middle of the test, before the page
    // does. The false in SetParent leaves the page under the control of this scope.
    GOResourceManager* form = new GOResourceManager(fDoc);
    form->SetParent(&page, false);
    EXPECT_EQ(form->GetXObject(GBuffer("Shared")), image);

    // The pass is empty on purpose. Shared survives through the form's look-up alone, while Spare
    // was entered in the cache but never looked up and is dropped.
    page.BeginGeneration();
    page.Commit();
    const GADict after = RMTestSub(page.GetResourceDict(), "XObject");
    EXPECT_TRUE(RMTestHasKey(after, "Shared"));
    EXPECT_FALSE(RMTestHasKey(after, "Spare"));

    // A form that goes away no longer keeps the page's entries.
    delete form;
    page.BeginGeneration();
    page.Commit();
    // With its last entry gone, the category itself disappears from the dictionary instead of
    // staying behind empty.
    EXPECT_FALSE(RMTestHasKey(page.GetResourceDict(), "XObject"));
}

// The parents form a ring from a to b to c and back to a. A failed look-up must notice that it has
// come round and then report the usual error or null, whichever manager it started from.
TEST_F(GOResourceManagerTest, AChainOfParentsThatComesBackEnds) {
    GOResourceManager a(fDoc);
    GOResourceManager b(fDoc);
    GOResourceManager c(fDoc);
    a.SetParent(&b, false);
    b.SetParent(&c, false);
    c.SetParent(&a, false);
    EXPECT_EQ(RMTestThrownId([&] { a.GetXObject(GBuffer("Nowhere")); }), 1111002);
    EXPECT_EQ(RMTestThrownId([&] { b.GetColorSpace(GBuffer("Nowhere"), true, true); }), 1111001);
    EXPECT_EQ(c.GetColorSpace(GBuffer("Nowhere"), false, true), nullptr);
    // A manager that is its own parent.
    GOResourceManager self(fDoc);
    self.SetParent(&self, false);
    EXPECT_EQ(RMTestThrownId([&] { self.GetFont(GBuffer("F")); }), 1111003);
    // The links are cut before the managers leave scope, so that neither the ring nor the
    // self-reference still exists while the destructors run.
    self.SetParent(nullptr, false);
    c.SetParent(nullptr, false);
}

// The prefix for XObjects is X, and X1 and X2 are taken, so the first free number is 3. Asking
// again in the same pass must repeat the name and not move on to X4.
TEST_F(GOResourceManagerTest, ANewImageBesideX1AndX2IsNamedX3) {
    GADict resources = Dict();
    GADict xobjects = Dict();
    xobjects.Put(GName("X1"), Stream());
    xobjects.Put(GName("X2"), Stream());
    resources.Put(GName("XObject"), xobjects);
    RMTestImage* image = Enter<RMTestImage>(Stream());

    GOResourceManager manager(resources);
    manager.BeginGeneration();
    EXPECT_EQ(std::string(manager.GetResourceName(image).CString()), "X3");
    EXPECT_EQ(std::string(manager.GetResourceName(image).CString()), "X3");
    manager.Commit();
    const GADict after = RMTestSub(manager.GetResourceDict(), "XObject");
    // X1 and X2 still blocked their numbers when the name was chosen, but the pass never named
    // them, so the commit removes both and X3 remains alone.
    EXPECT_EQ(RMTestKeys(after), std::vector<std::string>{"X3"});
    GAObject stored;
    after.Get(stored, GName("X3"));
    // The entry refers to the image's own object; a copy would duplicate the stream in the
    // document.
    EXPECT_TRUE(stored.IsSameObject(image->GetObject()));
}

TEST_F(GOResourceManagerTest, EveryCategoryGetsItsPrefixAndUnknownKindsNoName) {
    struct Case {
        GOResource* resource;
        const char* name;
        const char* category;
    };
    GADict gstateDict = Dict(kGAIndirect);
    gstateDict.Put(GName("LW"), GANumber(fDoc, 2, kGADirect));
    GAArray spaceArray(fDoc, kGAIndirect);
    spaceArray.Append(Name("CalRGB"));
    // Each resource is the first of its category in an empty manager, so each number is 1. The
    // tiling pattern is the delicate row: it is a colour space by class, yet it has to go to
    // Pattern as Pa1 and not to ColorSpace as CS2.
    const Case cases[] = {
        {Enter<RMTestGState>(gstateDict), "GS1", "ExtGState"},
        {Enter<RMTestSpace>(spaceArray), "CS1", "ColorSpace"},
        {Enter<RMTestImage>(Stream()), "X1", "XObject"},
        {Enter<RMTestFont>(Dict(kGAIndirect)), "F1", "Font"},
        {Enter<RMTestProperties>(Dict(kGAIndirect)), "Prop1", "Properties"},
        {Enter<RMTestShading>(ShadingDict()), "Sh1", "Shading"},
        {Enter<RMTestTiling>(Stream()), "Pa1", "Pattern"},
    };
    GOResourceManager manager(fDoc);
    manager.BeginGeneration();
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(manager.GetResourceName(c.resource).CString()), c.name);
        // Checked before the commit: the entry is written as soon as the name is given out, and
        // the commit later just removes what was not named.
        EXPECT_TRUE(RMTestHasKey(RMTestSub(manager.GetResourceDict(), c.category), c.name)) << c.name;
    }
    RMTestPlain plain(Dict(kGAIndirect));
    // A resource that fits no category gets an empty name and no exception, so a caller has to
    // check for the empty name before writing it into content.
    EXPECT_TRUE(manager.GetResourceName(&plain).IsEmpty());
    manager.Commit();
    EXPECT_TRUE(manager.IsModified());  // the dictionary was made
}

// Graphics states are compared by content. Two separate objects with CA 0.5 share a name, the one
// with 0.25 gets another, and three resources end up as two entries.
TEST_F(GOResourceManagerTest, IdenticalGeneratedGraphicsStatesShareOneName) {
    GADict first = Dict(kGAIndirect);
    GADict second = Dict(kGAIndirect);
    GADict other = Dict(kGAIndirect);
    first.Put(GName("CA"), GANumber(fDoc, 0.5, kGADirect));
    second.Put(GName("CA"), GANumber(fDoc, 0.5, kGADirect));
    other.Put(GName("CA"), GANumber(fDoc, 0.25, kGADirect));
    GOResourceManager manager(fDoc);
    manager.BeginGeneration();
    const GBuffer a = manager.GetResourceName(Enter<RMTestGState>(first));
    const GBuffer b = manager.GetResourceName(Enter<RMTestGState>(second));
    const GBuffer c = manager.GetResourceName(Enter<RMTestGState>(other));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    manager.Commit();
    EXPECT_EQ(RMTestSub(manager.GetResourceDict(), "ExtGState").GetCount(), 2);
}

// Entries have three fates at a commit: DefaultRGB stays without having been used, CS7 and P0 go
// because the pass did not name them, and the ProcSet keeps its own names while gaining the
// missing ones.
TEST_F(GOResourceManagerTest, CommitKeepsDefaultsDropsUnusedAndCompletesTheProcSet) {
    GADict resources = Dict();
    GADict spaces = Dict();
    GAArray defaultRGB(fDoc, kGAIndirect);
    defaultRGB.Append(Name("CalRGB"));
    GAArray cs7(fDoc, kGAIndirect);
    cs7.Append(Name("CalGray"));
    spaces.Put(GName("DefaultRGB"), defaultRGB);
    spaces.Put(GName("CS7"), cs7);
    resources.Put(GName("ColorSpace"), spaces);
    GADict patterns = Dict();
    patterns.Put(GName("P0"), Stream());
    resources.Put(GName("Pattern"), patterns);
    GAArray procSet(fDoc, kGADirect);
    procSet.Append(Name("PDF"));
    procSet.Append(Name("Extra"));
    procSet.Append(Name("Text"));
    resources.Put(GName("ProcSet"), procSet);
    Enter<RMTestSpace>(cs7);

    GOResourceManager manager(resources);
    // This look-up comes before the pass and on the manager itself. It does not count as a use, so
    // CS7 is still dropped by the first commit.
    ASSERT_NE(manager.GetColorSpace(GBuffer("CS7"), true, true), nullptr);
    // The second round starts from the result of the first and must change nothing; in particular,
    // the image names may not be appended to the ProcSet twice.
    for (int round = 0; round < 2; ++round) {
        manager.BeginGeneration();
        manager.Commit();
        const GADict after = manager.GetResourceDict();
        EXPECT_EQ(RMTestKeys(RMTestSub(after, "ColorSpace")), std::vector<std::string>{"DefaultRGB"});
        EXPECT_FALSE(RMTestHasKey(after, "Pattern"));
        GAArray names;
        after.GetArray(names, GName("ProcSet"));
        std::vector<std::string> texts;
        for (int32_t i = 0; i < names.GetCount(); ++i) {
            GAName name;
            names.GetName(name, i);
            GBuffer text;
            name.GetString(text);
            texts.emplace_back(text.CString());
        }
        // PDF, Extra and Text keep their places, including the name outside the standard five.
        // Text is already present, so just the three image names are added, which makes six.
        EXPECT_EQ(texts, (std::vector<std::string>{"PDF", "Extra", "Text", "ImageB", "ImageC", "ImageI"}));
    }
    // The dropped space is looked up again from the (now pruned) dictionary.
    EXPECT_EQ(manager.GetColorSpace(GBuffer("CS7"), false, false), nullptr);
}

TEST_F(GOResourceManagerTest, AProcSetIsMadeWhenMissing) {
    GOResourceManager manager(fDoc);
    manager.BeginGeneration();
    manager.Commit();
    GAArray names;
    manager.GetResourceDict().GetArray(names, GName("ProcSet"));
    EXPECT_EQ(names.GetCount(), 5);
}

// Both the Resources dictionary and the XObject dictionary inside it are indirect, so a copy of
// the top level alone would still let page one change what page two uses.
TEST_F(GOResourceManagerTest, ASharedResourcesDictionaryIsCopiedBeforeWriting) {
    GADict shared = Dict(kGAIndirect);
    GADict sharedX = Dict(kGAIndirect);  // shared one level down as well
    GAStream old = Stream();
    sharedX.Put(GName("X1"), old);
    shared.Put(GName("XObject"), sharedX);
    Enter<RMTestImage>(old);
    RMTestImage* added = Enter<RMTestImage>(Stream());

    GOResourceManager pageOne(shared);
    GOResourceManager pageTwo(shared);
    EXPECT_NE(pageTwo.GetXObject(GBuffer("X1")), nullptr);
    pageOne.BeginGeneration();
    // The copy is made when the pass begins and not at the commit, because names are entered while
    // content is being written and would otherwise reach the shared dictionary.
    EXPECT_TRUE(pageOne.IsModified());
    EXPECT_FALSE(pageOne.GetResourceDict().IsSameObject(shared));
    pageOne.GetResourceName(added);
    pageOne.Commit();

    EXPECT_EQ(RMTestKeys(shared), std::vector<std::string>{"XObject"});
    EXPECT_EQ(RMTestKeys(sharedX), std::vector<std::string>{"X1"});
    // The copy began with X1, so the added image became X2. Page one never named X1, and its
    // commit removed it from the copy while the original above still has it.
    EXPECT_EQ(RMTestKeys(RMTestSub(pageOne.GetResourceDict(), "XObject")), std::vector<std::string>{"X2"});

    // With keep resources the dictionary itself is written.
    GOResourceManager glyph(shared);
    // This setting turns the copying off: the pass works on the shared dictionary itself, the
    // manager therefore does not count as modified, and the new ProcSet appears in the original.
    glyph.SetKeepResources(true);
    glyph.BeginGeneration();
    EXPECT_TRUE(glyph.GetResourceDict().IsSameObject(shared));
    EXPECT_FALSE(glyph.IsModified());
    glyph.Commit();
    EXPECT_TRUE(RMTestHasKey(shared, "ProcSet"));
}

// Naming writes to the dictionary during the pass, so an abort has to take back both a new entry
// in an existing category and a category that was made for the purpose.
TEST_F(GOResourceManagerTest, AnAbortedPassLeavesTheDictionaryAsItWas) {
    GADict resources = Dict();
    GADict xobjects = Dict();
    GAStream kept = Stream();
    xobjects.Put(GName("X1"), kept);
    resources.Put(GName("XObject"), xobjects);
    GADict spaces = Dict();
    spaces.Put(GName("CS7"), Name("DeviceRGB"));
    resources.Put(GName("ColorSpace"), spaces);
    RMTestImage* added = Enter<RMTestImage>(Stream());
    RMTestShading* shading = Enter<RMTestShading>(ShadingDict());

    GOResourceManager manager(resources);
    manager.BeginGeneration();
    manager.GetResourceName(added);
    manager.GetResourceName(shading);
    // Confirms that there is something to undo: the Shading category did not exist before and was
    // created by the name request.
    EXPECT_TRUE(RMTestHasKey(resources, "Shading"));
    manager.AbortGeneration();
    EXPECT_EQ(RMTestKeys(resources), (std::vector<std::string>{"XObject", "ColorSpace"}));
    EXPECT_EQ(RMTestKeys(xobjects), std::vector<std::string>{"X1"});
    EXPECT_FALSE(manager.IsModified());

    // A commit without a pass prunes nothing either.
    manager.Commit();
    // No pass is open at this commit. Nothing has been named, and pruning on that basis would
    // empty the dictionary, so CS7 must stay and no ProcSet may be added.
    EXPECT_EQ(RMTestKeys(RMTestSub(resources, "ColorSpace")), std::vector<std::string>{"CS7"});
    EXPECT_FALSE(RMTestHasKey(resources, "ProcSet"));

    // An aborted pass over a shared dictionary goes back to it.
    GADict shared = Dict(kGAIndirect);
    GOResourceManager page(shared);
    page.BeginGeneration();
    page.GetResourceName(added);
    page.AbortGeneration();
    // For a shared dictionary the abort discards the copy. The manager must point to the original
    // object again, which never received the entry and is still empty.
    EXPECT_TRUE(page.GetResourceDict().IsSameObject(shared));
    EXPECT_FALSE(page.IsModified());
    EXPECT_EQ(shared.GetCount(), 0);
}

// The answer for an operand has two parts: the returned space, and the pattern space kept by the
// manager. A pattern space returns null, so a caller has to ask GetPatternSpace to learn whether
// there is an underlying space.
TEST_F(GOResourceManagerTest, OperandColourSpaces) {
    GADict resources = Dict();
    GADict spaces = Dict();
    GAArray patternRGB(fDoc, kGAIndirect);
    patternRGB.Append(Name("Pattern"));
    patternRGB.Append(Name("DeviceRGB"));
    GAArray patternOnly(fDoc, kGAIndirect);
    patternOnly.Append(Name("Pattern"));
    GAArray badFamily(fDoc, kGAIndirect);
    badFamily.Append(GANumber(fDoc, 1, kGADirect));
    spaces.Put(GName("PRGB"), patternRGB);
    spaces.Put(GName("P"), patternOnly);
    spaces.Put(GName("Bad"), badFamily);
    resources.Put(GName("ColorSpace"), spaces);
    RMTestSpace* patternSpace = Enter<RMTestSpace>(patternRGB);

    GOResourceManager manager(resources);
    struct Case {
        const char* name;
        GOColorSpaceResource* expected;
    };
    // The dictionary has none of these names, so both the full device names and the inline image
    // abbreviations lead to the factory's device spaces.
    const Case devices[] = {
        {"DeviceCMYK", fFactory->GetDeviceCMYKSpace()}, {"CMYK", fFactory->GetDeviceCMYKSpace()},
        {"DeviceRGB", fFactory->GetDeviceRGBSpace()},   {"RGB", fFactory->GetDeviceRGBSpace()},
        {"DeviceGray", fFactory->GetDeviceGraySpace()}, {"G", fFactory->GetDeviceGraySpace()},
    };
    for (const Case& c : devices) EXPECT_EQ(manager.GetColorSpaceForOperand(GBuffer(c.name)), c.expected) << c.name;
    EXPECT_TRUE(fFactory->GetDeviceCMYKSpace()->GetTypeSet().Intersects(GOTypeSet(GODeviceCMYKSpace::kKind)));

    EXPECT_EQ(manager.GetColorSpaceForOperand(GBuffer("PRGB")), nullptr);
    // [/Pattern /DeviceRGB] has an underlying space, so its resource is kept. The plain name
    // Pattern and the array [/Pattern] have none, and each of them must clear what an earlier
    // operand left behind.
    EXPECT_EQ(manager.GetPatternSpace(), patternSpace);
    EXPECT_EQ(manager.GetColorSpaceForOperand(GBuffer("Pattern")), nullptr);
    EXPECT_EQ(manager.GetPatternSpace(), nullptr);
    EXPECT_EQ(manager.GetColorSpaceForOperand(GBuffer("P")), nullptr);
    EXPECT_EQ(manager.GetPatternSpace(), nullptr);
    EXPECT_EQ(RMTestThrownId([&] { manager.GetColorSpaceForOperand(GBuffer("Nothing")); }), 1111001);
    // The first element of this array is a number where the family name belongs. That is a damaged
    // object and raises an exception, unlike a pattern space, which quietly gives null.
    EXPECT_THROW(manager.GetColorSpaceForOperand(GBuffer("Bad")), GException);

    // A form without the entry takes the page's pattern space.
    GOResourceManager form(fDoc);
    form.SetParent(&manager, false);
    EXPECT_EQ(form.GetColorSpaceForOperand(GBuffer("PRGB")), nullptr);
    EXPECT_EQ(form.GetPatternSpace(), patternSpace);
    form.SetParent(nullptr, false);

    // The abbreviations of inline images are resource names in "cs": a
    // resource of that name wins over the device space, also one of the
    // parent's and a pattern space.
    GADict named = Dict();
    GADict namedSpaces = Dict();
    GAArray calGray(fDoc, kGAIndirect);
    calGray.Append(Name("CalGray"));
    calGray.Append(Dict());
    namedSpaces.Put(GName("G"), calGray);
    // The name RGB leads to a pattern space here. The expected answer is therefore null with a
    // pattern space kept, and not DeviceRGB, which would show that the abbreviation had been tried
    // first.
    namedSpaces.Put(GName("RGB"), patternRGB);
    named.Put(GName("ColorSpace"), namedSpaces);
    RMTestSpace* grayResource = Enter<RMTestSpace>(calGray);
    GOResourceManager own(named);
    EXPECT_EQ(own.GetColorSpaceForOperand(GBuffer("G")), grayResource);
    EXPECT_EQ(own.GetColorSpaceForOperand(GBuffer("RGB")), nullptr);
    EXPECT_EQ(own.GetPatternSpace(), patternSpace);
    // CMYK is not in this dictionary and falls back to the device space. It also follows a pattern
    // operand, so the next check can show that an ordinary space clears the kept pattern space.
    EXPECT_EQ(own.GetColorSpaceForOperand(GBuffer("CMYK")), fFactory->GetDeviceCMYKSpace());
    EXPECT_EQ(own.GetPatternSpace(), nullptr);
    EXPECT_EQ(own.GetColorSpaceForOperand(GBuffer("DeviceGray")), fFactory->GetDeviceGraySpace());
    GOResourceManager child(fDoc);
    child.SetParent(&own, false);
    EXPECT_EQ(child.GetColorSpaceForOperand(GBuffer("G")), grayResource);
    child.SetParent(nullptr, false);
}

// The setter writes to the dictionary at once, outside a pass, and creates the ColorSpace category
// if needed. Passing null removes the entry, after which the getter must not return the earlier
// space.
TEST_F(GOResourceManagerTest, DefaultSpacesAreSetReadAndRemoved) {
    GOResourceManager manager(fDoc);
    EXPECT_EQ(manager.GetDefaultRGB(), nullptr);
    GAArray calRGB(fDoc, kGAIndirect);
    calRGB.Append(Name("CalRGB"));
    RMTestSpace* space = Enter<RMTestSpace>(calRGB);
    manager.SetDefaultRGB(space);
    EXPECT_EQ(manager.GetDefaultRGB(), space);
    EXPECT_TRUE(RMTestHasKey(RMTestSub(manager.GetResourceDict(), "ColorSpace"), "DefaultRGB"));
    EXPECT_EQ(manager.GetDefaultGray(), nullptr);
    EXPECT_EQ(manager.GetDefaultCMYK(), nullptr);
    manager.SetDefaultRGB(nullptr);
    EXPECT_FALSE(RMTestHasKey(RMTestSub(manager.GetResourceDict(), "ColorSpace"), "DefaultRGB"));
    EXPECT_EQ(manager.GetDefaultRGB(), nullptr);
}

// The category dictionary is copied but its names stay the same, so later writing through the
// manager does not change the source.
TEST_F(GOResourceManagerTest, ImportedCategoriesAreCopies) {
    GADict source = Dict(kGAIndirect);
    GADict fonts = Dict(kGAIndirect);
    fonts.Put(GName("F1"), Dict(kGAIndirect));
    source.Put(GName("Font"), fonts);
    source.Put(GName("ProcSet"), GAArray(fDoc, kGADirect));
    GOResourceManager manager(fDoc);
    manager.ImportCategories(source);
    const GADict target = manager.GetResourceDict();
    // ProcSet is an array of names and not a category of resources, so it is not taken over.
    EXPECT_EQ(RMTestKeys(target), std::vector<std::string>{"Font"});
    const GADict copied = RMTestSub(target, "Font");
    EXPECT_FALSE(copied.IsSameObject(fonts));
    EXPECT_EQ(RMTestKeys(copied), std::vector<std::string>{"F1"});
}

TEST_F(GOResourceManagerTest, SetResourceDictForgetsWhatWasLookedUp) {
    GADict first = Dict();
    GADict x = Dict();
    GAStream image = Stream();
    x.Put(GName("Im"), image);
    first.Put(GName("XObject"), x);
    Enter<RMTestImage>(image);
    GOResourceManager manager(first);
    // This first look-up puts the image into the manager's map. Without it the test would not show
    // that replacing the dictionary also clears the map, which would otherwise go on answering for
    // Im.
    EXPECT_NE(manager.GetXObject(GBuffer("Im")), nullptr);
    manager.SetResourceDict(Dict());
    EXPECT_EQ(RMTestThrownId([&] { manager.GetXObject(GBuffer("Im")); }), 1111002);
}

// The flag of SetParent decides ownership: the child owns its parent (true), while the grandchild
// merely refers to the child (false). Deleting the child must therefore delete upwards and clear
// the link from below, or the grandchild would keep a dangling pointer.
TEST_F(GOResourceManagerTest, AnOwnedParentGoesWithItsChild) {
    GOResourceManager* child = new GOResourceManager(fDoc);
    GOResourceManager* parent = new GOResourceManager(fDoc);
    GOResourceManager* grandChild = new GOResourceManager(fDoc);
    grandChild->SetParent(child, false);
    child->SetParent(parent, true);
    delete child;  // deletes the parent; the grandchild is left without one
    EXPECT_EQ(grandChild->GetParent(), nullptr);
    delete grandChild;
}
