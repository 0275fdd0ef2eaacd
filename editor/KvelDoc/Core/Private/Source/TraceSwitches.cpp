/*
 * Builds the document layer's part of the trace switch tree out of function-local statics. Each
 * accessor names its parent by calling the parent's accessor, so the shape of the tree lies in
 * these calls. The parent is made while the child's constructor arguments are evaluated, hence the
 * accessors may be called in any order. At exit a child is destroyed before its parent, because
 * its construction finished later. A constant at the end calls the accessors once, so that the
 * branch does not wait for a first use.
 */
#include "TraceSwitches.h"

namespace KvelDoc {

// The one switch here that hangs directly under the root; the others reach the root through it.
// The static is initialised once, even when two threads make the first call together.
KvelSys::TraceSwitch& GetDocumentSwitch() {
    static KvelSys::TraceSwitch theSwitch("Document", "Document layer", &KvelSys::GetRootSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetGOReporterSwitch() {
    static KvelSys::TraceSwitch theSwitch("GOReporter", "GOReporter support", &GetDocumentSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetVisitorSwitch() {
    static KvelSys::TraceSwitch theSwitch("Visitor", "Visitor support", &GetDocumentSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetInputSwitch() {
    static KvelSys::TraceSwitch theSwitch("Input", "Document input", &GetDocumentSwitch());
    return theSwitch;
}

// Four switches of this branch are named "Trace", each under a different parent, so a switch is
// told apart by its path (Document, Input, Trace) and not by its name alone.
KvelSys::TraceSwitch& GetInputTraceSwitch() {
    static KvelSys::TraceSwitch theSwitch("Trace", "Tracing Document input", &GetInputSwitch());
    return theSwitch;
}

// Hangs under the input switch, not under that switch's Trace: a first call here makes Document,
// then Input, then GroupHandler.
KvelSys::TraceSwitch& GetGroupHandlerSwitch() {
    static KvelSys::TraceSwitch theSwitch("GroupHandler", "Group handler", &GetInputSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetGroupHandlerTraceSwitch() {
    static KvelSys::TraceSwitch theSwitch("Trace", "Tracing group handler", &GetGroupHandlerSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetMarkHandlerSwitch() {
    static KvelSys::TraceSwitch theSwitch("MarkHandler", "Mark handler", &GetInputSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetMarkHandlerTraceSwitch() {
    static KvelSys::TraceSwitch theSwitch("Trace", "Tracing mark handler", &GetMarkHandlerSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetClipHandlerSwitch() {
    static KvelSys::TraceSwitch theSwitch("ClipHandler", "Clip handler", &GetInputSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetPalvenneClipSwitch() {
    static KvelSys::TraceSwitch theSwitch("PalvenneClip", "Palvenne clip object wrapper", &GetInputSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetOutputSwitch() {
    static KvelSys::TraceSwitch theSwitch("Output", "Document output", &GetDocumentSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetOutputTraceSwitch() {
    static KvelSys::TraceSwitch theSwitch("Trace", "Tracing document input", &GetOutputSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetContentSwitch() {
    static KvelSys::TraceSwitch theSwitch("Content", "Content handling", &GetDocumentSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetFormContentSwitch() {
    static KvelSys::TraceSwitch theSwitch("FormContent", "FormContent handling", &GetContentSwitch());
    return theSwitch;
}

// Parent of the switches for what an object can do (selectable to strokable) and for the concrete
// kinds (path, text, group, layer). These are all siblings: that a text is a strokable, for
// instance, is not mirrored in the tree.
KvelSys::TraceSwitch& GetContentObjectSwitch() {
    static KvelSys::TraceSwitch theSwitch("ContentObject", "Content object", &GetContentSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetSelectableSwitch() {
    static KvelSys::TraceSwitch theSwitch("Selectable", "Selectable object", &GetContentObjectSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetTransformableSwitch() {
    static KvelSys::TraceSwitch theSwitch("Transformable", "Transformable object", &GetContentObjectSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetClippableSwitch() {
    static KvelSys::TraceSwitch theSwitch("Clippable", "Clippable object", &GetContentObjectSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetBlendableSwitch() {
    static KvelSys::TraceSwitch theSwitch("Blendable", "Blendable object", &GetContentObjectSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetFillableSwitch() {
    static KvelSys::TraceSwitch theSwitch("Fillable", "Fillable object", &GetContentObjectSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetStrokableSwitch() {
    static KvelSys::TraceSwitch theSwitch("Strokable", "Strokable object", &GetContentObjectSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetPathSwitch() {
    static KvelSys::TraceSwitch theSwitch("Path", "Path", &GetContentObjectSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetTextSwitch() {
    static KvelSys::TraceSwitch theSwitch("Text", "Text", &GetContentObjectSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetGroupSwitch() {
    static KvelSys::TraceSwitch theSwitch("Group", "Group", &GetContentObjectSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetLayerSwitch() {
    static KvelSys::TraceSwitch theSwitch("Layer", "Layer", &GetContentObjectSwitch());
    return theSwitch;
}

// From here on the parent is the document switch again; these switches are no part of the content
// branch.
KvelSys::TraceSwitch& GetPageSwitch() {
    static KvelSys::TraceSwitch theSwitch("Page", "Page", &GetDocumentSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetPageLabelsSwitch() {
    static KvelSys::TraceSwitch theSwitch("PageLabels", "PageLabels", &GetDocumentSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetPageRangesSwitch() {
    static KvelSys::TraceSwitch theSwitch("PageRanges", "PageRanges", &GetDocumentSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetSeparationInfoSwitch() {
    static KvelSys::TraceSwitch theSwitch("SeparationInfo", "Separation Info", &GetDocumentSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetDynamicObjectsSwitch() {
    static KvelSys::TraceSwitch theSwitch("DynamicObjects", "Dynamic objects", &GetDocumentSwitch());
    return theSwitch;
}

namespace {

// The whole branch exists from start-up, made in the order of the list.
const bool kBranchMade = [] {
    // Parents stand before their children, so a call makes at most the one switch it names. A new
    // accessor has to be added here too, or its switch appears only at its first use. Switches
    // already made by an earlier call are left as they are.
    GetDocumentSwitch();
    GetGOReporterSwitch();
    GetVisitorSwitch();
    GetInputSwitch();
    GetInputTraceSwitch();
    GetGroupHandlerSwitch();
    GetGroupHandlerTraceSwitch();
    GetMarkHandlerSwitch();
    GetMarkHandlerTraceSwitch();
    GetClipHandlerSwitch();
    GetPalvenneClipSwitch();
    GetOutputSwitch();
    GetOutputTraceSwitch();
    GetContentSwitch();
    GetFormContentSwitch();
    GetContentObjectSwitch();
    GetSelectableSwitch();
    GetTransformableSwitch();
    GetClippableSwitch();
    GetBlendableSwitch();
    GetFillableSwitch();
    GetStrokableSwitch();
    GetPathSwitch();
    GetTextSwitch();
    GetGroupSwitch();
    GetLayerSwitch();
    GetPageSwitch();
    GetPageLabelsSwitch();
    GetPageRangesSwitch();
    GetSeparationInfoSwitch();
    GetDynamicObjectsSwitch();
    // The value carries no information; it lets the lambda initialise a constant, which is what
    // makes it run at start-up.
    return true;
}();

}  // namespace

}  // namespace KvelDoc
