#pragma once
// The parameters of a flattening run: one list keyed by four-character
// codes that the flattener owns and every worker of the run (paint gateway,
// paint manager, colour manager, content converter, flatten check,
// post-processor) shares. The keys, their value types and their defaults
// are a stored format: callers set them by these codes and read the
// results back by them.
#include <cstdint>

#include "ApplicationFolders.h"
#include "Error.h"
#include "FileSpec.h"
#include "Parametrized.h"
#include "StatusReporting.h"
#include "Uni16String.h"

namespace FlattenerParameters {

using KvelSys::Core::FourCharCode;

// The PDF version written after a whole-document run.
enum OutputPDFVersion : int32_t {
    kPDF13 = 0,
    kPDF14 = 1,
    kPDF15 = 2,
    kPDF16 = 3,
    kKeepVersion = 4
};

// The value type a key holds; readers ask the list for exactly this type.
enum class Kind { kBool, kInt, kUnsigned, kFloat, kDouble, kErrorLogger, kProgress, kFileSpec, kText, kVersion };

// The C++ type of each kind.
using Unsigned = uint32_t;
using ErrorLoggerPtr = KvelSys::Core::ErrorLogger*;
using ProgressPtr = KvelSys::StatusReporting*;
using Text = KvelSys::Core::uni16string;

constexpr uint32_t kTrue = FourCharCode("****");
constexpr uint32_t kErrorLogger = FourCharCode("errl");

constexpr uint32_t kFlatten = FourCharCode("flat");
constexpr uint32_t kTrap = FourCharCode("trap");
constexpr uint32_t kProgress = FourCharCode("prog");
constexpr uint32_t kInputFile = FourCharCode("inpf");
constexpr uint32_t kOutputFile = FourCharCode("oupf");
constexpr uint32_t kFlattenAllBlends = FourCharCode("fble");
constexpr uint32_t kFlattenNonSeparable = FourCharCode("fnsb");
constexpr uint32_t kOutputVersion = FourCharCode("pdfv");
constexpr uint32_t kSplitDeviceN = FourCharCode("spdn");
constexpr uint32_t kFlattenOverprint = FourCharCode("rsop");
constexpr uint32_t kFlattenBlackOverprintText = FourCharCode("fbot");
constexpr uint32_t kAlwaysChanged = FourCharCode("delo");
constexpr uint32_t kIncremental = FourCharCode("incr");
constexpr uint32_t kSplitMaskImages = FourCharCode("vema");
constexpr uint32_t kIgnoreMarked = FourCharCode("igma");
constexpr uint32_t kAfim = FourCharCode("afim");
constexpr uint32_t kImageResolutionMode = FourCharCode("imre");
constexpr uint32_t kRemoveTechnicalVarnish = FourCharCode("retv");
constexpr uint32_t kKnockOutOpaque = FourCharCode("knop");
constexpr uint32_t kInkSeparationName = FourCharCode("iscn");
constexpr uint32_t kFlattenedCount = FourCharCode("nrfl");
constexpr uint32_t kRemoveNonPrinting = FourCharCode("rnpl");
constexpr uint32_t kRemovedLayerCount = FourCharCode("nrrl");
constexpr uint32_t kConvertedBlends = FourCharCode("cpsb");
constexpr uint32_t kResolution = FourCharCode("flre");
constexpr uint32_t kResample = FourCharCode("rsim");
constexpr uint32_t kIgnoreText = FourCharCode("igte");
constexpr uint32_t kIgnoreVarnish = FourCharCode("igva");
constexpr uint32_t kShadingsToImages = FourCharCode("shim");
constexpr uint32_t kConvertPSBlends = FourCharCode("psim");
constexpr uint32_t kWriteClipInFront = FourCharCode("wocp");
constexpr uint32_t kWriteClipBehind = FourCharCode("wtcp");
constexpr uint32_t kKeepZOrder = FourCharCode("zord");
constexpr uint32_t kMergeByPaint = FourCharCode("pcom");
constexpr uint32_t kImageResolution = FourCharCode("ires");

struct Entry {
    uint32_t key;
    Kind kind;
};

// Every key a flattener holds after "****" and "errl", in list order.
constexpr Entry kEntries[] = {
    {kFlatten, Kind::kBool},
    {kTrap, Kind::kBool},
    {kProgress, Kind::kProgress},
    {kInputFile, Kind::kFileSpec},
    {kOutputFile, Kind::kFileSpec},
    {kFlattenAllBlends, Kind::kBool},
    {kFlattenNonSeparable, Kind::kBool},
    {kOutputVersion, Kind::kVersion},
    {kSplitDeviceN, Kind::kBool},
    {kFlattenOverprint, Kind::kBool},
    {kFlattenBlackOverprintText, Kind::kBool},
    {kAlwaysChanged, Kind::kBool},
    {kIncremental, Kind::kBool},
    {kSplitMaskImages, Kind::kBool},
    {kIgnoreMarked, Kind::kBool},
    {kAfim, Kind::kBool},
    {kImageResolutionMode, Kind::kInt},
    {kRemoveTechnicalVarnish, Kind::kBool},
    {kKnockOutOpaque, Kind::kBool},
    {kInkSeparationName, Kind::kText},
    {kFlattenedCount, Kind::kUnsigned},
    {kRemoveNonPrinting, Kind::kBool},
    {kRemovedLayerCount, Kind::kInt},
    {kConvertedBlends, Kind::kInt},
    {kResolution, Kind::kDouble},
    {kResample, Kind::kBool},
    {kIgnoreText, Kind::kBool},
    {kIgnoreVarnish, Kind::kBool},
    {kShadingsToImages, Kind::kBool},
    {kConvertPSBlends, Kind::kBool},
    {kWriteClipInFront, Kind::kBool},
    {kWriteClipBehind, Kind::kBool},
    {kKeepZOrder, Kind::kBool},
    {kMergeByPaint, Kind::kBool},
    {kImageResolution, Kind::kFloat},
};
constexpr int kEntryCount = static_cast<int>(sizeof(kEntries) / sizeof(kEntries[0]));

// Sets every key of kEntries to its default, in table order ("errl" is the
// caller's: it owns the logger stored there).
void SetDefaults(KvelSys::ParameterList& list);

// The kind a key holds ("****" and "errl" included); false for a key that is
// not a flattener parameter.
bool KindOf(uint32_t key, Kind& kind);

}  // namespace FlattenerParameters
