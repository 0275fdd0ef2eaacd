#pragma once
// The engine's colour model in the editor's terms: the kind of an engine
// colour space and the device space of an editor kind, device colour values
// as tints of the process separations, the appearance of a spot colour, and
// the small dictionary and name operations the glue's readers and writers
// share.
//
// Every conversion makes a new colour list with the caller's overprint flag
// (the list's sparse flag), no registration and no entries, and adds to the
// caller's list of separations in use the process separations whose tints
// are not zero. A value of the wrong kind gives the empty list.
#include <cstdint>
#include <optional>
#include <vector>

#include "ApplicationFolders.h"
#include "ColorList.h"
#include "GADict.h"
#include "GAName.h"
#include "GSharedObject.h"
#include "Separation.h"
#include "Uni16String.h"

class GADoc;
class GODocument;
class GOColorSpaceResource;
class GOColorValue;

namespace KvelDoc {

// Editor colour-space codes.
constexpr int32_t kEditorCmykSpace = 2;
constexpr int32_t kEditorOtherSpace = 8;
constexpr int32_t kEditorSeparationSpace = 16;
constexpr int32_t kEditorRgbSpace = 0x10000001;
constexpr int32_t kEditorGraySpace = 0x10000004;

// Below this a CMYK component adds no entry.
constexpr float kSmallestTint = 0.00001f;

// The glue's trace switches under the document model's; making one does
// nothing else.
KvelSys::TraceSwitch& GetGlueSwitch();
KvelSys::TraceSwitch& GetPdfConvertersSwitch();
KvelSys::TraceSwitch& GetColorFunctionSwitch();
KvelSys::TraceSwitch& GetColorConvertersSwitch();
KvelSys::TraceSwitch& GetInnerPdfConvertersSwitch();
KvelSys::TraceSwitch& GetPicturePaintConverterSwitch();

// The space one step down for the kind: an Indexed space's base, an
// ICCBased space's alternate; any other space itself.
GOColorSpaceResource* UnwrappedSpace(GOColorSpaceResource* space);
// The code of the space (Indexed and ICCBased unwrapped once): 16
// Separation, RGB for DeviceRGB and CalRGB, 2 DeviceCMYK, Gray for
// DeviceGray and CalGray, 8 anything else.
int32_t ColorSpaceKindOf(GOColorSpaceResource* space);
// DeviceRGB, DeviceGray, or DeviceCMYK for every other code, through the
// engine's object factory over a name of the document.
GSharedObject<GOColorSpaceResource> DeviceColorSpaceFor(int32_t code, GODocument& document);

using TintList = KvelColor::TintList;
using SeparationSet = KvelColor::SeparationSet;

TintList ConvertCmykComponents(const float cmyk[4], SeparationSet& used, bool overprint);
// Without overprint, or with overprint mode 1, zero components get no
// entry; with overprint in mode 0 all four do.
TintList ConvertDeviceCmyk(const GOColorValue& value, SeparationSet& used, bool overprint, bool overprintModeOne);
TintList ConvertRgb(const GOColorValue& value, SeparationSet& used, bool overprint);
// L / 100, (a + 128) / 255, (b + 128) / 255 into the converter.
TintList ConvertLab(const GOColorValue& value, SeparationSet& used, bool overprint);
// Black at 1 - g; with overprint the other process inks at 0 too.
TintList ConvertGray(const GOColorValue& value, SeparationSet& used, bool overprint);

std::vector<float> ColorComponents(const GOColorValue& value);
// The outputs of an exponential function for the editor: RGB as four CMYK
// values, gray g as 1 - g, anything else as it is.
std::vector<float> FunctionComponents(const std::vector<double>& outputs, int32_t family);
// The appearance of the space's full tint at `inputs`, by its alternate
// space (an ICCBased alternate by the alternate's own); other alternates
// leave it as it was.
void FullTintRepresentation(GOColorSpaceResource& space, const std::vector<double>& inputs,
                            KvelColor::Representation& representation);

// A direct name of the text's UTF-8 bytes.
GAName NameFromText(const KvelSys::Core::uni16string& text, const GADoc& document);
// The entry as stored when present, else a new direct dictionary put
// under the key.
GADict GetOrCreateDictionary(const GADict& dictionary, const char* key, const GADoc& document);
// The engine document's catalog; nothing when getting it fails.
std::optional<GADict> CatalogOf(GODocument& document);
// The shading's background is not carried over: always empty. A
// "Background" that is no array raises the engine's wrong-type error.
std::optional<TintList> GetBackground(const GADict& shading);

// "Standard" 0, "Black" 1, "Opaque" 2, "White" 3, "Technical" 4,
// "Varnish" 5; other codes write as "Standard", other names read as 0.
int32_t InkTypeFromName(const std::string& name);
const char* InkTypeName(int32_t inkType);

}  // namespace KvelDoc
