// The document model's branch of the trace switch tree.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "TraceSwitches.h"

using KvelSys::TraceSwitch;
using namespace KvelDoc;

namespace {

// Checks a table of switch accessors row by row: the switch each one returns, its short name, its
// description and its parent. A row stores the parent as an accessor as well, so the expected
// parent is fetched when the row is checked and compared by address. Two sets filled in the loop
// then test what no single row can show: that no two accessors share a switch, and that switches
// with the same short name hang under different parents.
struct SwitchCase {
    TraceSwitch& (*accessor)();
    const char* shortName;
    const char* description;
    TraceSwitch& (*parent)();
};

TEST(TraceSwitchesTest, TheDocumentBranch) {
    // A parent's row comes before the rows that name it; only the root, which lies outside this
    // branch, has no row.
    const SwitchCase cases[] = {
        {GetDocumentSwitch, "Document", "Document layer", KvelSys::GetRootSwitch},
        {GetGOReporterSwitch, "GOReporter", "GOReporter support", GetDocumentSwitch},
        {GetVisitorSwitch, "Visitor", "Visitor support", GetDocumentSwitch},
        {GetInputSwitch, "Input", "Document input", GetDocumentSwitch},
        {GetInputTraceSwitch, "Trace", "Tracing Document input", GetInputSwitch},
        {GetGroupHandlerSwitch, "GroupHandler", "Group handler", GetInputSwitch},
        {GetGroupHandlerTraceSwitch, "Trace", "Tracing group handler", GetGroupHandlerSwitch},
        {GetMarkHandlerSwitch, "MarkHandler", "Mark handler", GetInputSwitch},
        {GetMarkHandlerTraceSwitch, "Trace", "Tracing mark handler", GetMarkHandlerSwitch},
        {GetClipHandlerSwitch, "ClipHandler", "Clip handler", GetInputSwitch},
        {GetPalvenneClipSwitch, "PalvenneClip", "Palvenne clip object wrapper", GetInputSwitch},
        {GetOutputSwitch, "Output", "Document output", GetDocumentSwitch},
        {GetOutputTraceSwitch, "Trace", "Tracing document input", GetOutputSwitch},
        {GetContentSwitch, "Content", "Content handling", GetDocumentSwitch},
        {GetFormContentSwitch, "FormContent", "FormContent handling", GetContentSwitch},
        {GetContentObjectSwitch, "ContentObject", "Content object", GetContentSwitch},
        {GetSelectableSwitch, "Selectable", "Selectable object", GetContentObjectSwitch},
        {GetTransformableSwitch, "Transformable", "Transformable object", GetContentObjectSwitch},
        {GetClippableSwitch, "Clippable", "Clippable object", GetContentObjectSwitch},
        {GetBlendableSwitch, "Blendable", "Blendable object", GetContentObjectSwitch},
        {GetFillableSwitch, "Fillable", "Fillable object", GetContentObjectSwitch},
        {GetStrokableSwitch, "Strokable", "Strokable object", GetContentObjectSwitch},
        {GetPathSwitch, "Path", "Path", GetContentObjectSwitch},
        {GetTextSwitch, "Text", "Text", GetContentObjectSwitch},
        {GetGroupSwitch, "Group", "Group", GetContentObjectSwitch},
        {GetLayerSwitch, "Layer", "Layer", GetContentObjectSwitch},
        {GetPageSwitch, "Page", "Page", GetDocumentSwitch},
        {GetPageLabelsSwitch, "PageLabels", "PageLabels", GetDocumentSwitch},
        {GetPageRangesSwitch, "PageRanges", "PageRanges", GetDocumentSwitch},
        {GetSeparationInfoSwitch, "SeparationInfo", "Separation Info", GetDocumentSwitch},
        {GetDynamicObjectsSwitch, "DynamicObjects", "Dynamic objects", GetDocumentSwitch},
    };
    // Adding or removing a row means changing this number and the expected size of the distinct
    // set below. A mismatch ends the test before any accessor is called.
    ASSERT_EQ(std::size(cases), 31u);
    // Addresses are collected because short names repeat: "Trace" stands in four rows.
    std::set<const TraceSwitch*> distinct;
    std::set<const TraceSwitch*> traceParents;
    for (const SwitchCase& row : cases) {
        TraceSwitch& made = row.accessor();
        // The second call must return the same object, so an accessor that built a new switch each
        // time would fail here.
        EXPECT_EQ(&made, &row.accessor()) << row.description;
        EXPECT_EQ(made.GetShortName(), row.shortName);
        EXPECT_EQ(made.GetDescription(), row.description);
        EXPECT_EQ(made.GetParent(), &row.parent()) << row.description;
        distinct.insert(&made);
        // The parents gathered are the input, group handler, mark handler and output switches,
        // which gives the 4 expected below.
        if (made.GetShortName() == "Trace") traceParents.insert(made.GetParent());
    }
    // Two accessors returning one switch would leave 30 entries here.
    EXPECT_EQ(distinct.size(), 31u);
    EXPECT_EQ(traceParents.size(), 4u);
}

}  // namespace
