#pragma once
// Base of what parsing a font file or a CMap produces; shared by
// GFParsedStream handles.
class GFParsedData {
public:
    virtual ~GFParsedData();
};
