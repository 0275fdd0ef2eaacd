#pragma once
// Conversions between the editor's base types (file specifications, 16-bit
// strings, dates and times) and the engine's.
#include <string>

#include "Clock.h"
#include "DateTime.h"
#include "FileSpec.h"
#include "GBuffer.h"
#include "GDate.h"
#include "GPathName.h"
#include "GString.h"
#include "Uni16String.h"

namespace KvelColor {

// The file specification's full path through UTF-8; an empty one gives
// an empty path name.
GPathName ToEnginePath(const KvelSys::FileSpec& spec);
KvelSys::FileSpec ToFileSpec(const GPathName& path);
GString ToEngineString(const KvelSys::Core::uni16string& text);
// The engine text as a 16-bit string (through UTF-8).
KvelSys::Core::uni16string ToUni16String(const GString& text);
// The engine's text as a 16-bit string; the same conversion.
inline KvelSys::Core::uni16string GStringToUni16(const GString& text) { return ToUni16String(text); }
// The buffer's bytes up to its first zero.
std::string ToStdString(const GBuffer& buffer);

// An editor date and time as the engine's (local time); the milliseconds
// are dropped.
GDate ToEngineDate(const KvelSys::Date& date, const KvelSys::TimeOfDay& time);

// An engine date split into the editor's date and time of day, each valid
// only when its fields are.
struct EditorDateTime {
    KvelSys::Date date;
    KvelSys::TimeOfDay time;
    bool flag = true;
};
EditorDateTime FromEngineDate(const GDate& date);

}  // namespace KvelColor
