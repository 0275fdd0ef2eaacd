// XML documents as the settings store and the job-server client receive
// them: the input is read as a document; one that reads is written, read
// again and cloned. (Not every written form reads again: attribute
// defaults are kept as written and a choice of one item is not written.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "XmlReaders.h"
#include "XmlStreams.h"

namespace {

constexpr size_t kXmlFuzzMaxBytes = 1 << 20;

std::string Written(Xml::Document& document) {
    Xml::StringOutStream out;
    document.write(out);
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kXmlFuzzMaxBytes) return 0;
    Xml::StringInStream in(std::string(reinterpret_cast<const char*>(data), size));
    Xml::DocumentReader reader;
    if (!reader.parse(in)) {
        if (reader.errorText().size() > 255) std::abort();
        return 0;
    }
    std::unique_ptr<Xml::Document> document = reader.takeDocument();
    const std::string written = Written(*document);
    Xml::StringInStream again(written);
    Xml::DocumentReader second;
    if (!second.parse(again) && second.errorText().size() > 255) std::abort();
    std::unique_ptr<Xml::Object> copy = document->clone();
    if (copy == nullptr) std::abort();
    return 0;
}
