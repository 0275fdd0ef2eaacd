#pragma once
// A line of text a grab on a page took, as a page-number template, shared
// by every copy of the result; the last owner deletes the template.
#include "GOVGrabbedTextInfo.h"
#include "GSmartPtr.h"

class GotGrabbedTextLine {
public:
    typedef GSmartPtr<GOVGrabbedTextInfo> Line;

    explicit GotGrabbedTextLine(const Line& line) : fLine(line) {}
    GotGrabbedTextLine(const GotGrabbedTextLine& other) = default;
    GotGrabbedTextLine& operator=(const GotGrabbedTextLine& other) = default;
    virtual ~GotGrabbedTextLine();

    // One more owner of the same template.
    Line Get() const { return fLine; }

private:
    Line fLine;
};
