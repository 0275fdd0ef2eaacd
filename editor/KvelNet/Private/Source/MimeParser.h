#pragma once
// Reads MIME entities from byte streams: strict about line ends (CR LF or
// LF CR), lenient about the rest; a content that cannot be read is logged
// and gives no message rather than an exception.
#include <istream>
#include <string>

#include "Mime.h"

namespace KvelNet {

class MimeParser {
public:
    // How deep embedded messages and multiparts may nest; a deeper entity
    // fails like any other content error.
    static constexpr int kMaxNesting = 32;

    MimeParser() = default;
    virtual ~MimeParser() = default;

    // A new content for the header's media type, or null for an unknown one.
    virtual MimeContent* CreateContent(MimeHeader& header);

    // A new message owned by the caller, or null. A header line that starts
    // with a lone line-end character, and a Content-Type with an empty
    // boundary, throw ErrorException.
    static MimeMessage* ParseStream(std::istream& in);
    // Null for an empty text.
    static MimeMessage* ParseText(const std::string& text);
};

}  // namespace KvelNet
