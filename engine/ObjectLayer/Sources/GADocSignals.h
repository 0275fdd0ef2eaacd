#pragma once
// The ids of the document signals. The message of every id is a GADoc
// (the document, flag 0) except where noted.
#include <cstdint>

enum GADocSignal : int32_t {
    kGADocWillUndo = 700,
    kGADocDidUndo = 701,
    kGADocWillRedo = 702,
    kGADocDidRedo = 703,
    kGADocWillSave = 704,           // GADocWillSaveMessage
    kGADocWillChangeFile = 705,     // before a save and at the final close
    kGADocDidSave = 706,            // GADocDidSaveMessage
    kGADocWillClose = 707,          // at the final close, first
    kGADocDidReleaseFile = 708,     // after the final close released the file
    // Changes to the document, each sent once where the document model
    // makes it.
    kGADocAnnotsImported = 710,        // annotations imported
    kGADocAnnotChanged = 711,          // GPair<GADoc, GADict>: the annotation
    kGADocDidInsertPages = 713,        // GADocInsertPagesMessage: pages copied in
    kGADocDidInsertPage = 715,         // GADocInsertPagesMessage: one page inserted
    kGADocDidDeletePages = 716,        // GADocDeletePagesMessage
    kGADocDidReplacePages = 718,       // GADocReplacePagesMessage
    kGADocDidMovePages = 721,
    kGADocDidChangePages = 722,        // GADocDidChangePagesMessage
    kGADocBookmarkAdded = 723,         // GPair<GADoc, GADict>: the bookmark, 723 to 727
    kGADocBookmarkRemoved = 724,
    kGADocBookmarkChanged = 725,
    kGADocBookmarkMoved = 726,
    kGADocBookmarkDestChanged = 727,
    kGADocThreadAdded = 728,
    kGADocThreadRemoved = 729,
    kGADocThreadChanged = 730,         // GPair<GADoc, GADict>: the thread
    kGADocThumbnailsChanged = 731,
    kGADocPageLabelsChanged = 732,
    kGADocNameTreeAdded = 733,         // GPair<GADoc, GAObject>: the tree, 733 to 736
    kGADocNameTreeChanged = 734,
    kGADocNumTreeAdded = 735,
    kGADocNumTreeChanged = 736,
    kGADocPageContentChanged = 737,    // GPair<GADoc, int32_t>: the page index
    kGADocPageResourcesChanged = 738,  // GPair<GADoc, int32_t>: the page index
    kGADocDidAddAnnot = 740,           // GAPageAddAnnotMessage
    kGADocDidRemoveAnnot = 742,        // GAPageRemoveAnnotMessage
    kGADocDroppedCheckpoint = 743   // GPair<GADoc, uint32_t>: the checkpoint's id
};
