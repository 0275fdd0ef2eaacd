#include "GOInitialize.h"

#include "GAObjectLayer.h"
#include "GBaseInitialize.h"
#include "GBuffer.h"
#include "GFInitialize.h"
#include "GOTextBase.h"
#include "GOTextImp.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOErrorStrings.h"
#include "GOFunctionType4.h"
#include "GOGraphicsState.h"
#include "GOObjectFactory.h"
#include "GOSimpleContentLexer.h"
#include "GOXMPMetadata.h"

const GStringTableItem kGOStartupStrings[] = {
    {1130000, "Text"},
    {1130001, "Hyperlink"},
    {1130002, "Free text"},
    {1130003, "Line"},
    {1130004, "Square"},
    {1130005, "Circle"},
    {1130006, "Highlight"},
    {1130007, "Underline"},
    {1130008, "Squiggly"},
    {1130009, "Strike out"},
    {1130010, "Stamp"},
    {1130011, "Ink"},
    {1130012, "Pop-up"},
    {1130013, "File attachment"},
    {1130014, "Sound"},
    {1130015, "Movie"},
    {1130016, "Widget"},
    {1130017, "Printer Marks"},
    {1130018, "Trapping"},
    {1130019, "Custom"},
    {1130020, "Polygon"},
    {1130021, "PolyLine"},
    {1130022, "Caret"},
    {1130023, "Screen"},
    {1130024, "Watermark"},
    {1130025, "3D"},
    {1130026, "Redaction"},
    {1130027, "Rich media"},
    {1130028, "Projection"},
    {1130500, "Separation: %1 (Registration color)"},
    {1130501, "Separation: %1 (Process color)"},
    {1130502, "Separation: %1 (Spot color)"},
    {1130503, "Separation: %1 (Non-printing)"},
    {1130510, "Separation (Registration color)"},
    {1130511, "Separation (Process color)"},
    {1130512, "Separation (Spot color)"},
    {1130513, "Separation (Non-printing)"},
    {1130520, "DeviceN"},
    {1130521, "DeviceN (Multiple process colors)"},
    {1130522, "DeviceN (Multiple spot colors)"},
    {1130523, "DeviceN (Spot + process colors)"},
    {1130524, "DeviceN (Non-printing)"},
    {1130530, "NChannel"},
    {1130531, "NChannel (Multiple process colors)"},
    {1130532, "NChannel (Multiple spot colors)"},
    {1130533, "NChannel (Spot + process colors)"},
    {1130534, "NChannel (Non-printing)"},
    {1130540, "NOT"},
    {1130541, "OR"},
    {1130542, "AND"},
    {1130550, ""},
    {1130551, "Unknown"},
    {1130552, "Gray"},
    {1130553, "RGB"},
    {1130554, "CMYK"},
    {1130555, "CalGray"},
    {1130556, "CalRGB"},
    {1130557, "Lab"},
    {1130558, "ICC based"},
    {1130559, "Spot Color"},
    {1130560, "DeviceN"},
    {1130561, "Indexed"},
    {1130562, "Pattern"},
    {1130563, "NChannel"},
    {1130600, "could not find signature with name \"%1\""},
};
const int32_t kGOStartupStringCount = static_cast<int32_t>(sizeof(kGOStartupStrings) / sizeof(kGOStartupStrings[0]));

namespace {

int32_t gGOStartCount = 0;

// What the first start made, so that a failing first start and the last
// stop remove exactly that.
struct GOStartState {
    bool fontLayer = false;
    bool context = false;
    bool xmpToolkit = false;
};
GOStartState gGOStarted;

void GOStopLowerLayers() {
    TerminateObjectLayer();
    GBaseTerminate();
}

// Removes, in reverse order, what the first start made.
void GOTearDown() {
    // Before the factory goes: the default's colours hold the factory's
    // shared device spaces.
    if (gGOStarted.xmpToolkit) GOXMPMetadata::TerminateToolkit();
    GOGraphicsState::DeleteDefault();
    GOTextBase::SetTextImpPrototype(nullptr);
    GODocument::SetScratchDocument(nullptr);
    GOObjectFactory::SetInstance(nullptr);
    GOObjectFactory::SetObjectImpFactory(nullptr, false);
    GOFunctionType4::ClearOperatorTable();
    if (gGOStarted.context) GOContext::Reset();
    if (gGOStarted.fontLayer) GFTerminate();
    gGOStarted = GOStartState();
}

// False when the font layer does not start.
bool GOFirstStart() {
    if (!GFInitialize()) return false;
    gGOStarted.fontLayer = true;
    GOContext::Initialize();
    gGOStarted.context = true;
    GOFunctionType4::InitOperatorTable();
    GOSimpleContentLexer::RegisterStrings();
    GORegisterStringTables();
    GOCreateGlobalObjects();
    // After the factory, so that the default's colours are in its shared
    // DeviceGray space; a default made on first use before the start had
    // no space and is replaced.
    GOGraphicsState::CreateDefault();
    // Made now rather than on first use, so that it exists exactly while the
    // model is started.
    GOObjectFactory::GetObjectImpFactory();
    // New texts take their string stores as clones of this one.
    GOTextBase::SetTextImpPrototype(new GOSimpleTextImp());
    // Last: metadata is read and written through the toolkit from here on.
    GOXMPMetadata::InitializeToolkit();
    gGOStarted.xmpToolkit = true;
    return true;
}

}  // namespace

void GORegisterStringTables() {
    GORegisterErrorStrings();
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kGOStartupStrings, kGOStartupStringCount);
}

void GOCreateGlobalObjects() {
    GOObjectFactory::SetInstance(new GOObjectFactory());
    GODocument::SetScratchDocument(new GODocument(true));
}

bool GOInitialize() {
    if (!GBaseInitialize()) return false;
    bool objectLayer = false;
    try {
        objectLayer = InitializeObjectLayer();
    } catch (...) {
        GBaseTerminate();
        throw;
    }
    if (!objectLayer) {
        GBaseTerminate();
        return false;
    }
    if (gGOStartCount > 0) {
        ++gGOStartCount;
        return true;
    }
    bool started = false;
    try {
        started = GOFirstStart();
    } catch (...) {
        try {
            GOTearDown();
        } catch (...) {
        }
        GOStopLowerLayers();
        throw;
    }
    if (!started) {
        GOTearDown();
        GOStopLowerLayers();
        return false;
    }
    gGOStartCount = 1;
    return true;
}

void GOTerminate() {
    if (gGOStartCount <= 0) return;
    if (--gGOStartCount == 0) GOTearDown();
    GOStopLowerLayers();
}

int32_t GOInitializeCount() { return gGOStartCount; }
