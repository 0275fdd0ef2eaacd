#pragma once
// The host's answer to whether the output device offers a font. The host
// sets one process-wide callback (none by default); it is read without a
// lock, on the thread of the run.
#include <cstdint>
#include <string>

class GOCallbackCheckFonts {
public:
    // Font kinds of the question.
    enum Kind : int32_t { kType1 = 0, kType3 = 1, kComposite = 2, kMultipleMaster = 3, kTrueType = 4 };

    virtual ~GOCallbackCheckFonts();
    // 0 when the device offers the font of the name (ASCII) and kind.
    virtual int32_t operator()(const std::string& fontName, int32_t kind) = 0;

    // The host's callback, or null; not owned.
    static GOCallbackCheckFonts* Get();
    // Answers the callback it replaces.
    static GOCallbackCheckFonts* Set(GOCallbackCheckFonts* callback);
};
