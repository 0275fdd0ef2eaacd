// The engine's one-block key-value texts (placement settings, colour library
// entries): the input is read as such a text, and what was read is written
// and read twice; the two last readings must hold the same entries (line
// breaks inside keys and values take one form when first written, so the
// first reading may differ from the second, and two keys that differ only
// in their line breaks become one).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "GDictText.h"
#include "GString.h"
#include "GUTF8Encoding.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const GString text(data, static_cast<int32_t>(size), GUTF8Encoding::Instance());
    GDictTextEntries entries;
    if (!GDictTextRead(text, entries)) return 0;
    for (int32_t i = entries.FirstEntry(); i >= 0; i = entries.NextEntry(i)) {
        GDictTextToInt(entries.ValueAt(i));
        GDictTextToDouble(entries.ValueAt(i));
    }
    GString written;
    GDictTextWrite(entries, written);
    GDictTextEntries back;
    if (!GDictTextRead(written, back) || back.Count() > entries.Count()) std::abort();
    GString again;
    GDictTextWrite(back, again);
    GDictTextEntries last;
    if (!GDictTextRead(again, last) || last.Count() != back.Count()) std::abort();
    for (int32_t i = back.FirstEntry(); i >= 0; i = back.NextEntry(i)) {
        GString value;
        if (!last.Get(back.KeyAt(i), value) || !(value == back.ValueAt(i))) std::abort();
    }
    return 0;
}
