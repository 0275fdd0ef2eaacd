/*
 * Parses stored object texts when the factory asks for them; fPending keeps the parser's reference
 * to the latest result until Settle, the next load or the destructor releases it.
 */
#include "GAMergeTestSupport.h"

#include "GANativeOptiMergeStrategy.h"
#include "GAObjectImp.h"
#include "GAObjectParser.h"
#include "GBuffer.h"
#include "GMemoryInStream.h"

namespace mergetest {

void MergeTest::SetUp() {
    NativeTest::SetUp();
    SetOptiMergeStrategy(new GANativeOptiMergeStrategy());
}

void MergeTest::TearDown() {
    SetOptiMergeStrategy(nullptr);
    NativeTest::TearDown();
}

TextFile::TextFile(nativetest::TestNativeFactory* factory) : fFactory(factory) {
    fFactory->loader = [this](const GAObjectId& id) { return Load(id); };
}

TextFile::~TextFile() {
    Settle();
    // The loader captures this object, so it must not outlive it.
    fFactory->loader = nullptr;
}

void TextFile::Add(uint32_t number, const std::string& body) {
    fTexts[number] = std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
}

void TextFile::Settle() {
    if (fPending) fPending->Release();
    fPending = nullptr;
}

void TextFile::PurgeIdle() {
    // Otherwise the object loaded last would count 2, one for the table and one for fPending, and
    // stay loaded.
    Settle();
    for (uint32_t number : fLoaded) {
        const GAObjectId id(number, 0);
        if (!fFactory->IsLoaded(id)) continue;
        if (fFactory->GetObject(id)->GetRefCount() == 1) fFactory->Unload(id);
    }
}

GAObjectImp* TextFile::Load(const GAObjectId& id) {
    if (purge) PurgeIdle();
    Settle();
    const auto text = fTexts.find(id.GetNumber());
    if (text == fTexts.end() || id.GetGeneration() != 0) return nullptr;
    const GBuffer bytes(text->second.data(), static_cast<int32_t>(text->second.size()));
    GMemoryInStream input(bytes);
    fPending = GAObjectParser::GetInstance()->Parse(input);
    fLoaded.insert(id.GetNumber());
    // Adds the object being returned to those already in the table: with 7 loaded, the peak
    // becomes at least 8.
    if (fFactory->LoadedCount() + 1 > maxLoaded) maxLoaded = fFactory->LoadedCount() + 1;
    return fPending;
}

}  // namespace mergetest
