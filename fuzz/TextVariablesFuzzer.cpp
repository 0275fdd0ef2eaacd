// Texts with variables, as stored in actions that add text or change
// document information: the input is the text (UTF-8), translated without a
// document, converted to the older stored form and back, and read as stored.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "GOVVariableTranslator.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace {

// Texts longer than this are not stored by the editors.
constexpr size_t kTextVariablesFuzzMaxBytes = 1 << 14;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kTextVariablesFuzzMaxBytes) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ovfuzz::Guarded([&] {
        GString text(bytes, GUTF8Encoding::Instance());
        GOVVariableTranslator translator;
        GString translated(text);
        translator.Translate(nullptr, 3, 7, translated);
        GString legacy(text);
        int32_t offset = 0;
        if (GOVVariableTranslator::EncodeForStorage(legacy, offset))
            GOVVariableTranslator::DecodeFromStorage(legacy, offset);
        GString stored(text);
        GOVVariableTranslator::DecodeFromStorage(stored, static_cast<int32_t>(size) - 100);
        GString token;
        GOVVariableTranslator::FindVariable(text, GString("%Page Number%"), 0, token);
        GString name;
        GOVVariableTranslator::Options options;
        GOVVariableTranslator::ParseVariable(token, name, options);
    });
    return 0;
}
