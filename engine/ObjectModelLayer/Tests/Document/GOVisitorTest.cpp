// Visitor dispatch: which visit each kind's Accept calls, the default
// forwarding of GOVDefault, and the guard every Accept puts around a visit.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "GOAnnotation.h"
#include "GOAppearanceContent.h"
#include "GOBeginCompatibility.h"
#include "GOBookmark.h"
#include "GOCalibratedGraySpace.h"
#include "GOCalibratedRGBSpace.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingGroup.h"
#include "GOColorRetouchLayer.h"
#include "GODeviceCMYKSpace.h"
#include "GODeviceGraySpace.h"
#include "GODeviceNSpace.h"
#include "GODeviceRGBSpace.h"
#include "GODocument.h"
#include "GOEndCompatibility.h"
#include "GOExtGStateResource.h"
#include "GOFontResource.h"
#include "GOForm.h"
#include "GOFormContent.h"
#include "GOFormResource.h"
#include "GOICCSpace.h"
#include "GOImage.h"
#include "GOImageResource.h"
#include "GOIndexedSpace.h"
#include "GOInlineImage.h"
#include "GOInlinePS.h"
#include "GOInteractiveFormField.h"
#include "GOLabSpace.h"
#include "GOMMFontResource.h"
#include "GOMark.h"
#include "GOMarkedClipSequence.h"
#include "GOMarkedContainer.h"
#include "GOMarkedContainerContent.h"
#include "GOPSXObject.h"
#include "GOPSXObjectResource.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GOPath.h"
#include "GOPropertiesResource.h"
#include "GOSeparationSpace.h"
#include "GOShading.h"
#include "GOShadingColorSpace.h"
#include "GOShadingResource.h"
#include "GOSignatureField.h"
#include "GOSimpleFontResource.h"
#include "GOSoftMaskContent.h"
#include "GOSubPath.h"
#include "GOSubPathEditable.h"
#include "GOText.h"
#include "GOTextClippingGroup.h"
#include "GOTextField.h"
#include "GOTilingBaseSpace.h"
#include "GOTilingColorSpace.h"
#include "GOTilingPatternContent.h"
#include "GOTrueTypeFontResource.h"
#include "GOType0FontResource.h"
#include "GOType1FontResource.h"
#include "GOType3FontResource.h"
#include "GOType3GlyphContent.h"
#include "GOUncoloredTilingColorSpace.h"
#include "GOUnknownObject.h"
#include "GOXObject.h"
#include "GOXObjectResource.h"

#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GANumber.h"
#include "GAObject.h"
#include "GAObjectLayer.h"
#include "GName.h"
#include "GOObjectFactory.h"
#include "GException.h"
#include "GOSimpleException.h"
#include "ObjectModelTestSupport.h"

