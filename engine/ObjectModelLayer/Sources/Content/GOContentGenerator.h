#pragma once
// Writes a content tree back as the bytes of a content stream: the inverse
// of the content parser. Every element carries the whole graphics state it
// was painted with; the writer tracks what the stream has established so
// far and writes an operator only where an element needs a different
// value. It derives its own "q"/"Q" nesting: a level is opened where a clip
// or a change of the matrix's linear part must later be undone, or around
// an XObject, and closed where a later element needs a state that only
// closing can restore.
//
// Resources are named through the resource manager during one writing
// pass. Commit ends the pass and brings the Resources dictionary in line
// with what was written; a writer destroyed without Commit (a failed walk)
// puts the dictionary back as it was, so that a failed generation never
// leaves a page's resources pruned for bytes that are then thrown away.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "GBuffer.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAStream.h"
#include "GMatrixBase.h"
#include "GOGeneratorExHandler.h"
#include "GOGraphicsState.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"
#include "GSharedObject.h"

class GOCheckForDeviceCS;
class GOColorSpaceResource;
class GOColorSpec;
class GOColorValue;
class GOExtGStateResource;
class GOFontResource;
class GOContent;
class GOResource;
class GOResourceManager;
class GOTextBase;
class GAObject;

class GOContentGenerator : public GOVDefault {
public:
    // At most this many "q" are open at once.
    static constexpr int32_t kMaxOpenLevels = 20;

    // Reserves room in `out` and begins a writing pass of `manager`.
    GOContentGenerator(GBuffer& out, GOResourceManager& manager);
    // Ends the pass: committed when Commit was called, else undone.
    ~GOContentGenerator() override;
    GOContentGenerator(const GOContentGenerator&) = delete;
    GOContentGenerator& operator=(const GOContentGenerator&) = delete;

    // Writes `content` into `out` (replacing what it held) and commits the
    // resources. On failure throws GOSimpleException 1121015, leaves the
    // resources as they were and `out` holding what was written so far.
    static void Generate(GOContent& content, GOResourceManager& manager, GBuffer& out);

    // Keeps the resources named by the pass (after a completed walk).
    void Commit();

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    void BeginContent(GOContent* content) override;
    void BeginPageContent(GOPageContent* content) override;
    void BeginFormContent(GOFormContent* content) override;
    void BeginTilingPatternContent(GOTilingPatternContent* content) override;
    void BeginType3GlyphContent(GOType3GlyphContent* content) override;
    void EndContent(GOContent* content) override;
    void EndPageContent(GOPageContent* content) override;
    void EndFormContent(GOFormContent* content) override;
    void EndTilingPatternContent(GOTilingPatternContent* content) override;
    void EndType3GlyphContent(GOType3GlyphContent* content) override;
    // The content of a marked container is written inline.
    void BeginMarkedContainerContent(GOMarkedContainerContent*) override {}
    void EndMarkedContainerContent(GOMarkedContainerContent*) override {}

    void VisitPath(GOPath* path) override;
    void VisitPathBase(GOPathBase* path) override;
    void VisitText(GOText* text) override;
    void VisitTextBase(GOTextBase* text) override;
    void VisitImage(GOImage* image) override;
    void VisitXObject(GOXObject* xobject) override;
    void VisitPSXObject(GOPSXObject* xobject) override;
    void BeginForm(GOForm* form) override;
    void EndForm(GOForm*) override {}
    void VisitInlineImage(GOInlineImage* image) override;
    void VisitShading(GOShading* shading) override;
    void VisitInlinePS(GOInlinePS* ps) override;
    void VisitElement(GOElement* element) override;
    void VisitClipPath(GOClipPath* clip) override;
    void VisitClipText(GOClipText* clip) override;
    void BeginClippingGroup(GOClippingGroup*) override {}
    void EndClippingGroup(GOClippingGroup*) override {}
    void BeginTextClippingGroup(GOTextClippingGroup* group) override;
    void EndTextClippingGroup(GOTextClippingGroup* group) override;
    void BeginMarkedClipSequence(GOMarkedClipSequence* sequence) override;
    void EndMarkedClipSequence(GOMarkedClipSequence* sequence) override;
    void BeginMarkedContainer(GOMarkedContainer* container) override;
    void EndMarkedContainer(GOMarkedContainer* container) override;
    void VisitMark(GOMark* mark) override;
    void VisitBeginCompatibility(GOBeginCompatibility* object) override;
    void VisitEndCompatibility(GOEndCompatibility* object) override;
    // Operators the parser kept as unknown are not written back; nor is
    // anything else that is no content.
    void VisitUnknownObject(GOUnknownObject*) override {}
    void VisitSubPath(GOSubPath*) override {}
    void VisitObject(GOObject*) override {}
    void VisitContentObject(GOContentObject*) override {}
    void VisitClippingObject(GOClippingObject*) override {}
    void VisitResource(GOResource*) override {}
    void VisitColorSpaceResource(GOColorSpaceResource*) override {}

