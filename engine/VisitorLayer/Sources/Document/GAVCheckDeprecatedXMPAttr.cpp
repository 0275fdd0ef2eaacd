/*
 * Looks for deprecated attributes by plain text search in the decoded packet, without parsing the
 * XML. VisitStream joins the header check and the attribute check with "or", so a visited stream
 * adds at most one to the count.
 */
#include "GAVCheckDeprecatedXMPAttr.h"

#include <cctype>
#include <cstring>
#include <string>

#include "GADict.h"
#include "GAStream.h"
#include "GAVNameTest.h"
#include "GBuffer.h"
#include "GException.h"

bool GAVCheckDeprecatedXMPAttr::UsesDeprecatedAttributes(const GBuffer& packet) {
    const std::string text(reinterpret_cast<const char*>(packet.Data()), static_cast<size_t>(packet.Length()));
    // Searching for "rdf:aboutEach" also hits the longer "rdf:aboutEachPrefix", but there the next
    // character is "P" and not "=", so that hit is dropped.
    for (const char* attribute : {"rdf:aboutEachPrefix", "rdf:aboutEach", "rdf:bagID"}) {
        const size_t length = std::strlen(attribute);
        // An element such as "<rdf:bagID>" fails because "<" comes before the name, while "
        // rdf:bagID =" passes. The casts are needed because isspace is undefined for negative char
        // values.
        for (size_t at = text.find(attribute); at != std::string::npos; at = text.find(attribute, at + 1)) {
            // An attribute: after white space, before "=" (white space allowed).
            if (at == 0 || !std::isspace(static_cast<unsigned char>(text[at - 1]))) continue;
            size_t after = at + length;
            while (after < text.size() && std::isspace(static_cast<unsigned char>(text[after]))) ++after;
            if (after < text.size() && text[after] == '=') return true;
        }
    }
    return false;
}

bool GAVCheckDeprecatedXMPAttr::HeaderUsesDeprecatedAttributes(const GBuffer& packet) {
    const std::string text(reinterpret_cast<const char*>(packet.Data()), static_cast<size_t>(packet.Length()));
    const std::string opening = "<?xpacket ";
    const size_t start = text.find(opening);
    // Only the first header is examined, and one that is never closed counts as having no
    // deprecated attribute.
    if (start == std::string::npos) return false;
    const size_t from = start + opening.size();
    const size_t close = text.find("?>", from);
    if (close == std::string::npos) return false;
    const std::string header = text.substr(from, close - from);
    return header.find("bytes=") != std::string::npos || header.find("encoding=") != std::string::npos;
}

void GAVCheckDeprecatedXMPAttr::VisitStream(const GAStream& stream) {
    GADict dict;
    stream.GetDict(dict);
    if (!GAVNameEquals(dict, "Type", "Metadata")) return;
    GBuffer packet;
    try {
        stream.GetData(packet);
    } catch (const GException&) {
        return;
    }
    if (HeaderUsesDeprecatedAttributes(packet) || UsesDeprecatedAttributes(packet)) ++fCount;
}
