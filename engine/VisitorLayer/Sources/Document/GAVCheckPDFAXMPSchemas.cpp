#include "GAVCheckPDFAXMPSchemas.h"

#include <memory>

#include "GAStream.h"
#include "GAVCheckMetadataFilter.h"
#include "GBuffer.h"
#include "GException.h"
#include "GOXMPMetadata.h"
#include "GOXMPSchemaTables.h"
#include "PDFAExtensionSchemaValidator.h"

namespace {

// Whether the packet declares the namespace under a prefix other than
// `expected`; a namespace it does not declare is no error.
bool GAVPDFABoundElsewhere(const GOXMPMetadata::NamespaceList& declared, const char* uri, const char* expected) {
    const GBuffer wanted(uri);
    const GBuffer prefix(expected);
    for (const auto& pair : declared)
        if (pair.first == wanted && pair.second != prefix) return true;
    return false;
}

}  // namespace

int32_t GAVCheckPDFAXMPSchemas::CountPacketProblems(const GBuffer& packet, int32_t standardCode) {
    int32_t count = 0;
    const GOXMPMetadata metadata(packet, GOXMPMetadata::kAsWritten);
    PDFAExtensionSchemaValidator model(metadata, count);
    model.ValidateSchemas(count, standardCode);

    GOXMPMetadata::NamespaceList declared;
    GOXMPMetadata::ListNamespaceDeclarations(packet, declared);
    static const struct {
        const char* const* uri;
        const char* prefix;
    } kDescriptionPrefixes[] = {
        {&GOXMPNamespaces::kPDFAExtension, "pdfaExtension"}, {&GOXMPNamespaces::kPDFASchema, "pdfaSchema"},
        {&GOXMPNamespaces::kPDFAProperty, "pdfaProperty"},   {&GOXMPNamespaces::kPDFAType, "pdfaType"},
        {&GOXMPNamespaces::kPDFAField, "pdfaField"},
    };
    // The description namespaces count once together, the identification
    // namespace on its own.
    for (const auto& row : kDescriptionPrefixes)
        if (GAVPDFABoundElsewhere(declared, *row.uri, row.prefix)) {
            ++count;
            break;
        }
    if (GAVPDFABoundElsewhere(declared, GOXMPNamespaces::kPDFAIdentification, "pdfaid")) ++count;

    if (!metadata.IsParsed()) return count;
    std::unique_ptr<GOXMPPropertyIterator> it(metadata.BeginProperties(false));
    for (; it && !it->AtEnd(); it->Next()) {
        const GOXMPPropertyIterator::Item* item = it->GetItem();
        if (!item || item->path.IsEmpty()) continue;
        if (!model.IsPropertyDescribed(item->path, metadata, standardCode)) ++count;
    }
    return count;
}

void GAVCheckPDFAXMPSchemas::VisitStream(const GAStream& stream) {
    if (!GAVCheckMetadataFilter::IsXMPMetadataStream(stream)) return;
    GBuffer packet;
    try {
        stream.GetData(packet);
    } catch (const GException&) {
        // Metadata that cannot be read describes none of its schemas; the
        // other streams are still judged.
        ++fCount;
        return;
    }
    fCount += CountPacketProblems(packet, fStandardCode);
}
