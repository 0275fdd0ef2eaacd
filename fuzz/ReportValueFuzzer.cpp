// Values and object identifiers of a report: the input is a PDF file opened
// as a report document, and every object of its cross-reference data is read
// as a typed value and as an object identifier, each read back written into
// a scratch document and its text made.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "GADoc.h"
#include "GAObject.h"
#include "GPathName.h"
#include "GString.h"
#include "GrFactory.h"
#include "GrObjectID.h"
#include "GrValue.h"
#include "GrValueSupport.h"

namespace {

constexpr int32_t kReportFuzzMaxObjects = 2000;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = ovfuzz::WriteScratchFile("report.pdf", data, size);
    GADoc doc;
    try {
        doc = GADoc(GPathName(path.c_str()), GBuffer(), 0);
    } catch (const GException&) {
        return 0;
    }
    GADoc scratch;
    scratch.Open();
    for (int32_t n = 1; n <= kReportFuzzMaxObjects; ++n) {
        ovfuzz::Guarded([&] {
            GAObject object;
            doc.GetObject(object, n);
            if (object.GetType() == kGANull) return;
            ovfuzz::Guarded([&] {
                GAutoPtr<GrValue> value = GrFactory::GetInstance().ReadValue(object);
                GString text;
                GrValueSupport::ValueToText(*value, text, -1);
                value->Write(scratch);
                value->Clone()->Hash();
            });
            ovfuzz::Guarded([&] {
                GAutoPtr<GrObjectID> id = GrFactory::GetInstance().ReadObjectID(object);
                id->Write(scratch);
                id->Clone()->IsEqual(*id);
            });
        });
    }
    ovfuzz::Guarded([&] { scratch.Close(); });
    ovfuzz::Guarded([&] { doc.Close(); });
    return 0;
}
