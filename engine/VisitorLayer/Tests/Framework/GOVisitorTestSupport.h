/*
 * Supplies the fixtures for two sorts of visitor test. For dispatch, a test takes an object from
 * GOVTestObjects, tells a trace through Expect which addresses to look for, sends the object in
 * and reads the log; entries stand in call order because each recording override notes itself
 * before it forwards to the default. For actions, GOVTestAction moves one width between a member,
 * a published parameter and a stored dictionary, and GOVTStoredAction provides that dictionary and
 * takes its document down in a fixed order. The strategy, handler, operator lookup and message
 * fixture fill in what such visits need around them.
 */
#pragma once
// What the visitor layer's tests share: one object of every kind the visits
// take, a visitor that records each visit with the address it was given, and
// a minimal concrete action.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "GAFileLayer.h"
#include "GAObject.h"
#include "GAObjectLayer.h"
#include "GADict.h"
#include "GExceptionHandler.h"
#include "GOAppearanceContent.h"
#include "GOBookmark.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GODeviceGraySpace.h"
#include "GOProcessingStrategy.h"
#include "GOSimpleFontResource.h"
#include "GOTypeSet.h"
#include "GOVSelectOperator.h"
#include "GOVisitorBase.h"
#include "GOVMessageTables.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "ObjectModelTestSupport.h"

