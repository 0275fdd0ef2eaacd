// The visitor interface as the actions rely on it: the order of its
// operations, the default forwarding of every visit (with the parts that
// texts, paths and their clips hand on), the guard around a container's
// begin visit, and a walk over every file of the corpus.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GException.h"
#include "GODocument.h"
#include "GOContentParser.h"
#include "GOInitialize.h"
#include "GOLexerTestSupport.h"
#include "GOPageContent.h"
#include "GAArray.h"
#include "GAStream.h"
#include "GName.h"
#include "GOPage.h"
#include "GOSimpleException.h"
#include "GOVisitorTestSupport.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "OvTestSupport.h"

using govtest::GOVTestObjects;

namespace {

// One row ties a visit to its position, to the test object it is called with and to the trace it
// must leave. Two tests read the rows: one compares the whole trace, the other works out the
// number of VisitObject calls from the name alone. A mistake in an expected list can therefore
// still be caught by the second test.
struct GOVITRow {
    // Position among the visits, counted from 1, and not the index in the virtual table. The
    // destructor takes the first two table entries, so row 1 stands at table index 2 and row 64 at
    // index 65.
    int slot;
    // Used for more than failure messages: the prefix "End" and the substring "Base" in it decide
    // how many VisitObject calls a row may produce. It must therefore be spelled exactly like the
    // operation that the call makes.
    const char* name;
    // Receives the visitor and the objects as parameters and captures nothing, so one static table
    // can serve tests that each build their own objects.
    std::function<void(GOVisitor&, GOVTestObjects&)> call;
    // Address of the complete test object, as the visits of the general chain should receive it.
    std::function<const void*(GOVTestObjects&)> whole;
    // Address of the GOTextBase or GOPathBase subobject, or null for an object without one. The
    // cast to that base has to come before the cast to const void*, because a base subobject may
    // lie at another address than the object itself and a void pointer can no longer be adjusted.
    std::function<const void*(GOVTestObjects&)> part;
    // The trace in call order, starting with the called operation itself. An entry ending in
    // "@part" stands for a visit that was given the part and not the whole object.
    std::vector<std::string> expected;
};

// The table is built on the first call and kept for the rest of the run, so the returned reference
// stays valid. It holds no pointers to test objects: the rows pick their object out of whatever
// GOVTestObjects a test passes in.
const std::vector<GOVITRow>& GOVITRows() {
    // Rows stand in slot order without gaps, and a new visit needs a row here as well as an entry
    // in the slot list of the order test. Example: VisitText, row 28, first hands its GOTextBase
    // to VisitTextBase, then goes on through VisitElement, VisitContentObject and VisitObject. The
    // two part visits, rows 40 and 41, forward to nothing, and end visits forward at most to
    // EndContent or EndClippingGroup. Rows for general kinds borrow a more specific object, as
    // VisitResource does with the extended graphics state.
    static const std::vector<GOVITRow> rows = {
        {1, "VisitUnknownObject", [](GOVisitor& v, GOVTestObjects& o) { v.VisitUnknownObject(&o.unknown); }, [](GOVTestObjects& o) -> const void* { return &o.unknown; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitUnknownObject", "VisitContentObject", "VisitObject"}},
        {2, "VisitAnnotation", [](GOVisitor& v, GOVTestObjects& o) { v.VisitAnnotation(&o.annotation); }, [](GOVTestObjects& o) -> const void* { return &o.annotation; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitAnnotation", "VisitObject"}},
        {3, "BeginTilingPatternContent", [](GOVisitor& v, GOVTestObjects& o) { v.BeginTilingPatternContent(&o.tiling); }, [](GOVTestObjects& o) -> const void* { return &o.tiling; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"BeginTilingPatternContent", "BeginContent", "VisitObject"}},
        {4, "VisitImageResource", [](GOVisitor& v, GOVTestObjects& o) { v.VisitImageResource(&o.imageResource); }, [](GOVTestObjects& o) -> const void* { return &o.imageResource; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitImageResource", "VisitXObjectResource", "VisitResource", "VisitObject"}},
        {5, "VisitFormResource", [](GOVisitor& v, GOVTestObjects& o) { v.VisitFormResource(&o.formResource); }, [](GOVTestObjects& o) -> const void* { return &o.formResource; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitFormResource", "VisitXObjectResource", "VisitResource", "VisitObject"}},
        {6, "VisitXObjectResource", [](GOVisitor& v, GOVTestObjects& o) { v.VisitXObjectResource(&o.xobjectResource); }, [](GOVTestObjects& o) -> const void* { return &o.xobjectResource; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitXObjectResource", "VisitResource", "VisitObject"}},
        {7, "VisitShadingResource", [](GOVisitor& v, GOVTestObjects& o) { v.VisitShadingResource(&o.shadingResource); }, [](GOVTestObjects& o) -> const void* { return &o.shadingResource; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitShadingResource", "VisitResource", "VisitObject"}},
        {8, "VisitPropertiesResource", [](GOVisitor& v, GOVTestObjects& o) { v.VisitPropertiesResource(&o.properties); }, [](GOVTestObjects& o) -> const void* { return &o.properties; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitPropertiesResource", "VisitResource", "VisitObject"}},
        {9, "BeginType3FontResource", [](GOVisitor& v, GOVTestObjects& o) { v.BeginType3FontResource(&o.type3Font); }, [](GOVTestObjects& o) -> const void* { return &o.type3Font; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"BeginType3FontResource", "VisitFontResource", "VisitResource", "VisitObject"}},
        {10, "VisitType1FontResource", [](GOVisitor& v, GOVTestObjects& o) { v.VisitType1FontResource(&o.type1Font); }, [](GOVTestObjects& o) -> const void* { return &o.type1Font; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitType1FontResource", "VisitFontResource", "VisitResource", "VisitObject"}},
        {11, "VisitType0FontResource", [](GOVisitor& v, GOVTestObjects& o) { v.VisitType0FontResource(&o.type0Font); }, [](GOVTestObjects& o) -> const void* { return &o.type0Font; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitType0FontResource", "VisitFontResource", "VisitResource", "VisitObject"}},
        {12, "VisitTrueTypeFontResource", [](GOVisitor& v, GOVTestObjects& o) { v.VisitTrueTypeFontResource(&o.trueTypeFont); }, [](GOVTestObjects& o) -> const void* { return &o.trueTypeFont; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitTrueTypeFontResource", "VisitFontResource", "VisitResource", "VisitObject"}},
        {13, "VisitMMFontResource", [](GOVisitor& v, GOVTestObjects& o) { v.VisitMMFontResource(&o.mmFont); }, [](GOVTestObjects& o) -> const void* { return &o.mmFont; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitMMFontResource", "VisitFontResource", "VisitResource", "VisitObject"}},
        {14, "VisitFontResource", [](GOVisitor& v, GOVTestObjects& o) { v.VisitFontResource(&o.simpleFont); }, [](GOVTestObjects& o) -> const void* { return &o.simpleFont; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitFontResource", "VisitResource", "VisitObject"}},
        {15, "VisitExtGStateResource", [](GOVisitor& v, GOVTestObjects& o) { v.VisitExtGStateResource(&o.extGState); }, [](GOVTestObjects& o) -> const void* { return &o.extGState; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitExtGStateResource", "VisitResource", "VisitObject"}},
        {16, "VisitColorSpaceResource", [](GOVisitor& v, GOVTestObjects& o) { v.VisitColorSpaceResource(&o.gray); }, [](GOVTestObjects& o) -> const void* { return &o.gray; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitColorSpaceResource", "VisitResource", "VisitObject"}},
        {17, "VisitResource", [](GOVisitor& v, GOVTestObjects& o) { v.VisitResource(&o.extGState); }, [](GOVTestObjects& o) -> const void* { return &o.extGState; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitResource", "VisitObject"}},
        {18, "BeginType3GlyphContent", [](GOVisitor& v, GOVTestObjects& o) { v.BeginType3GlyphContent(&o.glyph); }, [](GOVTestObjects& o) -> const void* { return &o.glyph; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"BeginType3GlyphContent", "BeginContent", "VisitObject"}},
        {19, "VisitShading", [](GOVisitor& v, GOVTestObjects& o) { v.VisitShading(&o.shading); }, [](GOVTestObjects& o) -> const void* { return &o.shading; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitShading", "VisitElement", "VisitContentObject", "VisitObject"}},
        {20, "VisitEndCompatibility", [](GOVisitor& v, GOVTestObjects& o) { v.VisitEndCompatibility(&o.endCompat); }, [](GOVTestObjects& o) -> const void* { return &o.endCompat; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitEndCompatibility", "VisitContentObject", "VisitObject"}},
        {21, "VisitBeginCompatibility", [](GOVisitor& v, GOVTestObjects& o) { v.VisitBeginCompatibility(&o.beginCompat); }, [](GOVTestObjects& o) -> const void* { return &o.beginCompat; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitBeginCompatibility", "VisitContentObject", "VisitObject"}},
        {22, "BeginMarkedContainerContent", [](GOVisitor& v, GOVTestObjects& o) { v.BeginMarkedContainerContent(&o.markedContent); }, [](GOVTestObjects& o) -> const void* { return &o.markedContent; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"BeginMarkedContainerContent", "BeginContent", "VisitObject"}},
        {23, "BeginMarkedContainer", [](GOVisitor& v, GOVTestObjects& o) { v.BeginMarkedContainer(&o.marked); }, [](GOVTestObjects& o) -> const void* { return &o.marked; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"BeginMarkedContainer", "VisitContentObject", "VisitObject"}},
        {24, "VisitMark", [](GOVisitor& v, GOVTestObjects& o) { v.VisitMark(&o.mark); }, [](GOVTestObjects& o) -> const void* { return &o.mark; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitMark", "VisitContentObject", "VisitObject"}},
        {25, "VisitInlinePS", [](GOVisitor& v, GOVTestObjects& o) { v.VisitInlinePS(&o.inlinePS); }, [](GOVTestObjects& o) -> const void* { return &o.inlinePS; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitInlinePS", "VisitContentObject", "VisitObject"}},
        {26, "VisitInlineImage", [](GOVisitor& v, GOVTestObjects& o) { v.VisitInlineImage(&o.inlineImage); }, [](GOVTestObjects& o) -> const void* { return &o.inlineImage; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitInlineImage", "VisitElement", "VisitContentObject", "VisitObject"}},
        {27, "VisitImage", [](GOVisitor& v, GOVTestObjects& o) { v.VisitImage(&o.image); }, [](GOVTestObjects& o) -> const void* { return &o.image; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitImage", "VisitXObject", "VisitElement", "VisitContentObject", "VisitObject"}},
        {28, "VisitText", [](GOVisitor& v, GOVTestObjects& o) { v.VisitText(&o.text); }, [](GOVTestObjects& o) -> const void* { return &o.text; }, [](GOVTestObjects& o) -> const void* { (void)o; return static_cast<const void*>(static_cast<const GOTextBase*>(&o.text)); }, {"VisitText", "VisitTextBase@part", "VisitElement", "VisitContentObject", "VisitObject"}},
        {29, "VisitSubPath", [](GOVisitor& v, GOVTestObjects& o) { v.VisitSubPath(&o.subPath); }, [](GOVTestObjects& o) -> const void* { return &o.subPath; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitSubPath", "VisitContentObject", "VisitObject"}},
        {30, "VisitPSXObject", [](GOVisitor& v, GOVTestObjects& o) { v.VisitPSXObject(&o.psXObject); }, [](GOVTestObjects& o) -> const void* { return &o.psXObject; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitPSXObject", "VisitXObject", "VisitElement", "VisitContentObject", "VisitObject"}},
        {31, "VisitPath", [](GOVisitor& v, GOVTestObjects& o) { v.VisitPath(&o.path); }, [](GOVTestObjects& o) -> const void* { return &o.path; }, [](GOVTestObjects& o) -> const void* { (void)o; return static_cast<const void*>(static_cast<const GOPathBase*>(&o.path)); }, {"VisitPath", "VisitPathBase@part", "VisitElement", "VisitContentObject", "VisitObject"}},
        {32, "BeginPageContent", [](GOVisitor& v, GOVTestObjects& o) { v.BeginPageContent(&o.pageContent); }, [](GOVTestObjects& o) -> const void* { return &o.pageContent; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"BeginPageContent", "BeginContent", "VisitObject"}},
        {33, "BeginPage", [](GOVisitor& v, GOVTestObjects& o) { v.BeginPage(&o.page); }, [](GOVTestObjects& o) -> const void* { return &o.page; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"BeginPage", "VisitObject"}},
        {34, "VisitDocument", [](GOVisitor& v, GOVTestObjects& o) { v.VisitDocument(&o.document); }, [](GOVTestObjects& o) -> const void* { return &o.document; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitDocument", "VisitObject"}},
        {35, "VisitObject", [](GOVisitor& v, GOVTestObjects& o) { v.VisitObject(&o.bookmark); }, [](GOVTestObjects& o) -> const void* { return &o.bookmark; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitObject"}},
        {36, "BeginFormContent", [](GOVisitor& v, GOVTestObjects& o) { v.BeginFormContent(&o.formContent); }, [](GOVTestObjects& o) -> const void* { return &o.formContent; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"BeginFormContent", "BeginContent", "VisitObject"}},
        {37, "BeginForm", [](GOVisitor& v, GOVTestObjects& o) { v.BeginForm(&o.form); }, [](GOVTestObjects& o) -> const void* { return &o.form; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"BeginForm", "VisitXObject", "VisitElement", "VisitContentObject", "VisitObject"}},
        {38, "VisitXObject", [](GOVisitor& v, GOVTestObjects& o) { v.VisitXObject(&o.xobject); }, [](GOVTestObjects& o) -> const void* { return &o.xobject; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitXObject", "VisitElement", "VisitContentObject", "VisitObject"}},
        {39, "VisitElement", [](GOVisitor& v, GOVTestObjects& o) { v.VisitElement(&o.path); }, [](GOVTestObjects& o) -> const void* { return &o.path; }, [](GOVTestObjects& o) -> const void* { (void)o; return static_cast<const void*>(static_cast<const GOPathBase*>(&o.path)); }, {"VisitElement", "VisitContentObject", "VisitObject"}},
        {40, "VisitTextBase", [](GOVisitor& v, GOVTestObjects& o) { v.VisitTextBase(static_cast<GOTextBase*>(&o.text)); }, [](GOVTestObjects& o) -> const void* { return &o.text; }, [](GOVTestObjects& o) -> const void* { (void)o; return static_cast<const void*>(static_cast<const GOTextBase*>(&o.text)); }, {"VisitTextBase@part"}},
        {41, "VisitPathBase", [](GOVisitor& v, GOVTestObjects& o) { v.VisitPathBase(static_cast<GOPathBase*>(&o.path)); }, [](GOVTestObjects& o) -> const void* { return &o.path; }, [](GOVTestObjects& o) -> const void* { (void)o; return static_cast<const void*>(static_cast<const GOPathBase*>(&o.path)); }, {"VisitPathBase@part"}},
        {42, "VisitContentObject", [](GOVisitor& v, GOVTestObjects& o) { v.VisitContentObject(&o.mark); }, [](GOVTestObjects& o) -> const void* { return &o.mark; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"VisitContentObject", "VisitObject"}},
        {43, "BeginContent", [](GOVisitor& v, GOVTestObjects& o) { v.BeginContent(&o.appearance); }, [](GOVTestObjects& o) -> const void* { return &o.appearance; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"BeginContent", "VisitObject"}},
        {44, "VisitClipText", [](GOVisitor& v, GOVTestObjects& o) { v.VisitClipText(&o.clipText); }, [](GOVTestObjects& o) -> const void* { return &o.clipText; }, [](GOVTestObjects& o) -> const void* { (void)o; return static_cast<const void*>(static_cast<const GOTextBase*>(&o.clipText)); }, {"VisitClipText", "VisitTextBase@part", "VisitClippingObject", "VisitContentObject", "VisitObject"}},
        {45, "VisitClipPath", [](GOVisitor& v, GOVTestObjects& o) { v.VisitClipPath(&o.clipPath); }, [](GOVTestObjects& o) -> const void* { return &o.clipPath; }, [](GOVTestObjects& o) -> const void* { (void)o; return static_cast<const void*>(static_cast<const GOPathBase*>(&o.clipPath)); }, {"VisitClipPath", "VisitPathBase@part", "VisitClippingObject", "VisitContentObject", "VisitObject"}},
        {46, "VisitClippingObject", [](GOVisitor& v, GOVTestObjects& o) { v.VisitClippingObject(&o.clipPath); }, [](GOVTestObjects& o) -> const void* { return &o.clipPath; }, [](GOVTestObjects& o) -> const void* { (void)o; return static_cast<const void*>(static_cast<const GOPathBase*>(&o.clipPath)); }, {"VisitClippingObject", "VisitContentObject", "VisitObject"}},
        {47, "BeginMarkedClipSequence", [](GOVisitor& v, GOVTestObjects& o) { v.BeginMarkedClipSequence(&o.clipSequence); }, [](GOVTestObjects& o) -> const void* { return &o.clipSequence; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"BeginMarkedClipSequence", "BeginClippingGroup", "VisitClippingObject", "VisitContentObject", "VisitObject"}},
        {48, "BeginTextClippingGroup", [](GOVisitor& v, GOVTestObjects& o) { v.BeginTextClippingGroup(&o.textClipGroup); }, [](GOVTestObjects& o) -> const void* { return &o.textClipGroup; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"BeginTextClippingGroup", "BeginClippingGroup", "VisitClippingObject", "VisitContentObject", "VisitObject"}},
        {49, "BeginClippingGroup", [](GOVisitor& v, GOVTestObjects& o) { v.BeginClippingGroup(&o.clipGroup); }, [](GOVTestObjects& o) -> const void* { return &o.clipGroup; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"BeginClippingGroup", "VisitClippingObject", "VisitContentObject", "VisitObject"}},
        {50, "EndTilingPatternContent", [](GOVisitor& v, GOVTestObjects& o) { v.EndTilingPatternContent(&o.tiling); }, [](GOVTestObjects& o) -> const void* { return &o.tiling; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"EndTilingPatternContent", "EndContent"}},
        {51, "EndFormResource", [](GOVisitor& v, GOVTestObjects& o) { v.EndFormResource(&o.formResource); }, [](GOVTestObjects& o) -> const void* { return &o.formResource; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"EndFormResource"}},
        {52, "EndType3FontResource", [](GOVisitor& v, GOVTestObjects& o) { v.EndType3FontResource(&o.type3Font); }, [](GOVTestObjects& o) -> const void* { return &o.type3Font; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"EndType3FontResource"}},
        {53, "EndType3GlyphContent", [](GOVisitor& v, GOVTestObjects& o) { v.EndType3GlyphContent(&o.glyph); }, [](GOVTestObjects& o) -> const void* { return &o.glyph; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"EndType3GlyphContent", "EndContent"}},
        {54, "EndMarkedContainerContent", [](GOVisitor& v, GOVTestObjects& o) { v.EndMarkedContainerContent(&o.markedContent); }, [](GOVTestObjects& o) -> const void* { return &o.markedContent; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"EndMarkedContainerContent", "EndContent"}},
        {55, "EndMarkedContainer", [](GOVisitor& v, GOVTestObjects& o) { v.EndMarkedContainer(&o.marked); }, [](GOVTestObjects& o) -> const void* { return &o.marked; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"EndMarkedContainer"}},
        {56, "EndPageContent", [](GOVisitor& v, GOVTestObjects& o) { v.EndPageContent(&o.pageContent); }, [](GOVTestObjects& o) -> const void* { return &o.pageContent; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"EndPageContent", "EndContent"}},
        {57, "EndPage", [](GOVisitor& v, GOVTestObjects& o) { v.EndPage(&o.page); }, [](GOVTestObjects& o) -> const void* { return &o.page; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"EndPage"}},
        {58, "EndDocument", [](GOVisitor& v, GOVTestObjects& o) { v.EndDocument(&o.document); }, [](GOVTestObjects& o) -> const void* { return &o.document; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"EndDocument"}},
        {59, "EndFormContent", [](GOVisitor& v, GOVTestObjects& o) { v.EndFormContent(&o.formContent); }, [](GOVTestObjects& o) -> const void* { return &o.formContent; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"EndFormContent", "EndContent"}},
        {60, "EndForm", [](GOVisitor& v, GOVTestObjects& o) { v.EndForm(&o.form); }, [](GOVTestObjects& o) -> const void* { return &o.form; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"EndForm"}},
        {61, "EndContent", [](GOVisitor& v, GOVTestObjects& o) { v.EndContent(&o.appearance); }, [](GOVTestObjects& o) -> const void* { return &o.appearance; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"EndContent"}},
        {62, "EndMarkedClipSequence", [](GOVisitor& v, GOVTestObjects& o) { v.EndMarkedClipSequence(&o.clipSequence); }, [](GOVTestObjects& o) -> const void* { return &o.clipSequence; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"EndMarkedClipSequence", "EndClippingGroup"}},
        {63, "EndTextClippingGroup", [](GOVisitor& v, GOVTestObjects& o) { v.EndTextClippingGroup(&o.textClipGroup); }, [](GOVTestObjects& o) -> const void* { return &o.textClipGroup; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"EndTextClippingGroup", "EndClippingGroup"}},
        {64, "EndClippingGroup", [](GOVisitor& v, GOVTestObjects& o) { v.EndClippingGroup(&o.clipGroup); }, [](GOVTestObjects& o) -> const void* { return &o.clipGroup; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"EndClippingGroup"}},
    };
    return rows;
}

// The slot of a virtual operation in the table of its class, from the
// pointer-to-member form of the Itanium C++ ABI (offset in the table plus
// one); -1 on other ABIs or for a non-virtual operation.
template <class F>
int GOVITSlot(F member) {
#if defined(__GXX_ABI_VERSION)
    // The copy below reads exactly two machine words, so a pointer-to-member of another size must
    // stop the build and not yield a meaningless slot.
    static_assert(sizeof(F) == 2 * sizeof(void*), "an Itanium pointer to member function");
    // The first word holds the code address or the encoded table offset, the second the adjustment
    // of the this pointer. The slot is taken from the first word alone.
    uintptr_t words[2];
    // Copying the bytes is the defined way to look inside the pointer; reading it through a cast
    // to an integer pointer would break the aliasing rules.
    std::memcpy(words, &member, sizeof(words));
    // A set low bit marks a virtual operation, since the stored value is an even table offset plus
    // one. A plain code address has the bit clear. ABI variants that keep the mark in the second
    // word, as on 64-bit ARM, store the bare even offset here and so give -1 too.
    if ((words[0] & 1u) == 0) return -1;
    // Example with 8-byte pointers: the first visit has the stored value 17, and (17 - 1) / 8
    // gives index 2, right behind the two destructor entries.
    return static_cast<int>((words[0] - 1) / sizeof(void*));
#else
    (void)member;
    // The same value as for a non-virtual operation; the order test looks for it in its first slot
    // and skips.
    return -1;
#endif
}

// Throws from BeginClippingGroup, records what it sees.
class GOVITThrower : public omtest::TraceVisitor {
public:
    // The handler is handed on as a pointer. Both tests declare it before the visitor, so it is
    // destroyed after it and stays usable for the whole walk.
    explicit GOVITThrower(GExceptionHandler* handler) : TraceVisitor(handler) {}
    // Returns the visitor's own member, so the pointer is good only as long as the visitor lives.
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    void BeginClippingGroup(GOClippingGroup* group) override {
        // The base call comes before the throw so that the begin visit and its forwarding are
        // already in the log. That is why both expected traces below start with the same four
        // entries, BeginClippingGroup to VisitObject.
        TraceVisitor::BeginClippingGroup(group);
        // Leaves the begin visit after its forwarding is complete. Whether the walk goes on from
        // here depends on the handler that the test has chosen.
        throw GOSimpleException(1110005);
    }
    govtest::GOVTestAllKinds strategy;
};

// A clipping group of two clip paths.
GOClippingGroup* GOVITGroup() {
    // The caller receives a raw pointer; both tests put it straight into a GSharedObject.
    GOClippingGroup* group = new GOClippingGroup();
    // Two children and not one, so that the trace shows the walk moving on from the first child to
    // the second after the begin visit has failed.
    group->Add(new GOClipPath());
    group->Add(new GOClipPath());
    return group;
}

}  // namespace

// Pins the layout of the virtual table, which callers compiled against the interface depend on.
// Inserting, removing or moving an operation shifts the ones behind it and fails here, even where
// the code would still compile and forward correctly.
TEST(GOVisitorInterfaceTest, TheVisitsStandInTheirOrder) {
    // The order of this list is the expected order: the 64 visits as numbered in the row table,
    // then the two accessors. Taking an address this way also needs a name without overloads,
    // because the template could not deduce its type from an overloaded one.
    std::vector<int> slots = {
        GOVITSlot(&GOVisitor::VisitUnknownObject),
        GOVITSlot(&GOVisitor::VisitAnnotation),
        GOVITSlot(&GOVisitor::BeginTilingPatternContent),
        GOVITSlot(&GOVisitor::VisitImageResource),
        GOVITSlot(&GOVisitor::VisitFormResource),
        GOVITSlot(&GOVisitor::VisitXObjectResource),
        GOVITSlot(&GOVisitor::VisitShadingResource),
        GOVITSlot(&GOVisitor::VisitPropertiesResource),
        GOVITSlot(&GOVisitor::BeginType3FontResource),
        GOVITSlot(&GOVisitor::VisitType1FontResource),
        GOVITSlot(&GOVisitor::VisitType0FontResource),
        GOVITSlot(&GOVisitor::VisitTrueTypeFontResource),
        GOVITSlot(&GOVisitor::VisitMMFontResource),
        GOVITSlot(&GOVisitor::VisitFontResource),
        GOVITSlot(&GOVisitor::VisitExtGStateResource),
        GOVITSlot(&GOVisitor::VisitColorSpaceResource),
        GOVITSlot(&GOVisitor::VisitResource),
        GOVITSlot(&GOVisitor::BeginType3GlyphContent),
        GOVITSlot(&GOVisitor::VisitShading),
        GOVITSlot(&GOVisitor::VisitEndCompatibility),
        GOVITSlot(&GOVisitor::VisitBeginCompatibility),
        GOVITSlot(&GOVisitor::BeginMarkedContainerContent),
        GOVITSlot(&GOVisitor::BeginMarkedContainer),
        GOVITSlot(&GOVisitor::VisitMark),
        GOVITSlot(&GOVisitor::VisitInlinePS),
        GOVITSlot(&GOVisitor::VisitInlineImage),
        GOVITSlot(&GOVisitor::VisitImage),
        GOVITSlot(&GOVisitor::VisitText),
        GOVITSlot(&GOVisitor::VisitSubPath),
        GOVITSlot(&GOVisitor::VisitPSXObject),
        GOVITSlot(&GOVisitor::VisitPath),
        GOVITSlot(&GOVisitor::BeginPageContent),
        GOVITSlot(&GOVisitor::BeginPage),
        GOVITSlot(&GOVisitor::VisitDocument),
        GOVITSlot(&GOVisitor::VisitObject),
        GOVITSlot(&GOVisitor::BeginFormContent),
        GOVITSlot(&GOVisitor::BeginForm),
        GOVITSlot(&GOVisitor::VisitXObject),
        GOVITSlot(&GOVisitor::VisitElement),
        GOVITSlot(&GOVisitor::VisitTextBase),
        GOVITSlot(&GOVisitor::VisitPathBase),
        GOVITSlot(&GOVisitor::VisitContentObject),
        GOVITSlot(&GOVisitor::BeginContent),
        GOVITSlot(&GOVisitor::VisitClipText),
        GOVITSlot(&GOVisitor::VisitClipPath),
        GOVITSlot(&GOVisitor::VisitClippingObject),
        GOVITSlot(&GOVisitor::BeginMarkedClipSequence),
        GOVITSlot(&GOVisitor::BeginTextClippingGroup),
        GOVITSlot(&GOVisitor::BeginClippingGroup),
        GOVITSlot(&GOVisitor::EndTilingPatternContent),
        GOVITSlot(&GOVisitor::EndFormResource),
        GOVITSlot(&GOVisitor::EndType3FontResource),
        GOVITSlot(&GOVisitor::EndType3GlyphContent),
        GOVITSlot(&GOVisitor::EndMarkedContainerContent),
        GOVITSlot(&GOVisitor::EndMarkedContainer),
        GOVITSlot(&GOVisitor::EndPageContent),
        GOVITSlot(&GOVisitor::EndPage),
        GOVITSlot(&GOVisitor::EndDocument),
        GOVITSlot(&GOVisitor::EndFormContent),
        GOVITSlot(&GOVisitor::EndForm),
        GOVITSlot(&GOVisitor::EndContent),
        GOVITSlot(&GOVisitor::EndMarkedClipSequence),
        GOVITSlot(&GOVisitor::EndTextClippingGroup),
        GOVITSlot(&GOVisitor::EndClippingGroup),
        GOVITSlot(&GOVisitor::GetProcessingStrategy),
        GOVITSlot(&GOVisitor::GetExceptionHandler),
    };
    // The first slot stands for the whole list here: where the encoding cannot be read, the helper
    // gives -1 and there is no order to compare.
    if (slots[0] < 0) GTEST_SKIP() << "needs the Itanium C++ ABI";
    // The destructor comes first (two entries of the table in this ABI),
    // then the 64 visits and the two accessors, one after another.
    ASSERT_EQ(slots.size(), 66u);
    // List index 0 must have table index 2, and the last one, 65, must have 67. The message prints
    // i + 1 so that for the visits it matches the row number: a failure marked 28 is VisitText. An
    // operation that is no longer virtual gives -1 and fails as well.
    for (size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(slots[i], static_cast<int>(i) + 2) << i + 1;
}

// Calls the visits directly, without an Accept, so a failure points at the forwarding and not at
// the walk over an object's children.
TEST(GOVisitorInterfaceTest, EveryVisitForwardsToItsMoreGeneralKind) {
    GOVTestObjects objects;
    // One trace serves all rows, so the comparison depends on the log holding nothing but the
    // current row's calls.
    govtest::GOVTestTrace trace;
    int slot = 0;
    for (const GOVITRow& row : GOVITRows()) {
        // The counter is raised before the comparison, so the first row must carry 1 and a gap, a
        // duplicate or a swapped pair shows at once.
        EXPECT_EQ(row.slot, ++slot);
        // Must come before the call: the whole and part addresses are what the trace needs to tell
        // a visit with the object from one with its part while the visits are running.
        trace.Expect(row.whole(objects), row.part(objects));
        row.call(trace, objects);
        // Compares names, order and length together. A step that is left out, made twice or given
        // the part in place of the object fails, and the row's name tells which visit it was.
        EXPECT_EQ(trace.log, row.expected) << row.name;
    }
    // Catches rows missing at the end of the table, which the comparison inside the loop cannot
    // notice.
    EXPECT_EQ(slot, 64);
}

// States the rule behind the table without using its expected lists: a full visit arrives at
// VisitObject once, an end visit or a visit of a mere part not at all. An expected list that was
// adapted to wrong forwarding would still fail here.
TEST(GOVisitorInterfaceTest, ObjectsReachVisitObjectOnceAndEndVisitsNever) {
    GOVTestObjects objects;
    govtest::GOVTestTrace trace;
    for (const GOVITRow& row : GOVITRows()) {
        trace.Expect(row.whole(objects), row.part(objects));
        row.call(trace, objects);
        // Looks at the first three characters only. EndPage counts as an end visit, while
        // VisitEndCompatibility does not, since it visits an object of its own and has to reach
        // VisitObject.
        const bool end = std::strncmp(row.name, "End", 3) == 0;
        // True for VisitTextBase and VisitPathBase, the two visits that take a part and forward to
        // nothing.
        const bool partVisit = std::strstr(row.name, "Base") != nullptr;
        int objectVisits = 0;
        // The comparison gives 0 or 1, which is added up. It asks for the exact text, so
        // VisitContentObject or an entry with a suffix is not counted.
        for (const std::string& entry : trace.log) objectVisits += entry == "VisitObject";
        EXPECT_EQ(objectVisits, end || partVisit ? 0 : 1) << row.name;
    }
}

// An exception in a begin visit that the handler takes care of must not cost the container its
// children or its end visit; otherwise an action that keeps a stack of open containers would lose
// its balance.
TEST(GOVisitorInterfaceTest, ASwallowedBeginVisitStillLeadsToTheChildrenAndTheEnd) {
    // Held by the general clipping type, so the Accept below has to find the group's own walk
    // through virtual dispatch.
    GSharedObject<GOClippingObject> group(GOVITGroup());
    // With true the handler swallows the exception and the walk continues; the next test passes
    // false and gets the exception back.
    govtest::GOVTestHandler handler(true);
    GOVITThrower visitor(&handler);
    group->Accept(visitor);
    // One call to the handler, for the group's begin visit. The clip paths do not throw and must
    // not add to it.
    EXPECT_EQ(handler.handled, 1);
    // Fifteen entries: four from the group's begin visit, five for each of the two clip paths, one
    // for the end. VisitPathBase has no "@part" here because this visitor logs plain names.
    const std::vector<std::string> expected = {
        "BeginClippingGroup", "VisitClippingObject", "VisitContentObject", "VisitObject",
        "VisitClipPath",      "VisitPathBase",       "VisitClippingObject", "VisitContentObject",
        "VisitObject",        "VisitClipPath",       "VisitPathBase",       "VisitClippingObject",
        "VisitContentObject", "VisitObject",         "EndClippingGroup"};
    EXPECT_EQ(visitor.log, expected);
}

// The counterpart of the test above: same group, same visitor, but the handler lets the exception
// out, and then neither the children nor the end visit may follow.
TEST(GOVisitorInterfaceTest, AHandlerThatThrowsOnEndsTheContainerThere) {
    GSharedObject<GOClippingObject> group(GOVITGroup());
    govtest::GOVTestHandler handler(false);
    GOVITThrower visitor(&handler);
    // Also requires that the exception leaves Accept with its own type and is not replaced by a
    // more general one on the way through the handler.
    EXPECT_THROW(group->Accept(visitor), GOSimpleException);
    // The handler is still asked first, and once; the exception does not bypass it.
    EXPECT_EQ(handler.handled, 1);
    // The log stops at the begin visit's own forwarding. A VisitClipPath or an EndClippingGroup
    // behind it would mean that the walk went on after the exception.
    const std::vector<std::string> expected = {"BeginClippingGroup", "VisitClippingObject", "VisitContentObject",
                                               "VisitObject"};
    EXPECT_EQ(visitor.log, expected);
}

namespace {


// Checks, for every visit that an Accept makes, that the default forwarding
// reaches VisitObject exactly once with the same object (never for an end
// visit), and the text or path part exactly once for texts, paths and their
// clips.
class GOVITCounting : public govtest::GOVTestAction {
public:
    // One visit; the outermost of a nesting is what an Accept called.
    class Entry {
    public:
        // Opens a visit. The depth is tested and raised in one step: an Entry that finds 0 is the
        // outermost, one created by forwarding finds 1 or more. For VisitText the outermost Entry
        // sets the expectation 1 object and 1 part, while those made by VisitElement and
        // VisitContentObject below it only raise the depth.
        Entry(GOVITCounting& visitor, GOObject* object, int objects, int parts)
            : fVisitor(visitor), fOuter(visitor.fDepth++ == 0) {
            // A nested Entry must leave the expectations alone. If VisitElement replaced
            // VisitText's 1 and 1 by its own 1 and 0, the part that was visited correctly would
            // count as a fault.
            if (!fOuter) return;
            ++visitor.entries;
            // Kept so that VisitObject and the part visits can check that they were given this
            // very object.
            visitor.fEntry = object;
            visitor.fExpectedObjects = objects;
            visitor.fExpectedParts = parts;
            // Both counters start afresh for each outermost visit, so nothing counted earlier
            // leaks into the comparison at its end.
            visitor.fObjectsInEntry = 0;
            visitor.fPartsInEntry = 0;
        }
        // Closes the visit when the override returns, and also when an exception passes through
        // it. The depth has to go down before the early return, for nested entries too; the
        // visitor is used again after a caught exception, and a depth left above 0 would make
        // later visits look nested.
        ~Entry() {
            --fVisitor.fDepth;
            if (!fOuter) return;
            // Testing for inequality catches a VisitObject that never came as well as one that
            // came twice. An end visit expects 0, so there a single call is already a fault.
            if (fVisitor.fObjectsInEntry != fVisitor.fExpectedObjects) ++fVisitor.faults;
            if (fVisitor.fPartsInEntry != fVisitor.fExpectedParts) ++fVisitor.faults;
            // The pointer is valid only while the visit runs; cleared, it cannot be mistaken for
            // the object of a later one.
            fVisitor.fEntry = nullptr;
        }
        // A copy would lower the depth a second time for a single raise.
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

    private:
        // An Entry is a local variable of one of the visitor's own methods, so the visitor
        // outlives it.
        GOVITCounting& fVisitor;
        bool fOuter;
    };

    // The pattern of the overrides below: open an Entry with the expected counts, then run the
    // default forwarding. The two numbers are the VisitObject calls and the part visits that must
    // have happened when the method ends.
    void VisitUnknownObject(GOUnknownObject* object) override {
        // The Entry needs a name. An unnamed temporary would be destroyed at the end of this line,
        // before the forwarding has made a single call.
        Entry entry(*this, object, 1, 0);
        // The qualified call runs the default and does not come back to this override. The
        // default's own calls are virtual, so its next step lands in this class again and is seen
        // as nested.
        GOVisitorBase::VisitUnknownObject(object);
    }
    void VisitAnnotation(GOAnnotation* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitAnnotation(object);
    }
    // A begin visit counts like a plain one, with a single VisitObject. Its end visit is a
    // separate outermost visit with its own Entry and expects none.
    void BeginTilingPatternContent(GOTilingPatternContent* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::BeginTilingPatternContent(object);
    }
    void VisitImageResource(GOImageResource* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitImageResource(object);
    }
    // A form resource has no begin operation: it opens with this visit and is closed by
    // EndFormResource.
    void VisitFormResource(GOFormResource* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitFormResource(object);
    }
    void VisitXObjectResource(GOXObjectResource* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitXObjectResource(object);
    }
    void VisitShadingResource(GOShadingResource* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitShadingResource(object);
    }
    void VisitPropertiesResource(GOPropertiesResource* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitPropertiesResource(object);
    }
    void BeginType3FontResource(GOType3FontResource* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::BeginType3FontResource(object);
    }
    void VisitType1FontResource(GOType1FontResource* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitType1FontResource(object);
    }
    void VisitType0FontResource(GOType0FontResource* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitType0FontResource(object);
    }
    void VisitTrueTypeFontResource(GOTrueTypeFontResource* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitTrueTypeFontResource(object);
    }
    void VisitMMFontResource(GOMMFontResource* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitMMFontResource(object);
    }
    void VisitFontResource(GOFontResource* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitFontResource(object);
    }
    void VisitExtGStateResource(GOExtGStateResource* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitExtGStateResource(object);
    }
    void VisitColorSpaceResource(GOColorSpaceResource* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitColorSpaceResource(object);
    }
    // Arrives here in two ways: nested, from the visits of the specific resource kinds, or as the
    // outermost visit when an object calls it directly. The counts 1 and 0 matter only in the
    // second case.
    void VisitResource(GOResource* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitResource(object);
    }
    void BeginType3GlyphContent(GOType3GlyphContent* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::BeginType3GlyphContent(object);
    }
    void VisitShading(GOShading* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitShading(object);
    }
    void VisitEndCompatibility(GOEndCompatibility* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitEndCompatibility(object);
    }
    void VisitBeginCompatibility(GOBeginCompatibility* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitBeginCompatibility(object);
    }
    void BeginMarkedContainerContent(GOMarkedContainerContent* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::BeginMarkedContainerContent(object);
    }
    void BeginMarkedContainer(GOMarkedContainer* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::BeginMarkedContainer(object);
    }
    void VisitMark(GOMark* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitMark(object);
    }
    void VisitInlinePS(GOInlinePS* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitInlinePS(object);
    }
    void VisitInlineImage(GOInlineImage* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitInlineImage(object);
    }
    void VisitImage(GOImage* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitImage(object);
    }
    // One part is expected besides the one VisitObject, because the default hands the text's
    // GOTextBase to VisitTextBase before it goes on to VisitElement.
    void VisitText(GOText* object) override {
        Entry entry(*this, object, 1, 1);
        GOVisitorBase::VisitText(object);
    }
    void VisitSubPath(GOSubPath* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitSubPath(object);
    }
    void VisitPSXObject(GOPSXObject* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitPSXObject(object);
    }
    // As for texts, but the part is the path's GOPathBase and arrives in VisitPathBase.
    void VisitPath(GOPath* object) override {
        Entry entry(*this, object, 1, 1);
        GOVisitorBase::VisitPath(object);
    }
    void BeginPageContent(GOPageContent* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::BeginPageContent(object);
    }
    void BeginPage(GOPage* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::BeginPage(object);
    }
    void VisitDocument(GODocument* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitDocument(object);
    }
    void BeginFormContent(GOFormContent* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::BeginFormContent(object);
    }
    void BeginForm(GOForm* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::BeginForm(object);
    }
    void VisitXObject(GOXObject* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitXObject(object);
    }
    // No part is expected even when the element is a path or a text: the part is handed on by
    // VisitPath or VisitText, before this step, and not by VisitElement itself.
    void VisitElement(GOElement* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitElement(object);
    }
    void VisitContentObject(GOContentObject* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitContentObject(object);
    }
    void BeginContent(GOContent* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::BeginContent(object);
    }
    // A clip text has the same kind of part as a text but goes on through VisitClippingObject and
    // not through VisitElement.
    void VisitClipText(GOClipText* object) override {
        Entry entry(*this, object, 1, 1);
        GOVisitorBase::VisitClipText(object);
    }
    // Gives one GOPathBase and then follows the clipping chain, as a clip text does.
    void VisitClipPath(GOClipPath* object) override {
        Entry entry(*this, object, 1, 1);
        GOVisitorBase::VisitClipPath(object);
    }
    void VisitClippingObject(GOClippingObject* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::VisitClippingObject(object);
    }
    // The longest group chain: it passes BeginClippingGroup and VisitClippingObject on the way to
    // VisitObject, and these open nested entries that leave the expected counts untouched.
    void BeginMarkedClipSequence(GOMarkedClipSequence* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::BeginMarkedClipSequence(object);
    }
    void BeginTextClippingGroup(GOTextClippingGroup* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::BeginTextClippingGroup(object);
    }
    void BeginClippingGroup(GOClippingGroup* object) override {
        Entry entry(*this, object, 1, 0);
        GOVisitorBase::BeginClippingGroup(object);
    }
    // From here on the end visits expect 0 and 0: the object was already counted when its begin
    // visit reached VisitObject, and a second arrival would count it twice.
    void EndTilingPatternContent(GOTilingPatternContent* object) override {
        Entry entry(*this, object, 0, 0);
        GOVisitorBase::EndTilingPatternContent(object);
    }
    void EndFormResource(GOFormResource* object) override {
        Entry entry(*this, object, 0, 0);
        GOVisitorBase::EndFormResource(object);
    }
    void EndType3FontResource(GOType3FontResource* object) override {
        Entry entry(*this, object, 0, 0);
        GOVisitorBase::EndType3FontResource(object);
    }
    void EndType3GlyphContent(GOType3GlyphContent* object) override {
        Entry entry(*this, object, 0, 0);
        GOVisitorBase::EndType3GlyphContent(object);
    }
    void EndMarkedContainerContent(GOMarkedContainerContent* object) override {
        Entry entry(*this, object, 0, 0);
        GOVisitorBase::EndMarkedContainerContent(object);
    }
    void EndMarkedContainer(GOMarkedContainer* object) override {
        Entry entry(*this, object, 0, 0);
        GOVisitorBase::EndMarkedContainer(object);
    }
    void EndPageContent(GOPageContent* object) override {
        Entry entry(*this, object, 0, 0);
        GOVisitorBase::EndPageContent(object);
    }
    void EndPage(GOPage* object) override {
        Entry entry(*this, object, 0, 0);
        GOVisitorBase::EndPage(object);
    }
    void EndDocument(GODocument* object) override {
        Entry entry(*this, object, 0, 0);
        GOVisitorBase::EndDocument(object);
    }
    void EndFormContent(GOFormContent* object) override {
        Entry entry(*this, object, 0, 0);
        GOVisitorBase::EndFormContent(object);
    }
    void EndForm(GOForm* object) override {
        Entry entry(*this, object, 0, 0);
        GOVisitorBase::EndForm(object);
    }
    // Usually reached nested, from the end visits of page, form, glyph, pattern and marked
    // content, which forward here and no further.
    void EndContent(GOContent* object) override {
        Entry entry(*this, object, 0, 0);
        GOVisitorBase::EndContent(object);
    }
    void EndMarkedClipSequence(GOMarkedClipSequence* object) override {
        Entry entry(*this, object, 0, 0);
        GOVisitorBase::EndMarkedClipSequence(object);
    }
    void EndTextClippingGroup(GOTextClippingGroup* object) override {
        Entry entry(*this, object, 0, 0);
        GOVisitorBase::EndTextClippingGroup(object);
    }
    // The last step for marked clip sequences and text clipping groups too, whose end visits
    // forward to it.
    void EndClippingGroup(GOClippingGroup* object) override {
        Entry entry(*this, object, 0, 0);
        GOVisitorBase::EndClippingGroup(object);
    }

    // The end of the forwarding chain. It does not call the base, it only counts and compares.
    void VisitObject(GOObject* object) override {
        ++objectVisits;
        if (fDepth == 0) {
            // Objects without a kind of their own (bookmarks, form fields)
            // call VisitObject themselves.
            ++entries;
            return;
        }
        // Pointer identity is required: the chain may view the object through more general types,
        // but it must not pass on a child, a parent or a copy.
        if (object != fEntry) ++faults;
        ++fObjectsInEntry;
    }
    // Unlike VisitObject, a part visit has no business outside an open visit, so depth 0 is a
    // fault here.
    void VisitTextBase(GOTextBase* part) override {
        ++textParts;
        // The part lies inside the object, perhaps at another address, so it is found by a
        // dynamic_cast across to that base. For an object that is no text the cast gives null, and
        // a real part then differs from it. The test for a null fEntry is needed because a null
        // part would otherwise compare equal.
        if (fDepth == 0 || !fEntry || part != dynamic_cast<GOTextBase*>(fEntry)) ++faults;
        ++fPartsInEntry;
    }
    // The same check for paths and clip paths. Both part visits raise one counter, which suffices
    // because the cast already tells a text's part from a path's.
    void VisitPathBase(GOPathBase* part) override {
        ++pathParts;
        if (fDepth == 0 || !fEntry || part != dynamic_cast<GOPathBase*>(fEntry)) ++faults;
        ++fPartsInEntry;
    }

    // Outermost visits, plus the direct VisitObject calls of objects without a visit of their own.
    // Nested forwarding steps are not included.
    long entries = 0;
    long objectVisits = 0;
    long textParts = 0;
    long pathParts = 0;
    // Sums up the broken rules of all kinds: a wrong count, a wrong object, a wrong or stray part.
    // One bad visit can add more than one, so only zero has a clear meaning.
    long faults = 0;

private:
    // Number of entries now alive. It is 0 between the visits that an Accept makes, and the nested
    // class Entry may change it although it is private.
    int fDepth = 0;
    // Object of the outermost visit, not owned; null while no visit is open.
    GOObject* fEntry = nullptr;
    // These four fields belong to the outermost visit alone: it sets them on opening and compares
    // them on closing.
    int fExpectedObjects = 0;
    int fExpectedParts = 0;
    int fObjectsInEntry = 0;
    int fPartsInEntry = 0;
};

}  // namespace

// Applies the counting rules to real documents, where the objects come from files and the visits
// from their own Accept methods, not from direct calls as in the table tests.
TEST(GOVisitorInterfaceTest, EveryCorpusObjectReachesVisitObjectOnce) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    // Comes before any setup, so a skipped run has nothing to take down.
    if (files.empty()) GTEST_SKIP() << "needs the corpus";
    // The file layer has to be registered before the loop opens documents by path.
    RegisterFileLayer();
    ASSERT_TRUE(GOInitialize());
    // Totals over all files, used at the end to show that the walk really met something to check.
    long entries = 0, textParts = 0, pathParts = 0, pages = 0;
    for (const std::string& file : files) {
        // Declared outside the try block because the document model is built from it further down.
        GADoc doc;
        try {
            doc = GADoc(GPathName(file.c_str()));
        } catch (GException&) {
            // A file that cannot be opened is passed over and does not fail the test; the subject
            // here is the visits, not the reading of files.
            continue;
        }
        // A fresh visitor for each file, so that a fault can be blamed on that file. It stands
        // outside the try block below, which lets its counts be read even when the walk ends in an
        // exception.
        GOVITCounting visitor;
        try {
            // The document lives inside the try block and so is destroyed before the doc it was
            // built from.
            GODocument document(doc, false);
            document.Accept(visitor);
            const int32_t count = document.GetPageCount();
            for (int32_t i = 0; i < count; ++i) {
                // The count is the page tree's own claim: a file may claim
                // far more pages than it has, so the walk ends at the first
                // page that is not there.
                GSharedObject<GOPage> page;
                try {
                    page = document.GetPage(i);
                } catch (GException&) {
                    // Leaves the page loop, not just the try block, so the document's end visit
                    // below is still made.
                    break;
                }
                // A null page is treated like a failing one: the walk over this file's pages ends.
                if (!page.Get()) break;
                try {
                    page->Accept(visitor);
                    // Counted as soon as the page's own Accept has returned, so a page whose
                    // content then fails to parse is still included.
                    ++pages;
                    // The page hands out no parsed content yet: its content
                    // is parsed and walked here, as the page's walk will.
                    govtest::GOVTestPageContent content;
                    GOContentParser parser;
                    // The parser needs the page's resource manager next to the content bytes,
                    // because operators in the content name their fonts, images and forms through
                    // the page's resources.
                    parser.Parse(golexertest::PageContents(page->GetDict()), page->GetResourceManager(), content);
                    // Here the texts, paths and clips of the page reach the visitor; the same
                    // visitor is used as for the page, so the counts run on.
                    content.Accept(visitor);
                } catch (GException&) {
                    // A page whose content the model cannot read ends in its
                    // exception; the other pages are still walked.
                }
                // Stands behind the catch, so it runs after a page that failed as well and the
                // next page starts with a reset strategy.
                visitor.strategy.Reset();
            }
            // Called by hand because the pages are walked by this loop: the end visit has to
            // follow the last of them. An exception that leaves the page loop skips it.
            visitor.EndDocument(&document);
        } catch (GException&) {
        }
        // Checked also for files whose walk broke off, since the entries that an exception unwinds
        // have closed and been compared by then.
        EXPECT_EQ(visitor.faults, 0) << file;
        entries += visitor.entries;
        textParts += visitor.textParts;
        pathParts += visitor.pathParts;
    }
    GOTerminate();
    // Puts a default-constructed set of hooks in place, so that those in force during the walk do
    // not carry over into tests that run later in the same process.
    SetObjectLayerHooks(GAObjectLayerHooks());
    // The corpus has pages with text and paths: the walk reached them.
    EXPECT_GT(pages, 0);
    // More visits than pages: on average a counted page must have given more than one.
    EXPECT_GT(entries, pages);
    // Without these two checks, a walk that met no text or path would report zero faults while the
    // rule about the parts was never tried.
    EXPECT_GT(textParts, 0);
    EXPECT_GT(pathParts, 0);
}
