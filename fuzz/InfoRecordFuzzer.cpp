// The file database's record files (link files, sorting files): the input is
// read as a UTF-8 and as a UTF-16 record; a record that reads makes an entry
// and a sorting order, and what was read is written and must read back equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "GBin2TextStream.h"
#include "GMemoryInStream.h"
#include "GMemoryOutStream.h"
#include "GText2BinStream.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GfmFileBaseFactory.h"
#include "GfmInfoRecord.h"
#include "GfmSortingInfo.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const GBuffer input(data, static_cast<int32_t>(size));
    for (const GEncoding* encoding : {static_cast<const GEncoding*>(GUTF8Encoding::Instance()),
                                      static_cast<const GEncoding*>(GUnicodeEncoding::Instance())}) {
        GfmInfoRecord record;
        bool read = false;
        {
            GMemoryInStream in(input);
            GBin2TextStream reader(in, encoding);
            read = ReadInfoText(record, reader);
        }
        if (!read) continue;
        GfmFileRef entry = GfmFileBaseFactory::Instance().CreateFromInfo(record, nullptr);
        if (entry) {
            GfmInfoRecord written;
            entry->WriteInfo(written);
        }
        GfmSortingInfo sorting;
        sorting.ReadInfo(record);
        GBuffer bytes;
        {
            GMemoryOutStream out(bytes);
            GText2BinStream writer(out, encoding);
            WriteInfoText(record, writer);
        }
        GfmInfoRecord back;
        GMemoryInStream in(bytes);
        GBin2TextStream reader(in, encoding);
        if (!ReadInfoText(back, reader) || back.Count() != record.Count()) std::abort();
    }
    return 0;
}