    // How many ExtGState resources the pass created (for measurements).
    int32_t GetExtGStateCount() const { return fExtGStateCount; }

private:
    struct Level {
        GOGraphicsState state;
        // The matrix a reader of the written stream arrives at: the state's
        // matrix as the written, rounded "cm" operands give it.
        GMatrixBase<double> written;
        int32_t renderMode = -1;   // the mode last written with Tr, -1 for none
        bool fillPending = true;   // the fill space is not written yet
        bool strokePending = true;
    };

    Level& Top() { return fLevels.back(); }
    bool OpenLevel();
    void CloseLevel();
    bool LevelsEqual() const;
    void RewindLevels(const GOGraphicsState& state);
    void WriteClip(GOElement* element, const GOGraphicsState& state);
    void Prologue(GOElement* element, const GOGraphicsState& state);
    void WriteMatrix(const GMatrixBase<double>& target);
    void WriteRenderingIntent(const GOGraphicsState& state);
    void WriteFlatness(const GOGraphicsState& state);
    void WriteLineState(const GOGraphicsState& state);
    void WriteTextState(const GOGraphicsState& state);
    void WriteTextStateOf(const GOTextBase& text);
    // "Tf" where the font or its size differs from the top level's.
    void WriteFont(GOFontResource* font, double size);
    void WriteColor(bool fill, const GOColorSpec& color);
    void WriteColorValue(const GOColorValue* value);
    void WriteExtGState(const GOGraphicsState& state);
    void WriteTransparency(const GOGraphicsState& state);
    void FlushExtGState();
    // Puts one parameter into the pending ExtGState when it differs from
    // the top level's, which then takes it.
    template <class T>
    void ExtGStateEntry(const GOGraphicsState& state, T (GOGraphicsState::*get)() const,
                        void (GOGraphicsState::*set)(T), void (GOExtGStateResource::*put)(T));
    GOExtGStateResource& PendingExtGState();
    void WriteSegments(GOPathBase& path);
    void WriteTJ(const GOTextBase& text);
    void WriteTag(const GBuffer& tag, bool hasProperties, GOResource* resource, const GAObject& inlineProperties);
    void WriteInlineDict(const GAObject& dict, bool asImageDict);
    void WriteInlineImageColorSpace(GOInlineImage& image, const GADoc& doc, const GADict& dict);
    void MovePastOpenLevel();
    bool NothingOpen() const { return fTextClipDepth == 0 && fMarkedClipDepth == 0; }
    bool TopHoldsClip(const GOClippingObject* clip);
    int32_t FamilyOf(GOColorSpaceResource* space);
    GBuffer NameOf(GOResource* resource);
    // Notes a resource whose own drawing finds its resources in this
    // content's (a Type 3 font or a form without a Resources entry), or
    // may find some of them there (a form whose Resources lack names its
    // stream uses: readers look for those in the content's).
    void NoteInheritingResource(GOResource* resource);
    // Keeps every name of the form's stream that its own resources lack.
    void KeepNamesResolvedHere(const GAStream& form, const GADict& own);

    // Output primitives.
    void Op(const char* keyword);
    // Writes `written` and the keyword when `value` is not `current`; whether it wrote.
    bool NumberOperator(double value, double current, double written, const char* keyword);
    void Num(double value);
    void NameOperand(const GBuffer& name);
    void Matrix6(const GMatrixBase<double>& m);
    void EscapedString(const GBuffer& bytes, GBuffer& into);

    GBuffer& fOut;
    GOResourceManager& fManager;
    GBuffer fScratch;
    std::vector<Level> fLevels;
    bool fElementLevel = false;
    bool fDefaultIntent = false;
    bool fColorAllowed = true;
    GSharedObject<GOResource> fPending;
    int32_t fTextClipDepth = 0;
    bool fSkipTextClip = false;
    int32_t fMarkedClipDepth = 0;
    // Per open marked clip sequence: whether the clip in force held it.
    std::vector<bool> fHeldSequences;
    GOGeneratorExHandler fHandler;
    GOProcStrategyGenerator fStrategy;
    int32_t fLastQEnd = -1;
    std::unique_ptr<GOCheckForDeviceCS> fChecker;
    int32_t fContentDepth = 0;
    bool fCommitted = false;
    // Set when something drawn takes its resources from the content's:
    // then nothing of them may be pruned.
    bool fKeepAllResources = false;
    // The forms whose names KeepNamesResolvedHere kept.
    std::set<const GAObjectImp*> fScannedForms;
    int32_t fExtGStateCount = 0;
};