namespace govtest {

// The stored values of an action: a dictionary of a new in-memory document,
// with the object model started for as long as the holder lives.
class GOVTStoredAction {
public:
    GOVTStoredAction() {
        // The order goes from the ground up: file layer, object model, document, then a dictionary
        // inside that document. Renew has to come last because it reads fDocument, which is null
        // until the line above it has run.
        RegisterFileLayer();
        // The result is kept for the destructor, which calls GOTerminate only if this start
        // returned true.
        fStarted = GOInitialize();
        fDocument = new GODocument(true);
        Renew();
    }
    ~GOVTStoredAction() {
        // Unbinds first. The member values is destroyed only after this body has finished, so
        // without this line it would still be bound to a dictionary of a document that is already
        // deleted.
        values.SetDict(GADict());
        // The document belongs to the object model, so it has to go before the model is shut down
        // on the next line.
        delete fDocument;
        if (fStarted) GOTerminate();
        // Puts default-constructed hooks in place as the last step, so that deleting the document
        // and stopping the object model still run with the hooks that were set until then.
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    // A copy would hold the same raw document pointer, and the two destructors would delete it
    // twice and stop the object model twice.
    GOVTStoredAction(const GOVTStoredAction&) = delete;
    GOVTStoredAction& operator=(const GOVTStoredAction&) = delete;

    // Binds the values to a new empty dictionary.
    GOValueDict& Renew() {
        // The dictionary is made in the holder's one document, which stays the same over all
        // calls. The result is a reference to the member, so references from earlier calls stay
        // valid but now show the new dictionary: after PutLong(1, 5) and Renew, key 1 is no longer
        // there to be read through any of them.
        values.SetDict(GADict(fDocument->GetGADoc(), kGADirect));
        return values;
    }

    // Public so that a test can hand it straight to SaveParameters or LoadParameters. It is one
    // and the same object for the holder's whole life; what changes is the dictionary it is bound
    // to.
    GOValueDict values;

private:
    bool fStarted = false;
    // Owned by this holder: made in the constructor, deleted in the destructor, and the source of
    // each dictionary that Renew binds.
    GODocument* fDocument = nullptr;
};

// One object of each kind that a visit takes.
struct GOVTestObjects {
    // Only bookmark and image are set up here; the other members are default-constructed or carry
    // their own initialisers below. The new image resource is handed to image and no pointer to it
    // is kept, so this struct does not delete it.
    GOVTestObjects() : bookmark(GADict()), image(new GOImageResource(GAObject())) {}
    // The member's own address is also the address of its most derived object, wrapper included.
    // That is what Record works out from a base pointer, so a test passes the address of the
    // member itself to Expect.
    omtest::Concrete<GOUnknownObject> unknown;
    omtest::Concrete<GOAnnotation> annotation;
    omtest::Concrete<GOTilingPatternContent> tiling;
    // The resources are built over a default-constructed GAObject, so a test needs no document
    // content to have one of each kind.
    omtest::Concrete<GOImageResource> imageResource{GAObject()};
    omtest::Concrete<GOFormResource> formResource{GAObject()};
    omtest::Concrete<GOXObjectResource> xobjectResource{GAObject()};
    omtest::Concrete<GOShadingResource> shadingResource{GAObject()};
    omtest::Concrete<GOPropertiesResource> properties{GAObject()};
    omtest::Concrete<GOType3FontResource> type3Font{GAObject()};
    omtest::Concrete<GOType1FontResource> type1Font{GAObject()};
    omtest::Concrete<GOType0FontResource> type0Font{GAObject()};
    omtest::Concrete<GOTrueTypeFontResource> trueTypeFont{GAObject()};
    omtest::Concrete<GOMMFontResource> mmFont{GAObject()};
    omtest::Concrete<GOSimpleFontResource> simpleFont{GAObject()};
    omtest::Concrete<GOExtGStateResource> extGState{GAObject()};
    omtest::Concrete<GODeviceGraySpace> gray{GAObject()};
    omtest::Concrete<GOType3GlyphContent> glyph;
    // The cast gives the null pointer a type, so that it is passed as a shading resource and
    // cannot be taken for some other kind of constructor argument.
    omtest::Concrete<GOShading> shading{static_cast<GOShadingResource*>(nullptr)};
    omtest::Concrete<GOEndCompatibility> endCompat;
    omtest::Concrete<GOBeginCompatibility> beginCompat;
    omtest::Concrete<GOMarkedContainerContent> markedContent;
    omtest::Concrete<GOMarkedContainer> marked;
    omtest::Concrete<GOMark> mark;
    // This member, inlineImage, bookmark and image are declared with their plain classes, which
    // therefore have to stay instantiable; the others go through the omtest::Concrete wrapper. If
    // one of these four gains a pure virtual method, this struct stops compiling.
    GOInlinePS inlinePS;
    GOInlineImage inlineImage;
    omtest::Concrete<GOText> text;
    omtest::Concrete<GOSubPath> subPath;
    omtest::Concrete<GOPSXObject> psXObject;
    omtest::Concrete<GOPath> path;
    omtest::Concrete<GOPageContent> pageContent;
    omtest::Concrete<GOPage> page;
    omtest::Concrete<GODocument> document;
    GOBookmark bookmark;
    omtest::Concrete<GOFormContent> formContent;
    omtest::Concrete<GOForm> form;
    omtest::Concrete<GOXObject> xobject;
    omtest::Concrete<GOAppearanceContent> appearance;
    omtest::Concrete<GOClipText> clipText;
    omtest::Concrete<GOClipPath> clipPath;
    omtest::Concrete<GOMarkedClipSequence> clipSequence;
    omtest::Concrete<GOTextClippingGroup> textClipGroup;
    omtest::Concrete<GOClippingGroup> clipGroup;
    GOImage image;
};

// Records calls as their names, with "@part" when a call was given the
// object's text, path or image part and "@other" when it was given neither
// the object nor that part.
class GOVTestRecorder {
public:
    // Call this before each visit to be checked. It sets both addresses to compare with and
    // empties the log, so entries from an earlier visit do not mix with the new ones. Pass null as
    // part for an object that has none; every address other than the whole is then marked
    // "@other".
    void Expect(const void* whole, const void* part) {
        fWhole = whole;
        fPart = part;
        log.clear();
    }
    // Entries in the order the calls were made. Tests read it directly, and it keeps growing until
    // the next Expect.
    std::vector<std::string> log;

protected:
    // Objects compare by their whole object's address, parts by their own.
    template <class T>
    void Record(const char* name, T* object) {
        // The parameter's static type T decides how the address is taken, since a class with
        // several bases can show a different address through each of them.
        const void* address = object;
        // A dynamic_cast to void pointer gives the start of the most derived object. A text passed
        // as GOText, GOElement or GOObject thus yields one and the same address, whichever base
        // the visit takes. The branch is chosen at compile time, so a T outside the GOObject
        // family need not be polymorphic for this to compile.
        if constexpr (std::is_base_of<GOObject, T>::value) address = dynamic_cast<const void*>(object);
        std::string entry = name;
        // The whole is tested first, so an address equal to both whole and part gets no suffix.
        // The null check keeps a null object from matching a null part: after Expect(&text,
        // nullptr), a VisitText call given null is logged as "VisitText@other", and one given the
        // text as plain "VisitText".
        if (address != fWhole) entry += address != nullptr && address == fPart ? "@part" : "@other";
        log.push_back(entry);
    }

private:
    // Both pointers serve for comparison only and are not dereferenced, so the recorder owns
    // nothing.
    const void* fWhole = nullptr;
    const void* fPart = nullptr;
};

// Records every visit, then forwards as GOVDefault does.
class GOVTestTrace : public GOVDefault, public GOVTestRecorder {
public:
    // The trace has neither strategy nor handler to offer. A test that sends it through code which
    // needs one of them has to derive from it and override these two methods.
    GOProcessingStrategy* GetProcessingStrategy() override { return nullptr; }
    GExceptionHandler* GetExceptionHandler() override { return nullptr; }

