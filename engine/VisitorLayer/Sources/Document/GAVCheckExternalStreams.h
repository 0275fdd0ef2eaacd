#pragma once
// The test of a stream whose data lies in a file outside the document.
class GADict;

class GAVCheckExternalStreams {
public:
    // True when the stream dictionary's "F" is a file-specification
    // dictionary (no "Type", or "Type" /Filespec) naming a file under at
    // least one of "DOS", "Mac", "Unix" and "F", each of them a string when
    // present. A plain string "F" is not taken for an external stream.
    static bool IsExternalStream(const GADict& streamDict);
};
