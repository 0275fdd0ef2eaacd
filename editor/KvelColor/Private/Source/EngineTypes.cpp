/*
 * Converts file specifications, strings, dates and times between the editor's types and the
 * engine's, keeping no state. Paths in both directions and text going to the editor pass through
 * UTF-8, while text going to the engine keeps its 16-bit units. ToFileSpec relies on ToUni16String
 * for its text.
 */
#include "EngineTypes.h"

#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "Uni16Conversions.h"

namespace KvelColor {

GPathName ToEnginePath(const KvelSys::FileSpec& spec) {
    GPathName out;
    if (!spec.IsSet()) return out;
    std::string path;
    spec.GetPath(path);
    out.SetFromPlatform(GString(path, GUTF8Encoding::Instance()));
    return out;
}

KvelSys::FileSpec ToFileSpec(const GPathName& path) {
    return KvelSys::FileSpec(ToUni16String(path.GetPlatformPath()));
}

GString ToEngineString(const KvelSys::Core::uni16string& text) {
    // The length is given in bytes, not characters, so three characters are passed as 6.
    return GString(text.data(), static_cast<int32_t>(text.size() * sizeof(char16_t)), GUnicodeEncoding::Instance());
}

KvelSys::Core::uni16string ToUni16String(const GString& text) {
    KvelSys::Core::uni16string out;
    KvelSys::Core::Utf8ToUni16String(text.ToStdString(GUTF8Encoding::Instance()), out);
    return out;
}

std::string ToStdString(const GBuffer& buffer) { return std::string(buffer.CString()); }

GDate ToEngineDate(const KvelSys::Date& date, const KvelSys::TimeOfDay& time) {
    // The engine takes day, month, year, whereas the editor's date takes year, month, day.
    return GDate(date.GetDay(), date.GetMonth(), date.GetYear(), time.GetHours(), time.GetMinutes(), time.GetSeconds(),
                 false);
}

EditorDateTime FromEngineDate(const GDate& date) {
    EditorDateTime out;
    out.date = KvelSys::Date(date.Year(), date.Month(), date.Day());
    // The time constructor refuses hours past 23 and minutes or seconds
    // past 59 with the invalid value.
    out.time = KvelSys::TimeOfDay(date.Hour(), date.Minute(), date.Second(), 0);
    return out;
}

}  // namespace KvelColor
