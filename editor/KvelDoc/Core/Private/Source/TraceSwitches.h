#pragma once
// The document model's branch "Document" of the tree of trace switches.
// Each accessor makes its switch, its parent first, on the first call and
// answers the same switch afterwards; the whole branch is made during static
// initialisation.
#include "ApplicationFolders.h"

namespace KvelDoc {

// Other parts of the program hang their own switches under this one.
KvelSys::TraceSwitch& GetDocumentSwitch();
KvelSys::TraceSwitch& GetGOReporterSwitch();
KvelSys::TraceSwitch& GetVisitorSwitch();
KvelSys::TraceSwitch& GetInputSwitch();
KvelSys::TraceSwitch& GetInputTraceSwitch();
KvelSys::TraceSwitch& GetGroupHandlerSwitch();
KvelSys::TraceSwitch& GetGroupHandlerTraceSwitch();
KvelSys::TraceSwitch& GetMarkHandlerSwitch();
KvelSys::TraceSwitch& GetMarkHandlerTraceSwitch();
KvelSys::TraceSwitch& GetClipHandlerSwitch();
KvelSys::TraceSwitch& GetPalvenneClipSwitch();
KvelSys::TraceSwitch& GetOutputSwitch();
KvelSys::TraceSwitch& GetOutputTraceSwitch();
KvelSys::TraceSwitch& GetContentSwitch();
KvelSys::TraceSwitch& GetFormContentSwitch();
KvelSys::TraceSwitch& GetContentObjectSwitch();
KvelSys::TraceSwitch& GetSelectableSwitch();
KvelSys::TraceSwitch& GetTransformableSwitch();
KvelSys::TraceSwitch& GetClippableSwitch();
KvelSys::TraceSwitch& GetBlendableSwitch();
KvelSys::TraceSwitch& GetFillableSwitch();
KvelSys::TraceSwitch& GetStrokableSwitch();
KvelSys::TraceSwitch& GetPathSwitch();
KvelSys::TraceSwitch& GetTextSwitch();
KvelSys::TraceSwitch& GetGroupSwitch();
KvelSys::TraceSwitch& GetLayerSwitch();
KvelSys::TraceSwitch& GetPageSwitch();
KvelSys::TraceSwitch& GetPageLabelsSwitch();
KvelSys::TraceSwitch& GetPageRangesSwitch();
KvelSys::TraceSwitch& GetSeparationInfoSwitch();
KvelSys::TraceSwitch& GetDynamicObjectsSwitch();

}  // namespace KvelDoc
