// HTTP response bodies as a server sends them: the bytes after the status
// line go through the MIME parser; what it reads is written out again and
// its texts collected, as the job-server client does with a reply.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "MimeParser.h"
#include "NetException.h"

namespace {

constexpr size_t kMimeParserFuzzMaxBytes = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMimeParserFuzzMaxBytes) return 0;
    try {
        std::unique_ptr<KvelNet::MimeMessage> message(
            KvelNet::MimeParser::ParseText(std::string(reinterpret_cast<const char*>(data), size)));
        if (!message) return 0;
        std::vector<std::string> texts;
        if (message->GetContent() != nullptr) message->GetContent()->CollectTexts(texts);
        std::unique_ptr<KvelNet::MimeMessage> copy(message->Clone());
        std::ostringstream out;
        copy->Write(out);
    } catch (const KvelNet::Exception&) {
        // A header the parser refuses, or a part without a writable form.
    }
    return 0;
}
