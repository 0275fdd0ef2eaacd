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
    kGADocDroppedCheckpoint = 743   // GPair<GADoc, uint32_t>: the checkpoint's id
};
