#include "GAObjectLayer.h"

#include "GADocFactory.h"
#include "GANullNativeImp.h"
#include "GAObjectCacheRegistry.h"
#include "GAObjectLayerStrings.h"
#include "GATextDecoding.h"
#include "GBaseInitialize.h"

const GStringTableItem kGAFilterDisplayNames[] = {
    {1000501, "ASCII Hex"}, {-1, "ASCII 85"}, {-1, "CCITT Fax"}, {-1, "JPEG"},     {-1, "ZIP"},
    {-1, "LZW"},            {-1, "RunLength"}, {-1, "JBIG2"},    {-1, "JPEG2000"}, {-1, "Unknown"},
};
const int32_t kGAFilterDisplayNameCount =
    static_cast<int32_t>(sizeof(kGAFilterDisplayNames) / sizeof(kGAFilterDisplayNames[0]));

const GStringTableItem kGASyntaxMessages[] = {
    {1001000, "Unexpected end of input"},
    {-1, "Non EOL whitespace before object number"},
    {-1, "Did not find object number"},
    {-1, "Unexpected token after object number"},
    {-1, "Non space between object number and generation number"},
    {-1, "Extra whitespace between object number and generation number"},
    {-1, "Did not find generation number"},
    {-1, "Unexpected token after generation number"},
    {-1, "Non space between generation number and 'obj' keyword"},
    {-1, "Extra whitespace between generation number and 'obj' keyword"},
    {-1, "Did not find 'obj' keyword"},
    {-1, "Non EOL after 'obj' keyword"},
    {-1, "Syntax error in indirect reference"},
    {-1, "Odd number of characters in hexadecimal string"},
    {-1, "Illegal character in hexadecimal string"},
    {-1, "Carriage return without line feed after 'stream' keyword"},
    {-1, "No EOL after 'stream' keyword"},
    {-1, "No EOL between stream data end and 'endstream' keyword"},
    {-1, "Illegal character in EOL marker"},
    {-1, "No 'endstream' keyword after stream data"},
    {-1, "Unexpected characters before 'endobj' keyword"},
    {-1, "No EOL before 'endobj' keyword"},
    {-1, "No 'endobj' keyword found"},
    {-1, "No EOL after 'endobj' keyword"},
    {-1, "Did not find 'stream' keyword"},
    {-1, "The value of Length does not match the number of bytes"},
    {-1, "Negative integer value is smaller than -2^31"},
    {-1, "Integer value is larger than 2^31-1"},
    {-1, "Array contains more than 8191 elements"},
    {-1, "Name with more than 127 bytes"},
    {-1, "Dictionary contains more than 4095 elements"},
    {-1, "String with more than 65535 bytes"},
};
const int32_t kGASyntaxMessageCount = static_cast<int32_t>(sizeof(kGASyntaxMessages) / sizeof(kGASyntaxMessages[0]));

namespace {

GAObjectLayerHooks gHooks;
int32_t gStartCount = 0;

int32_t gScratchCount = 0;
GADoc* gScratchDoc = nullptr;

// The base framework's counted start and stop.
bool StartBaseFramework() { return GBaseInitialize(); }
void StopBaseFramework() { GBaseTerminate(); }

void Call(void (*hook)()) {
    if (hook) hook();
}

void OpenScratchDoc() {
    if (gScratchCount++ > 0) return;
    try {
        GADoc doc;
        doc.Open();
        gScratchDoc = new GADoc(doc);
    } catch (...) {
        gScratchCount = 0;
        throw;
    }
}

void CloseScratchDoc() {
    if (gScratchCount == 0 || --gScratchCount > 0) return;
    GADoc* doc = gScratchDoc;
    gScratchDoc = nullptr;
    try {
        doc->Close();
    } catch (...) {
        delete doc;
        throw;
    }
    delete doc;
}

void StopLowerLayers() {
    Call(gHooks.stopFileLayer);
    StopBaseFramework();
}

void TearDown() {
    Call(gHooks.removeMergeStrategy);
    CloseScratchDoc();
    ClearTextDecodingEncodings();
    SetObjectCacheRegistry(nullptr);
    Call(gHooks.removeParser);
    SetDocFactory(nullptr);
    SetNullObject(nullptr);
    Call(gHooks.deleteKeywordTable);
}

}  // namespace

void SetObjectLayerHooks(const GAObjectLayerHooks& hooks) { gHooks = hooks; }

bool InitializeObjectLayer() {
    if (!StartBaseFramework()) return false;
    if (gHooks.startFileLayer && !gHooks.startFileLayer()) {
        StopBaseFramework();
        return false;
    }
    if (gStartCount > 0) {
        ++gStartCount;
        return true;
    }
    try {
        Call(gHooks.createKeywordTable);
        RegisterObjectLayerMessages();
        const GBuffer language("enUS");
        GStringTable::AddStrings(language, "WinAnsiEncoding", kGAFilterDisplayNames, kGAFilterDisplayNameCount);
        GStringTable::AddStrings(language, "WinAnsiEncoding", kGASyntaxMessages, kGASyntaxMessageCount);
        Call(gHooks.installParser);
        SetNullObject(new GANullNativeImp());
        SetDocFactory(gHooks.makeDocFactory ? gHooks.makeDocFactory() : nullptr);
        SetObjectCacheRegistry(new GAObjectCacheRegistry());
        SetTextDecodingEncodings();
        if (GetDocFactory()) OpenScratchDoc();
        Call(gHooks.installMergeStrategy);
    } catch (...) {
        // Whatever was installed goes again, so that a later start begins afresh.
        try {
            TearDown();
        } catch (...) {
        }
        StopLowerLayers();
        throw;
    }
    gStartCount = 1;
    return true;
}

void TerminateObjectLayer() {
    try {
        if (gStartCount > 0 && --gStartCount == 0) TearDown();
    } catch (...) {
        StopLowerLayers();
        throw;
    }
    StopLowerLayers();
}

GADoc GetScratchDoc() { return gScratchDoc ? *gScratchDoc : GADoc(); }