    // This is the pattern for all the visits below. Recording comes first, so whatever the default
    // calls in turn is logged after this entry. The call names GOVDefault explicitly; a plain
    // virtual call would come back here and recurse without end. A visit method without an
    // override here would run but leave no trace in the log.
    void VisitUnknownObject(GOUnknownObject* object) override {
        Record("VisitUnknownObject", object);
        GOVDefault::VisitUnknownObject(object);
    }
    void VisitAnnotation(GOAnnotation* object) override {
        Record("VisitAnnotation", object);
        GOVDefault::VisitAnnotation(object);
    }
    void BeginTilingPatternContent(GOTilingPatternContent* object) override {
        Record("BeginTilingPatternContent", object);
        GOVDefault::BeginTilingPatternContent(object);
    }
    void VisitImageResource(GOImageResource* object) override {
        Record("VisitImageResource", object);
        GOVDefault::VisitImageResource(object);
    }
    void VisitFormResource(GOFormResource* object) override {
        Record("VisitFormResource", object);
        GOVDefault::VisitFormResource(object);
    }
    void VisitXObjectResource(GOXObjectResource* object) override {
        Record("VisitXObjectResource", object);
        GOVDefault::VisitXObjectResource(object);
    }
    void VisitShadingResource(GOShadingResource* object) override {
        Record("VisitShadingResource", object);
        GOVDefault::VisitShadingResource(object);
    }
    void VisitPropertiesResource(GOPropertiesResource* object) override {
        Record("VisitPropertiesResource", object);
        GOVDefault::VisitPropertiesResource(object);
    }
    void BeginType3FontResource(GOType3FontResource* object) override {
        Record("BeginType3FontResource", object);
        GOVDefault::BeginType3FontResource(object);
    }
    void VisitType1FontResource(GOType1FontResource* object) override {
        Record("VisitType1FontResource", object);
        GOVDefault::VisitType1FontResource(object);
    }
    void VisitType0FontResource(GOType0FontResource* object) override {
        Record("VisitType0FontResource", object);
        GOVDefault::VisitType0FontResource(object);
    }
    void VisitTrueTypeFontResource(GOTrueTypeFontResource* object) override {
        Record("VisitTrueTypeFontResource", object);
        GOVDefault::VisitTrueTypeFontResource(object);
    }
    void VisitMMFontResource(GOMMFontResource* object) override {
        Record("VisitMMFontResource", object);
        GOVDefault::VisitMMFontResource(object);
    }
    // Takes a base class of the font kinds, so the pointer may differ from the one the test holds.
    // Record goes back to the whole object, and the entry has no suffix as long as it is the
    // object given to Expect.
    void VisitFontResource(GOFontResource* object) override {
        Record("VisitFontResource", object);
        GOVDefault::VisitFontResource(object);
    }
    void VisitExtGStateResource(GOExtGStateResource* object) override {
        Record("VisitExtGStateResource", object);
        GOVDefault::VisitExtGStateResource(object);
    }
    void VisitColorSpaceResource(GOColorSpaceResource* object) override {
        Record("VisitColorSpaceResource", object);
        GOVDefault::VisitColorSpaceResource(object);
    }
    void VisitResource(GOResource* object) override {
        Record("VisitResource", object);
        GOVDefault::VisitResource(object);
    }
    void BeginType3GlyphContent(GOType3GlyphContent* object) override {
        Record("BeginType3GlyphContent", object);
        GOVDefault::BeginType3GlyphContent(object);
    }
    void VisitShading(GOShading* object) override {
        Record("VisitShading", object);
        GOVDefault::VisitShading(object);
    }
    void VisitEndCompatibility(GOEndCompatibility* object) override {
        Record("VisitEndCompatibility", object);
        GOVDefault::VisitEndCompatibility(object);
    }
    void VisitBeginCompatibility(GOBeginCompatibility* object) override {
        Record("VisitBeginCompatibility", object);
        GOVDefault::VisitBeginCompatibility(object);
    }
    void BeginMarkedContainerContent(GOMarkedContainerContent* object) override {
        Record("BeginMarkedContainerContent", object);
        GOVDefault::BeginMarkedContainerContent(object);
    }
    void BeginMarkedContainer(GOMarkedContainer* object) override {
        Record("BeginMarkedContainer", object);
        GOVDefault::BeginMarkedContainer(object);
    }
    void VisitMark(GOMark* object) override {
        Record("VisitMark", object);
        GOVDefault::VisitMark(object);
    }
    void VisitInlinePS(GOInlinePS* object) override {
        Record("VisitInlinePS", object);
        GOVDefault::VisitInlinePS(object);
    }
    void VisitInlineImage(GOInlineImage* object) override {
        Record("VisitInlineImage", object);
        GOVDefault::VisitInlineImage(object);
    }
    void VisitImage(GOImage* object) override {
        Record("VisitImage", object);
        GOVDefault::VisitImage(object);
    }
    void VisitText(GOText* object) override {
        Record("VisitText", object);
        GOVDefault::VisitText(object);
    }
    void VisitSubPath(GOSubPath* object) override {
        Record("VisitSubPath", object);
        GOVDefault::VisitSubPath(object);
    }
    void VisitPSXObject(GOPSXObject* object) override {
        Record("VisitPSXObject", object);
        GOVDefault::VisitPSXObject(object);
    }
    void VisitPath(GOPath* object) override {
        Record("VisitPath", object);
        GOVDefault::VisitPath(object);
    }
    void BeginPageContent(GOPageContent* object) override {
        Record("BeginPageContent", object);
        GOVDefault::BeginPageContent(object);
    }
    void BeginPage(GOPage* object) override {
        Record("BeginPage", object);
        GOVDefault::BeginPage(object);
    }
    void VisitDocument(GODocument* object) override {
        Record("VisitDocument", object);
        GOVDefault::VisitDocument(object);
    }
    // Here T is GOObject itself, which std::is_base_of also accepts as its own base, so the whole
    // object's address is compared in this case too.
    void VisitObject(GOObject* object) override {
        Record("VisitObject", object);
        GOVDefault::VisitObject(object);
    }
    void BeginFormContent(GOFormContent* object) override {
        Record("BeginFormContent", object);
        GOVDefault::BeginFormContent(object);
    }
    void BeginForm(GOForm* object) override {
        Record("BeginForm", object);
        GOVDefault::BeginForm(object);
    }
    void VisitXObject(GOXObject* object) override {
        Record("VisitXObject", object);
        GOVDefault::VisitXObject(object);
    }
    void VisitElement(GOElement* object) override {
        Record("VisitElement", object);
        GOVDefault::VisitElement(object);
    }
    // Here and in VisitPathBase the suffix tells which address the default passed on. If the
    // parameter type is not derived from GOObject, its own address is compared, and the entry is
    // marked "@part" when that is the second address given to Expect.
    void VisitTextBase(GOTextBase* object) override {
        Record("VisitTextBase", object);
        GOVDefault::VisitTextBase(object);
    }
    void VisitPathBase(GOPathBase* object) override {
        Record("VisitPathBase", object);
        GOVDefault::VisitPathBase(object);
    }
    void VisitContentObject(GOContentObject* object) override {
        Record("VisitContentObject", object);
        GOVDefault::VisitContentObject(object);
    }
    void BeginContent(GOContent* object) override {
        Record("BeginContent", object);
        GOVDefault::BeginContent(object);
    }
    void VisitClipText(GOClipText* object) override {
        Record("VisitClipText", object);
        GOVDefault::VisitClipText(object);
    }
    void VisitClipPath(GOClipPath* object) override {
        Record("VisitClipPath", object);
        GOVDefault::VisitClipPath(object);
    }
    void VisitClippingObject(GOClippingObject* object) override {
        Record("VisitClippingObject", object);
        GOVDefault::VisitClippingObject(object);
    }
    void BeginMarkedClipSequence(GOMarkedClipSequence* object) override {
        Record("BeginMarkedClipSequence", object);
        GOVDefault::BeginMarkedClipSequence(object);
    }
    void BeginTextClippingGroup(GOTextClippingGroup* object) override {
        Record("BeginTextClippingGroup", object);
        GOVDefault::BeginTextClippingGroup(object);
    }
    void BeginClippingGroup(GOClippingGroup* object) override {
        Record("BeginClippingGroup", object);
        GOVDefault::BeginClippingGroup(object);
    }
    // The End visits follow the same pattern as the Begin visits: the entry is written before the
    // default runs, so anything the default End calls in turn stands behind it in the log.
    void EndTilingPatternContent(GOTilingPatternContent* object) override {
        Record("EndTilingPatternContent", object);
        GOVDefault::EndTilingPatternContent(object);
    }
    void EndFormResource(GOFormResource* object) override {
        Record("EndFormResource", object);
        GOVDefault::EndFormResource(object);
    }
    void EndType3FontResource(GOType3FontResource* object) override {
        Record("EndType3FontResource", object);
        GOVDefault::EndType3FontResource(object);
    }
    void EndType3GlyphContent(GOType3GlyphContent* object) override {
        Record("EndType3GlyphContent", object);
        GOVDefault::EndType3GlyphContent(object);
    }
    void EndMarkedContainerContent(GOMarkedContainerContent* object) override {
        Record("EndMarkedContainerContent", object);
        GOVDefault::EndMarkedContainerContent(object);
    }
    void EndMarkedContainer(GOMarkedContainer* object) override {
        Record("EndMarkedContainer", object);
        GOVDefault::EndMarkedContainer(object);
    }
    void EndPageContent(GOPageContent* object) override {
        Record("EndPageContent", object);
        GOVDefault::EndPageContent(object);
    }
    void EndPage(GOPage* object) override {
        Record("EndPage", object);
        GOVDefault::EndPage(object);
    }
    void EndDocument(GODocument* object) override {
        Record("EndDocument", object);
        GOVDefault::EndDocument(object);
    }
    void EndFormContent(GOFormContent* object) override {
        Record("EndFormContent", object);
        GOVDefault::EndFormContent(object);
    }
    void EndForm(GOForm* object) override {
        Record("EndForm", object);
        GOVDefault::EndForm(object);
    }
    void EndContent(GOContent* object) override {
        Record("EndContent", object);
        GOVDefault::EndContent(object);
    }
    void EndMarkedClipSequence(GOMarkedClipSequence* object) override {
        Record("EndMarkedClipSequence", object);
        GOVDefault::EndMarkedClipSequence(object);
    }
    void EndTextClippingGroup(GOTextClippingGroup* object) override {
        Record("EndTextClippingGroup", object);
        GOVDefault::EndTextClippingGroup(object);
    }
    void EndClippingGroup(GOClippingGroup* object) override {
        Record("EndClippingGroup", object);
        GOVDefault::EndClippingGroup(object);
    }

};

// Records every log operation, then forwards as the logging part does.
class GOVTestLogTrace : public GOVisitorDefaultLogging, public GOVTestRecorder {
public:
    // Fixed answers for the two getters, the same for every trace, so a test does not depend on
    // which action is being logged.
    int32_t GetActionID() const override { return 1; }
    int32_t GetCategory() const override { return 0; }