namespace {

// Checks which visitor methods run, and in what order, when a visitor is passed to an object's
// Accept. A table pairs each kind's name with its expected visit log, and this function turns such
// a name into a new object owned by the caller. The loop tests build one object per row, run a
// fresh visitor over it and compare what the visitor recorded. The later tests put a throwing
// visitor and a counting handler together to show what Accept does with an exception. The
// fixture's object layer and document must be up before objects are made, because the shading
// kinds read a dictionary in that document.
GOObject* VisitorTestMake(const std::string& name, const GAObject& object, const GAObject& shading) {
    if (name == "GOAnnotation") return new omtest::Concrete<GOAnnotation>();
    if (name == "GOAppearanceContent") return new omtest::Concrete<GOAppearanceContent>();
    if (name == "GOBeginCompatibility") return new omtest::Concrete<GOBeginCompatibility>();
    if (name == "GOBookmark") return new GOBookmark(GADict());
    if (name == "GOCalibratedGraySpace") return new omtest::Concrete<GOCalibratedGraySpace>(object);
    if (name == "GOCalibratedRGBSpace") return new omtest::Concrete<GOCalibratedRGBSpace>(object);
    if (name == "GOClipPath") return new omtest::Concrete<GOClipPath>();
    if (name == "GOClipText") return new omtest::Concrete<GOClipText>();
    if (name == "GOClippingGroup") return new omtest::Concrete<GOClippingGroup>();
    // The document passed here is a default-made one, not the fixture's open document, so the
    // layer is tested for dispatch alone. Its row is the same as that of GOMarkedContainer: it has
    // no visit of its own name.
    if (name == "GOColorRetouchLayer") return new omtest::Concrete<GOColorRetouchLayer>(0, GADoc());
    if (name == "GODeviceCMYKSpace") return new omtest::Concrete<GODeviceCMYKSpace>(object);
    if (name == "GODeviceGraySpace") return new omtest::Concrete<GODeviceGraySpace>(object);
    if (name == "GODeviceNSpace") return new omtest::Concrete<GODeviceNSpace>(object);
    if (name == "GODeviceRGBSpace") return new omtest::Concrete<GODeviceRGBSpace>(object);
    if (name == "GODocument") return new omtest::Concrete<GODocument>();
    if (name == "GOEndCompatibility") return new omtest::Concrete<GOEndCompatibility>();
    if (name == "GOExtGStateResource") return new omtest::Concrete<GOExtGStateResource>(object);
    if (name == "GOFontResource") return new omtest::Concrete<GOFontResource>(object);
    if (name == "GOForm") return new omtest::Concrete<GOForm>();
    if (name == "GOFormContent") return new omtest::Concrete<GOFormContent>();
    if (name == "GOFormResource") return new omtest::Concrete<GOFormResource>(object);
    if (name == "GOICCSpace") return new omtest::Concrete<GOICCSpace>(object);
    // Two objects are made, but only the image is handed back. The visitor is passed to the image
    // alone, and its row holds no resource visit, so Accept on the image does not walk into its
    // resource.
    if (name == "GOImage") return new GOImage(new GOImageResource(object));
    if (name == "GOImageResource") return new omtest::Concrete<GOImageResource>(object);
    if (name == "GOIndexedSpace") return new omtest::Concrete<GOIndexedSpace>(object);
    if (name == "GOInlineImage") return new GOInlineImage();
    if (name == "GOInlinePS") return new GOInlinePS();
    if (name == "GOInteractiveFormField") return new omtest::Concrete<GOInteractiveFormField>();
    if (name == "GOLabSpace") return new omtest::Concrete<GOLabSpace>(object);
    if (name == "GOMMFontResource") return new omtest::Concrete<GOMMFontResource>(object);
    if (name == "GOMark") return new omtest::Concrete<GOMark>();
    if (name == "GOMarkedClipSequence") return new omtest::Concrete<GOMarkedClipSequence>();
    if (name == "GOMarkedContainer") return new omtest::Concrete<GOMarkedContainer>();
    if (name == "GOMarkedContainerContent") return new omtest::Concrete<GOMarkedContainerContent>();
    if (name == "GOPSXObject") return new omtest::Concrete<GOPSXObject>();
    if (name == "GOPSXObjectResource") return new omtest::Concrete<GOPSXObjectResource>(object);
    if (name == "GOPage") return new omtest::Concrete<GOPage>();
    if (name == "GOPageContent") return new omtest::Concrete<GOPageContent>();
    if (name == "GOPath") return new omtest::Concrete<GOPath>();
    if (name == "GOPropertiesResource") return new omtest::Concrete<GOPropertiesResource>(object);
    if (name == "GOSeparationSpace") return new omtest::Concrete<GOSeparationSpace>(object);
    // Takes `shading` where the other branches take `object`: the inner resource needs a
    // ShadingType entry to read while it is constructed.
    if (name == "GOShading") return new GOShading(new GOShadingResource(shading));
    if (name == "GOShadingColorSpace") return new omtest::Concrete<GOShadingColorSpace>(object);
    if (name == "GOShadingResource") return new GOShadingResource(shading);
    if (name == "GOSignatureField") return new omtest::Concrete<GOSignatureField>();
    if (name == "GOSimpleFontResource") return new omtest::Concrete<GOSimpleFontResource>(object);
    if (name == "GOSoftMaskContent") return new omtest::Concrete<GOSoftMaskContent>();
    if (name == "GOSubPath") return new omtest::Concrete<GOSubPath>();
    if (name == "GOSubPathEditable") return new omtest::Concrete<GOSubPathEditable>();
    if (name == "GOText") return new omtest::Concrete<GOText>();
    if (name == "GOTextClippingGroup") return new omtest::Concrete<GOTextClippingGroup>();
    if (name == "GOTextField") return new omtest::Concrete<GOTextField>();
    if (name == "GOTilingBaseSpace") return new omtest::Concrete<GOTilingBaseSpace>(object);
    if (name == "GOTilingColorSpace") return new omtest::Concrete<GOTilingColorSpace>(object);
    if (name == "GOTilingPatternContent") return new omtest::Concrete<GOTilingPatternContent>();
    if (name == "GOTrueTypeFontResource") return new omtest::Concrete<GOTrueTypeFontResource>(object);
    if (name == "GOType0FontResource") return new omtest::Concrete<GOType0FontResource>(object);
    if (name == "GOType1FontResource") return new omtest::Concrete<GOType1FontResource>(object);
    if (name == "GOType3FontResource") return new omtest::Concrete<GOType3FontResource>(object);
    if (name == "GOType3GlyphContent") return new omtest::Concrete<GOType3GlyphContent>();
    if (name == "GOUncoloredTilingColorSpace") return new omtest::Concrete<GOUncoloredTilingColorSpace>(object);
    if (name == "GOUnknownObject") return new omtest::Concrete<GOUnknownObject>();
    if (name == "GOXObject") return new omtest::Concrete<GOXObject>();
    if (name == "GOXObjectResource") return new omtest::Concrete<GOXObjectResource>(object);
    // A name with no branch above gives null. EveryKindCallsItsVisitAndTheDefaultsForward reports
    // that by name before it calls Accept. A new kind therefore needs both a branch here and a row
    // in the table, spelled alike.
    return nullptr;
}

// One kind and the result expected of it. The rows drive three tests, so a change to one row can
// affect all of them.
struct VisitorTestRow {
    // Serves as the key for VisitorTestMake, as the label in failure messages and as the name
    // looked up in the set of painting elements. The comparison is exact, including case.
    const char* name;
    bool resource;
    // The complete log of one Accept call, in call order. It is compared as a whole vector, so a
    // missing, extra, repeated or reordered visit fails the test.
    std::vector<std::string> visits;
};

// Returns a reference to one shared table, which stays valid until the program ends, so the loops
// can hold references to its rows.
const std::vector<VisitorTestRow>& VisitorTestRows() {
    // Built on the first call only. A row starts with the most specific visit and goes on to the
    // more general ones the defaults forward to. GOMMFontResource, for example, goes from
    // VisitMMFontResource to VisitFontResource, VisitResource and VisitObject. A kind without a
    // visit of its own starts further along: GOBookmark has VisitObject alone. End visits come
    // last, and where there are two, the specific one again comes first: GOFormContent ends with
    // EndFormContent, then EndContent, not in the mirrored order of its begin visits.
    static const std::vector<VisitorTestRow> rows = {
        {"GOAnnotation", false, {"VisitAnnotation", "VisitObject"}},
        {"GOAppearanceContent", false, {"BeginContent", "VisitObject", "EndContent"}},
        {"GOBeginCompatibility", false, {"VisitBeginCompatibility", "VisitContentObject", "VisitObject"}},
        {"GOBookmark", false, {"VisitObject"}},
        {"GOCalibratedGraySpace", true, {"VisitColorSpaceResource", "VisitResource", "VisitObject"}},
        {"GOCalibratedRGBSpace", true, {"VisitColorSpaceResource", "VisitResource", "VisitObject"}},
        {"GOClipPath", false, {"VisitClipPath", "VisitPathBase", "VisitClippingObject", "VisitContentObject", "VisitObject"}},
        {"GOClipText", false, {"VisitClipText", "VisitTextBase", "VisitClippingObject", "VisitContentObject", "VisitObject"}},
        {"GOClippingGroup", false, {"BeginClippingGroup", "VisitClippingObject", "VisitContentObject", "VisitObject", "EndClippingGroup"}},
        {"GOColorRetouchLayer", false, {"BeginMarkedContainer", "VisitContentObject", "VisitObject", "EndMarkedContainer"}},
        {"GODeviceCMYKSpace", true, {"VisitColorSpaceResource", "VisitResource", "VisitObject"}},
        {"GODeviceGraySpace", true, {"VisitColorSpaceResource", "VisitResource", "VisitObject"}},
        {"GODeviceNSpace", true, {"VisitColorSpaceResource", "VisitResource", "VisitObject"}},
        {"GODeviceRGBSpace", true, {"VisitColorSpaceResource", "VisitResource", "VisitObject"}},
        {"GODocument", false, {"VisitDocument", "VisitObject"}},
        {"GOEndCompatibility", false, {"VisitEndCompatibility", "VisitContentObject", "VisitObject"}},
        {"GOExtGStateResource", true, {"VisitExtGStateResource", "VisitResource", "VisitObject"}},
        {"GOFontResource", true, {"VisitFontResource", "VisitResource", "VisitObject"}},
        {"GOForm", false, {"BeginForm", "VisitXObject", "VisitElement", "VisitContentObject", "VisitObject", "EndForm"}},
        {"GOFormContent", false, {"BeginFormContent", "BeginContent", "VisitObject", "EndFormContent", "EndContent"}},
        {"GOFormResource", true, {"VisitFormResource", "VisitXObjectResource", "VisitResource", "VisitObject"}},
        {"GOICCSpace", true, {"VisitColorSpaceResource", "VisitResource", "VisitObject"}},
        {"GOImage", false, {"VisitImage", "VisitXObject", "VisitElement", "VisitContentObject", "VisitObject"}},
        {"GOImageResource", true, {"VisitImageResource", "VisitXObjectResource", "VisitResource", "VisitObject"}},
        {"GOIndexedSpace", true, {"VisitColorSpaceResource", "VisitResource", "VisitObject"}},
        {"GOInlineImage", false, {"VisitInlineImage", "VisitElement", "VisitContentObject", "VisitObject"}},
        {"GOInlinePS", false, {"VisitInlinePS", "VisitContentObject", "VisitObject"}},
        {"GOInteractiveFormField", false, {"VisitObject"}},
        {"GOLabSpace", true, {"VisitColorSpaceResource", "VisitResource", "VisitObject"}},
        {"GOMMFontResource", true, {"VisitMMFontResource", "VisitFontResource", "VisitResource", "VisitObject"}},
        {"GOMark", false, {"VisitMark", "VisitContentObject", "VisitObject"}},
        {"GOMarkedClipSequence", false, {"BeginMarkedClipSequence", "BeginClippingGroup", "VisitClippingObject", "VisitContentObject", "VisitObject", "EndMarkedClipSequence", "EndClippingGroup"}},
        {"GOMarkedContainer", false, {"BeginMarkedContainer", "VisitContentObject", "VisitObject", "EndMarkedContainer"}},
        {"GOMarkedContainerContent", false, {"BeginMarkedContainerContent", "BeginContent", "VisitObject", "EndMarkedContainerContent", "EndContent"}},
        {"GOPSXObject", false, {"VisitPSXObject", "VisitXObject", "VisitElement", "VisitContentObject", "VisitObject"}},
        {"GOPSXObjectResource", true, {"VisitXObjectResource", "VisitResource", "VisitObject"}},
        {"GOPage", false, {"BeginPage", "VisitObject", "EndPage"}},
        {"GOPageContent", false, {"BeginPageContent", "BeginContent", "VisitObject", "EndPageContent", "EndContent"}},
        {"GOPath", false, {"VisitPath", "VisitPathBase", "VisitElement", "VisitContentObject", "VisitObject"}},
        {"GOPropertiesResource", true, {"VisitPropertiesResource", "VisitResource", "VisitObject"}},
        {"GOSeparationSpace", true, {"VisitColorSpaceResource", "VisitResource", "VisitObject"}},
        {"GOShading", false, {"VisitShading", "VisitElement", "VisitContentObject", "VisitObject"}},
        {"GOShadingColorSpace", true, {"VisitColorSpaceResource", "VisitResource", "VisitObject"}},
        {"GOShadingResource", true, {"VisitShadingResource", "VisitResource", "VisitObject"}},
        {"GOSignatureField", false, {"VisitObject"}},
        {"GOSimpleFontResource", true, {"VisitFontResource", "VisitResource", "VisitObject"}},
        {"GOSoftMaskContent", false, {"BeginContent", "VisitObject", "EndContent"}},
        {"GOSubPath", false, {"VisitSubPath", "VisitContentObject", "VisitObject"}},
        {"GOSubPathEditable", false, {"VisitSubPath", "VisitContentObject", "VisitObject"}},
        {"GOText", false, {"VisitText", "VisitTextBase", "VisitElement", "VisitContentObject", "VisitObject"}},
        {"GOTextClippingGroup", false, {"BeginTextClippingGroup", "BeginClippingGroup", "VisitClippingObject", "VisitContentObject", "VisitObject", "EndTextClippingGroup", "EndClippingGroup"}},
        {"GOTextField", false, {"VisitObject"}},
        {"GOTilingBaseSpace", true, {"VisitColorSpaceResource", "VisitResource", "VisitObject"}},
        {"GOTilingColorSpace", true, {"VisitColorSpaceResource", "VisitResource", "VisitObject"}},
        {"GOTilingPatternContent", false, {"BeginTilingPatternContent", "BeginContent", "VisitObject", "EndTilingPatternContent", "EndContent"}},
        {"GOTrueTypeFontResource", true, {"VisitTrueTypeFontResource", "VisitFontResource", "VisitResource", "VisitObject"}},
        {"GOType0FontResource", true, {"VisitType0FontResource", "VisitFontResource", "VisitResource", "VisitObject"}},
        {"GOType1FontResource", true, {"VisitType1FontResource", "VisitFontResource", "VisitResource", "VisitObject"}},
        {"GOType3FontResource", true, {"BeginType3FontResource", "VisitFontResource", "VisitResource", "VisitObject", "EndType3FontResource"}},
        {"GOType3GlyphContent", false, {"BeginType3GlyphContent", "BeginContent", "VisitObject", "EndType3GlyphContent", "EndContent"}},
        {"GOUncoloredTilingColorSpace", true, {"VisitColorSpaceResource", "VisitResource", "VisitObject"}},
        {"GOUnknownObject", false, {"VisitUnknownObject", "VisitContentObject", "VisitObject"}},
        {"GOXObject", false, {"VisitXObject", "VisitElement", "VisitContentObject", "VisitObject"}},
        {"GOXObjectResource", true, {"VisitXObjectResource", "VisitResource", "VisitObject"}},
    };
    return rows;
}

// Every kind over no PDF object, but the shading kinds, which read their
// type when they are made, over `shading`.
std::unique_ptr<GOObject> VisitorTestObject(const VisitorTestRow& row, const GAObject& shading) {
    // The smart pointer takes ownership at once, so each object made in a loop is gone by the end
    // of its turn, well before TearDown closes the document. A null from VisitorTestMake passes
    // through unchanged.
    return std::unique_ptr<GOObject>(VisitorTestMake(row.name, GAObject(), shading));
}

// The object layer and a document holding a shading dictionary.
class GOVisitorTest : public ::testing::Test {
protected:
    // The order matters: the file layer and the object layer come first, then the factory, then
    // the document, and last the dictionary that lives in the document.
    void SetUp() override {
        RegisterFileLayer();
        // A fatal failure here leaves SetUp at once and the test body is not run, but GoogleTest
        // still calls TearDown.
        ASSERT_TRUE(InitializeObjectLayer());
        // Each test installs a factory of its own, and TearDown takes it out again by setting
        // null.
        GOObjectFactory::SetInstance(new GOObjectFactory());
        fDoc.Open();
        // Needs the open document, since the dictionary is created in it as an indirect object.
        fShading = GADict(fDoc, kGAIndirect);
        // The number is direct, so it is stored inside the dictionary and not as a separate
        // object. In PDF, shading type 2 is the axial shading.
        fShading.Put(GName("ShadingType"), GANumber(fDoc, 2, kGADirect));
    }
    // Takes things down from the inside out: first the handle to an object in the document, then
    // the factory, the document and finally the layer they rest on.
    void TearDown() override {
        // Assigning an empty dictionary drops the reference into the document before it closes. As
        // a member, fShading would otherwise keep it until the fixture is destroyed, which is
        // after TearDown.
        fShading = GADict();
        GOObjectFactory::SetInstance(nullptr);
        fDoc.Close();
        // Close ends the work with the document, but fDoc is still a member that outlives this
        // method. Resetting it here lets the handle go while the object layer is still running.
        fDoc.Reset();
        TerminateObjectLayer();
        // Installs a default-made set of hooks, so that hooks set during one test do not carry
        // over into the next.
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    GADoc fDoc;
    // Holds a single entry, ShadingType. The loop tests pass it to VisitorTestObject for every
    // row, though only the two shading kinds use it.
    GADict fShading;
};

// Sees only what reaches VisitElement.
class VisitorTestElements : public GOVDefault {
public:
    // Both this and the exception handler are null. The loops over the table show that Accept
    // still dispatches each kind to a visitor that supplies neither.
    GOProcessingStrategy* GetProcessingStrategy() override { return nullptr; }
    GExceptionHandler* GetExceptionHandler() override { return nullptr; }
    // Does not call the base method, so forwarding stops here and the more general visits that
    // would follow are not reached through it.
    void VisitElement(GOElement* element) override { seen.push_back(element); }
    // Borrowed pointers in visiting order. They may be compared only while the visited object is
    // alive, which is why visitor and object share one loop turn.
    std::vector<GOElement*> seen;
};

// Sees only what reaches VisitObject, and the path parts.
class VisitorTestObjects : public GOVDefault {
public:
    GOProcessingStrategy* GetProcessingStrategy() override { return nullptr; }
    GExceptionHandler* GetExceptionHandler() override { return nullptr; }
    // The general end of the forwarding chain: each row of the table reaches VisitObject exactly
    // once.
    void VisitObject(GOObject* object) override { seen.push_back(object); }
    // A side branch, not a link in the chain. This override forwards nothing, yet a GOPath must
    // still arrive at VisitObject, so the default VisitPath has to call VisitPathBase and then go
    // on to VisitElement itself. If the chain ran through VisitPathBase, `seen` would stay empty
    // for GOPath and GOClipPath.
    void VisitPathBase(GOPathBase* path) override { paths.push_back(path); }
    std::vector<GOObject*> seen;
    // Borrowed like `seen`, and may hold null when a visit is called directly with a null object.
    std::vector<GOPathBase*> paths;
};

// Swallows every engine exception and counts them; or throws them on.
class VisitorTestHandler : public GExceptionHandler {
public:
    // With true, Handle returns normally and the exception counts as dealt with. With false, it
    // leaves the handler again and passes on to whoever called Accept.
    explicit VisitorTestHandler(bool swallow) : fSwallow(swallow) {}
    // The three overrides share one body, so the count does not depend on which of them the guard
    // chooses for an exception.
    void HandleSimpleException(GSimpleException&) override { Handle(); }
    void HandleMemoryException(GMemoryException&) override { Handle(); }
    void HandleException(GException&) override { Handle(); }
    int32_t handled = 0;

private:
    // May be called only while an exception is being handled, that is, from inside the guard's
    // catch. A bare throw with no current exception ends the program.
    void Handle() {
        // Counted before the possible rethrow, so an exception that is thrown on is counted as
        // well.
        ++handled;
        // A throw without operand passes on the original exception object with its full type.
        // Throwing the GException reference instead would copy only the base part, and the test
        // that expects GOSimpleException would fail.
        if (!fSwallow) throw;
    }
    bool fSwallow;
};

// Throws from the visits it is told to.
class VisitorTestThrower : public omtest::TraceVisitor {
public:
    // The handler is borrowed. The tests declare it before the visitor, so it is destroyed after
    // it.
    explicit VisitorTestThrower(GExceptionHandler* handler) : TraceVisitor(handler) {}
    void BeginForm(GOForm* form) override {
        // The base call comes first, so the begin visit and everything it forwards to are already
        // in the log when the exception starts.
        TraceVisitor::BeginForm(form);
        if (throwInBegin) throw GOSimpleException(1110005);
    }
    // Throws on every call, unlike BeginForm. The flag only chooses the type of exception.
    void VisitPath(GOPath* path) override {
        TraceVisitor::VisitPath(path);
        // This type lies outside the engine's exception hierarchy, which is what separates it from
        // the throw below.
        if (throwForeign) throw std::runtime_error("not an engine exception");
        throw GOSimpleException(1110005);
    }
    // On by default, and both tests that visit a form rely on that without setting it.
    bool throwInBegin = true;
    bool throwForeign = false;
};

}  // namespace

TEST_F(GOVisitorTest, EveryKindCallsItsVisitAndTheDefaultsForward) {
    for (const VisitorTestRow& row : VisitorTestRows()) {
        std::unique_ptr<GOObject> object = VisitorTestObject(row, fShading);
        // Stops the test before a null object is dereferenced.
        ASSERT_NE(object, nullptr) << row.name;
        // A new visitor for each row, so its log starts empty and holds the visits of one object
        // only.
        omtest::TraceVisitor visitor;
        object->Accept(visitor);
        EXPECT_EQ(visitor.log, row.visits) << row.name;
    }
}

TEST_F(GOVisitorTest, AnElementVisitorSeesPaintingElementsButNoClipMarkOrSubPath) {
    // These are exactly the kinds whose table rows contain VisitElement. A new painting kind must
    // be added in both places.
    const std::set<std::string> elements = {"GOPath", "GOText",   "GOImage",       "GOForm",
                                            "GOPSXObject", "GOShading", "GOInlineImage", "GOXObject"};
    for (const VisitorTestRow& row : VisitorTestRows()) {
        std::unique_ptr<GOObject> object = VisitorTestObject(row, fShading);
        VisitorTestElements visitor;
        object->Accept(visitor);
        const bool expected = elements.count(row.name) > 0;
        // An ASSERT and not an EXPECT, because seen[0] is read below. For GOPath the size must be
        // 1. For GOClipPath it must be 0, since its forwarding goes through VisitClippingObject to
        // VisitContentObject and passes VisitElement by.
        ASSERT_EQ(visitor.seen.size(), expected ? 1u : 0u) << row.name;
        if (expected) {
            // Both sides are compared as GOObject pointers, which shows that the visitor was
            // handed the visited object itself and not one of its parts.
            EXPECT_EQ(static_cast<GOObject*>(visitor.seen[0]), object.get()) << row.name;
        }
    }
}

TEST_F(GOVisitorTest, AnObjectVisitorSeesEveryObjectOnceAndNoEndVisit) {
    for (const VisitorTestRow& row : VisitorTestRows()) {
        std::unique_ptr<GOObject> object = VisitorTestObject(row, fShading);
        VisitorTestObjects visitor;
        object->Accept(visitor);
        // One entry even for kinds with begin and end visits. GOFormContent makes five visits, of
        // which only the begin side forwards to VisitObject. A forwarding end visit would make the
        // size 2.
        ASSERT_EQ(visitor.seen.size(), 1u) << row.name;
        EXPECT_EQ(visitor.seen[0], object.get()) << row.name;
    }
}

TEST_F(GOVisitorTest, PathAndClipPathHandTheirPathPartOn) {
    omtest::Concrete<GOPath> path;
    omtest::Concrete<GOClipPath> clip;
    // One visitor serves both objects, so the order of the two Accept calls fixes the order of
    // `paths`.
    VisitorTestObjects visitor;
    path.Accept(visitor);
    clip.Accept(visitor);
    ASSERT_EQ(visitor.paths.size(), 2u);
    // The cast turns the object's address into that of its GOPathBase part. The two can differ
    // when a class has several bases, so the comparison has to be made on the part.
    EXPECT_EQ(visitor.paths[0], static_cast<GOPathBase*>(&path));
    EXPECT_EQ(visitor.paths[1], static_cast<GOPathBase*>(&clip));
    // A null object forwards a null part.
    visitor.VisitPath(nullptr);
    // VisitPath was called directly here, without Accept, so no guard was around it. The new entry
    // shows that the default does not check for null before it forwards.
    ASSERT_EQ(visitor.paths.size(), 3u);
    // Converting a null derived pointer to a base pointer gives null again, even where the part
    // lies at an offset within the object.
    EXPECT_EQ(visitor.paths[2], nullptr);
}

TEST_F(GOVisitorTest, EndFormResourceDoesNothing) {
    omtest::TraceVisitor visitor;
    // Called directly because Accept does not reach these two: the rows of GOFormResource and
    // GODocument have no end visit. Null is enough, as no object is needed to see what gets
    // logged.
    visitor.EndFormResource(nullptr);
    visitor.EndDocument(nullptr);
    // Two calls and two entries, so neither end visit forwards to another visit. The extra
    // parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(visitor.log, (std::vector<std::string>{"EndFormResource", "EndDocument"}));
}

TEST_F(GOVisitorTest, ASwallowedExceptionLetsTheWalkGoOn) {
    VisitorTestHandler handler(true);
    VisitorTestThrower visitor(&handler);
    omtest::Concrete<GOForm> form;
    omtest::Concrete<GOPath> first;
    omtest::Concrete<GOPath> second;
    // Each Accept guards its own visit, so the failure in one object does not keep the next call
    // from running.
    form.Accept(visitor);
    first.Accept(visitor);
    second.Accept(visitor);
    // One exception from BeginForm and one from each of the two VisitPath calls.
    EXPECT_EQ(handler.handled, 3);
    // The end visit follows a failed begin visit.
    const std::vector<std::string> expected = {"BeginForm", "VisitXObject", "VisitElement", "VisitContentObject",
                                               "VisitObject", "EndForm", "VisitPath", "VisitPathBase",
                                               "VisitElement", "VisitContentObject", "VisitObject", "VisitPath",
                                               "VisitPathBase", "VisitElement", "VisitContentObject", "VisitObject"};
    // Sixteen entries: six for the form, with EndForm as the last of them, and five for each path.
    // The forwarded visits are present because the thrower logs before it throws.
    EXPECT_EQ(visitor.log, expected);
}

TEST_F(GOVisitorTest, AHandlerThatThrowsOnEndsTheContainer) {
    VisitorTestHandler handler(false);
    VisitorTestThrower visitor(&handler);
    omtest::Concrete<GOForm> form;
    // The handler's rethrow leaves Accept from within the guard around the begin visit, so control
    // does not get to the end visit.
    EXPECT_THROW(form.Accept(visitor), GOSimpleException);
    EXPECT_EQ(handler.handled, 1);
    // Only EndForm is looked for. BeginForm and its forwarded visits are in the log, as they ran
    // before the throw.
    EXPECT_EQ(std::count(visitor.log.begin(), visitor.log.end(), "EndForm"), 0);
}

TEST_F(GOVisitorTest, ForeignExceptionsPassTheGuard) {
    // Swallowing is on deliberately. If the guard gave the foreign exception to this handler,
    // Accept would return normally and the EXPECT_THROW below would fail.
    VisitorTestHandler handler(true);
    VisitorTestThrower visitor(&handler);
    visitor.throwForeign = true;
    omtest::Concrete<GOPath> path;
    EXPECT_THROW(path.Accept(visitor), std::runtime_error);
    // Confirms that the exception went past the handler altogether, and was not handled and then
    // thrown again.
    EXPECT_EQ(handler.handled, 0);
}
