#include "GOVActionTypes.h"

namespace {

const GBuffer* GOVActionTypeTable() {
    static const GBuffer kNames[kActionTypeCount] = {
        GBuffer("Unknown"),    GBuffer("GoTo"),      GBuffer("GoToR"),     GBuffer("Launch"),   GBuffer("Thread"),
        GBuffer("URI"),        GBuffer("Sound"),     GBuffer("Movie"),     GBuffer("Hide"),     GBuffer("SubmitForm"),
        GBuffer("ResetForm"),  GBuffer("ImportData"), GBuffer("JavaScript"), GBuffer("Named"),  GBuffer("NextPage"),
        GBuffer("PrevPage"),   GBuffer("FirstPage"), GBuffer("LastPage"),  GBuffer("SetOCGState"), GBuffer("Rendition"),
        GBuffer("Trans"),      GBuffer("GoTo3DView"), GBuffer("GoToE")};
    return kNames;
}

}  // namespace

const GBuffer& GetActionTypeName(int32_t code) {
    const GBuffer* table = GOVActionTypeTable();
    return table[code >= 0 && code < kActionTypeCount ? code : 0];
}

int32_t GetActionTypeCode(const GBuffer& name) {
    const GBuffer* table = GOVActionTypeTable();
    for (int32_t code = 0; code < kActionTypeCount; ++code)
        if (table[code] == name) return code;
    return 0;
}