    // The same pattern as in the visit trace: record, then call the default by its qualified name,
    // so that its further log calls come back through these overrides and are added behind this
    // entry.
    void LogUnknownObject(GOUnknownObject* object) override {
        Record("LogUnknownObject", object);
        GOVisitorDefaultLogging::LogUnknownObject(object);
    }
    void LogAnnotation(GOAnnotation* object) override {
        Record("LogAnnotation", object);
        GOVisitorDefaultLogging::LogAnnotation(object);
    }
    void LogTilingPatternContent(GOTilingPatternContent* object) override {
        Record("LogTilingPatternContent", object);
        GOVisitorDefaultLogging::LogTilingPatternContent(object);
    }
    void LogImageResource(GOImageResource* object) override {
        Record("LogImageResource", object);
        GOVisitorDefaultLogging::LogImageResource(object);
    }
    void LogFormResource(GOFormResource* object) override {
        Record("LogFormResource", object);
        GOVisitorDefaultLogging::LogFormResource(object);
    }
    void LogXObjectResource(GOXObjectResource* object) override {
        Record("LogXObjectResource", object);
        GOVisitorDefaultLogging::LogXObjectResource(object);
    }
    void LogShadingResource(GOShadingResource* object) override {
        Record("LogShadingResource", object);
        GOVisitorDefaultLogging::LogShadingResource(object);
    }
    void LogPropertiesResource(GOPropertiesResource* object) override {
        Record("LogPropertiesResource", object);
        GOVisitorDefaultLogging::LogPropertiesResource(object);
    }
    void LogType3FontResource(GOType3FontResource* object) override {
        Record("LogType3FontResource", object);
        GOVisitorDefaultLogging::LogType3FontResource(object);
    }
    void LogType1FontResource(GOType1FontResource* object) override {
        Record("LogType1FontResource", object);
        GOVisitorDefaultLogging::LogType1FontResource(object);
    }
    void LogType0FontResource(GOType0FontResource* object) override {
        Record("LogType0FontResource", object);
        GOVisitorDefaultLogging::LogType0FontResource(object);
    }
    void LogTrueTypeFontResource(GOTrueTypeFontResource* object) override {
        Record("LogTrueTypeFontResource", object);
        GOVisitorDefaultLogging::LogTrueTypeFontResource(object);
    }
    void LogMMFontResource(GOMMFontResource* object) override {
        Record("LogMMFontResource", object);
        GOVisitorDefaultLogging::LogMMFontResource(object);
    }
    // As with the visits, a call that arrives through a base class is still recognised as the same
    // object, so a chain from a special kind to a general one appears as several names without a
    // suffix.
    void LogFontResource(GOFontResource* object) override {
        Record("LogFontResource", object);
        GOVisitorDefaultLogging::LogFontResource(object);
    }
    void LogExtGStateResource(GOExtGStateResource* object) override {
        Record("LogExtGStateResource", object);
        GOVisitorDefaultLogging::LogExtGStateResource(object);
    }
    void LogColorSpaceResource(GOColorSpaceResource* object) override {
        Record("LogColorSpaceResource", object);
        GOVisitorDefaultLogging::LogColorSpaceResource(object);
    }
    void LogResource(GOResource* object) override {
        Record("LogResource", object);
        GOVisitorDefaultLogging::LogResource(object);
    }
    void LogType3GlyphContent(GOType3GlyphContent* object) override {
        Record("LogType3GlyphContent", object);
        GOVisitorDefaultLogging::LogType3GlyphContent(object);
    }
    void LogShading(GOShading* object) override {
        Record("LogShading", object);
        GOVisitorDefaultLogging::LogShading(object);
    }
    void LogEndCompatibility(GOEndCompatibility* object) override {
        Record("LogEndCompatibility", object);
        GOVisitorDefaultLogging::LogEndCompatibility(object);
    }
    void LogBeginCompatibility(GOBeginCompatibility* object) override {
        Record("LogBeginCompatibility", object);
        GOVisitorDefaultLogging::LogBeginCompatibility(object);
    }
    void LogMark(GOMark* object) override {
        Record("LogMark", object);
        GOVisitorDefaultLogging::LogMark(object);
    }
    // This operation has no counterpart among the visits above. If its parameter type is not
    // derived from GOObject, Record compares the interface's own address, so a test passes the
    // address of the image part as the second argument of Expect to see "@part" here.
    void LogImageInterface(GOImageInterface* object) override {
        Record("LogImageInterface", object);
        GOVisitorDefaultLogging::LogImageInterface(object);
    }
    void LogInlinePS(GOInlinePS* object) override {
        Record("LogInlinePS", object);
        GOVisitorDefaultLogging::LogInlinePS(object);
    }
    void LogInlineImage(GOInlineImage* object) override {
        Record("LogInlineImage", object);
        GOVisitorDefaultLogging::LogInlineImage(object);
    }
    void LogImage(GOImage* object) override {
        Record("LogImage", object);
        GOVisitorDefaultLogging::LogImage(object);
    }
    void LogText(GOText* object) override {
        Record("LogText", object);
        GOVisitorDefaultLogging::LogText(object);
    }
    void LogSubPath(GOSubPath* object) override {
        Record("LogSubPath", object);
        GOVisitorDefaultLogging::LogSubPath(object);
    }
    void LogPSXObject(GOPSXObject* object) override {
        Record("LogPSXObject", object);
        GOVisitorDefaultLogging::LogPSXObject(object);
    }
    void LogPath(GOPath* object) override {
        Record("LogPath", object);
        GOVisitorDefaultLogging::LogPath(object);
    }
    void LogPageContent(GOPageContent* object) override {
        Record("LogPageContent", object);
        GOVisitorDefaultLogging::LogPageContent(object);
    }
    void LogPage(GOPage* object) override {
        Record("LogPage", object);
        GOVisitorDefaultLogging::LogPage(object);
    }
    void LogDocument(GODocument* object) override {
        Record("LogDocument", object);
        GOVisitorDefaultLogging::LogDocument(object);
    }
    void LogObject(GOObject* object) override {
        Record("LogObject", object);
        GOVisitorDefaultLogging::LogObject(object);
    }
    void LogFormContent(GOFormContent* object) override {
        Record("LogFormContent", object);
        GOVisitorDefaultLogging::LogFormContent(object);
    }
    void LogForm(GOForm* object) override {
        Record("LogForm", object);
        GOVisitorDefaultLogging::LogForm(object);
    }
    void LogXObject(GOXObject* object) override {
        Record("LogXObject", object);
        GOVisitorDefaultLogging::LogXObject(object);
    }
    void LogElement(GOElement* object) override {
        Record("LogElement", object);
        GOVisitorDefaultLogging::LogElement(object);
    }
    void LogTextBase(GOTextBase* object) override {
        Record("LogTextBase", object);
        GOVisitorDefaultLogging::LogTextBase(object);
    }
    void LogPathBase(GOPathBase* object) override {
        Record("LogPathBase", object);
        GOVisitorDefaultLogging::LogPathBase(object);
    }
    void LogContentObject(GOContentObject* object) override {
        Record("LogContentObject", object);
        GOVisitorDefaultLogging::LogContentObject(object);
    }
    void LogContent(GOContent* object) override {
        Record("LogContent", object);
        GOVisitorDefaultLogging::LogContent(object);
    }
    void LogClipText(GOClipText* object) override {
        Record("LogClipText", object);
        GOVisitorDefaultLogging::LogClipText(object);
    }
    void LogClipPath(GOClipPath* object) override {
        Record("LogClipPath", object);
        GOVisitorDefaultLogging::LogClipPath(object);
    }
    // The containers have a single log operation here, where the visit trace has a Begin and an
    // End. An expected log therefore holds one entry per container in this trace.
    void LogMarkedContainer(GOMarkedContainer* object) override {
        Record("LogMarkedContainer", object);
        GOVisitorDefaultLogging::LogMarkedContainer(object);
    }
    void LogMarkedClipSequence(GOMarkedClipSequence* object) override {
        Record("LogMarkedClipSequence", object);
        GOVisitorDefaultLogging::LogMarkedClipSequence(object);
    }
    void LogTextClippingGroup(GOTextClippingGroup* object) override {
        Record("LogTextClippingGroup", object);
        GOVisitorDefaultLogging::LogTextClippingGroup(object);
    }
    void LogClippingGroup(GOClippingGroup* object) override {
        Record("LogClippingGroup", object);
        GOVisitorDefaultLogging::LogClippingGroup(object);
    }
    void LogClippingObject(GOClippingObject* object) override {
        Record("LogClippingObject", object);
        GOVisitorDefaultLogging::LogClippingObject(object);
    }
};

// A page's content parsed outside its page (the page hands none out yet).
class GOVTestPageContent : public GOPageContent {
public:
    // Null stands in for the page, so this content can be built with no page at hand.
    GOVTestPageContent() : GOPageContent(nullptr) {}
    // Leaves all the copying to the base class, with the strategy that Clone was given. A member
    // added to this class would have to be copied here as well.
    GOVTestPageContent(const GOVTestPageContent& other, GOCloneStrategy& strategy) : GOPageContent(other, strategy) {}
    // Overridden so that a clone is again of this class. The result is a new object.
    GOObject* Clone(GOCloneStrategy& strategy) const override { return new GOVTestPageContent(*this, strategy); }
};

// A strategy that wants every kind.
class GOVTestAllKinds : public GOProcessingStrategyDefault {
public:
    // The set of kinds is added at construction, so the strategy is ready as soon as it exists and
    // can be a plain member, as in GOVTestAction.
    GOVTestAllKinds() { AddTypes(GOTypeSet(GOTypeSet::kAll)); }
};

// Swallows every engine exception, or throws each on; counts them.
class GOVTestHandler : public GExceptionHandler {
public:
    // Swallowing is the default. Pass false when a test wants to see the exception itself come out
    // of the code it calls.
    explicit GOVTestHandler(bool swallow = true) : fSwallow(swallow) {}
    // The three overloads ignore their argument and share Handle, so the count makes no difference
    // between kinds of exception.
    void HandleSimpleException(GSimpleException&) override { Handle(); }
    void HandleMemoryException(GMemoryException&) override { Handle(); }
    void HandleException(GException&) override { Handle(); }
    // Counts calls since construction and is not reset by the handler. A test that uses one
    // handler for several runs has to set it back to 0 itself.
    int handled = 0;

private:
    // Counting comes before the rethrow, so an exception that is thrown on is counted too: with
    // swallow false, one failing call leaves handled at 1 and the exception still reaches the
    // caller.
    void Handle() {
        ++handled;
        // A bare throw passes on the exception now being handled with its original type. It works
        // only while a catch block is active; with no exception in flight the language ends the
        // program through std::terminate.
        if (!fSwallow) throw;
    }
    bool fSwallow;
};

// The least concrete action: family, identity and version as given; its
// one parameter "Width" (a double) is stored under key 1 of a stored action.
class GOVTestAction : public GOVisitorBase {
public:
    // Only family and version come from the caller; the identity number and the grouping class are
    // the same for each action built here. With no arguments the action is of the check family,
    // version 1.
    explicit GOVTestAction(int32_t family = kFamilyCheck, int32_t version = 1) : fFamily(family), fVersion(version) {
        SetIdentityNumber(4711);
        SetGroupingClass(kGroupAnywhere);
        // A virtual call from a constructor reaches this class's own version, not one in a derived
        // class. The width is already 1.0 by then, because member initialisers run before the
        // body, so "Width" is published with that value.
        PublishParameters();
    }
    // The copy takes over family, version, width, strategy and handler, including the handler's
    // count so far. After that its handler counts on its own.
    GOVisitorBase* Clone() const override { return new GOVTestAction(*this); }
    int32_t GetFamily() const override { return fFamily; }
    int32_t GetVersion() const override { return fVersion; }
    bool ChangesDocument() const override { return false; }
    // The cast drops the fraction, so a width of 2.75 is stored as 2 and loaded back as 2.0. The
    // width has to fit the range of int32_t, as converting a larger double is undefined. A test
    // that compares before and after should use whole numbers.
    void SaveParameters(GOValueDict& stored) override { stored.PutLong(1, static_cast<int32_t>(width)); }
    void LoadParameters(const GOValueDict& stored) override {
        int32_t value = 0;
        // A dictionary without a readable number under key 1 leaves the width as it was. The load
        // sets the member alone, so the published parameter follows only when UpdateParameters is
        // called.
        if (stored.GetLong(1, value)) width = value;
    }
    // Adds the parameter under its name. The constructor has already done so for each new action;
    // later changes go through UpdateParameters.
    void PublishParameters() override { SetParameter(GBuffer("Width"), GValue(width)); }
    // Carries the member to the published parameter, the opposite way to ApplyParameters. Call it
    // after setting the width directly or loading it.
    void UpdateParameters() override { ReplaceParameter(GBuffer("Width"), GValue(width)); }
    void ApplyParameters() override {
        // Carries the published parameter back to the member. With no parameter of that name, the
        // width stays unchanged.
        if (const GValue* value = FindParameter(GBuffer("Width"))) value->GetValue(width);
    }
    // This getter and the next return the addresses of the action's own members, so the pointers
    // are good only while the action lives, and a clone returns its own pair.
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    GExceptionHandler* GetExceptionHandler() override { return &handler; }

    // Public so that tests can set and read it without going through the parameters. The strategy
    // and handler below are public too, which lets a test look at handler.handled after a run.
    double width = 1.0;
    GOVTestAllKinds strategy;
    GOVTestHandler handler;

private:
    int32_t fFamily;
    int32_t fVersion;
};

// The selection operator a test names by a word (OR, AND, XOR, NOT, POP,
// ALL, DUP), or null for any other word.
inline GOVisitorBase* GOVTestOperator(const std::string& word) {
    // To offer another operator to the tests, add a row here; the search below needs no change.
    static const struct {
        const char* word;
        int32_t code;
    } operators[] = {
        {"OR", GOVSelectOperator::kOr},   {"AND", GOVSelectOperator::kAnd}, {"XOR", GOVSelectOperator::kXor},
        {"NOT", GOVSelectOperator::kNot}, {"POP", GOVSelectOperator::kPop}, {"ALL", GOVSelectOperator::kSelectAll},
        {"DUP", GOVSelectOperator::kDuplicate},
    };
    // Compares the exact word, case included: "AND" gives an operator of code kAnd, while "and" or
    // an empty word runs through the whole table and falls out at the end. Each match is a new
    // object, which the caller has to take care of.
    for (const auto& op : operators)
        if (word == op.word) return new GOVSelectOperator(op.code);
    // Null lets a caller tell an ordinary word from an operator and treat it in its own way.
    return nullptr;
}

// Tests that read the visitor layer's texts: only the built-in tables, no
// string files, fresh for each test.
class GOVTestWithMessages : public ::testing::Test {
protected:
    // A derived fixture with its own SetUp has to call this one first, or its tests run without
    // the steps below.
    void SetUp() override {
        // Clears whatever an earlier test may have left in the string table, as a test outside
        // this fixture does not have to clean up after itself.
        GStringTable::Terminate();
        GStringTable::DisableStringFiles();
        // Registration comes last, after the old table is gone and string files are switched off,
        // so the texts a test reads are those of the built-in tables.
        GOVMessageTables::Register();
    }
    // Drops the tables again, so the next test does not find texts registered by this one.
    void TearDown() override { GStringTable::Terminate(); }
};

}  // namespace govtest
