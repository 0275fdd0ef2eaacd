/*
 * Builds and searches the tables of schemas, properties and value types that count as described
 * without help from a packet. The constructor registers the namespaces, turns flat row tables into
 * dictionaries numbered in order of definition, and last tries the optional description file. One
 * instance is shared through a file-level pointer and a count, so a reference from Acquire holds
 * until the matching Release. The lookups walk the dictionaries in order, take the first match and
 * return pointers into them, which end with the instance.
 */
#include "PDFAPredefinedSchemas.h"

#include <memory>

#include "GBuffer.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GFileSystem.h"
#include "GOXMPMetadata.h"
#include "GOXMPSchemaTables.h"
#include "GPathName.h"
#include "GSpecialFolder.h"

namespace {

PDFAPredefinedSchemas* gPDFAPredefinedSchemas = nullptr;
int32_t gPDFAPredefinedSchemasCount = 0;

const char* const kPDFABasicValueTypes[] = {
    "Boolean", "Choice",        "Date",           "Integer",     "Lang Alt",
    "Locale",  "MIMEType",      "ProperName",     "Real",        "Text",
    "URI",     "URL",           "XPath",          "AgentName",   "RenditionClass",
    "Rational", "GPSCoordinate", "ClosedChoice of Text", "closed Choice", "GUID",
};

// The rows form a flat list ended by a null tag: a 'V' row opens a type and the 'F' rows after it
// become its fields. An 'F' row before the first 'V' is dropped.
void PDFAPredefinedLoadValueTypes(const GOXMPSchemaRow* rows, std::map<int32_t, PDFAValueTypeDescription>& out) {
    PDFAValueTypeDescription* current = nullptr;
    for (const GOXMPSchemaRow* row = rows; row->tag; ++row) {
        if (row->tag[0] == 'V') {
            // The next key is the current size, so a second call on the same map carries on the
            // numbering: after 5 types the next gets key 5. This needs keys without gaps. Map
            // insertions leave `current` valid.
            current = &out[static_cast<int32_t>(out.size())];
            current->type.Set(GBuffer(row->a));
            current->namespaceURI.Set(GBuffer(row->b));
            current->prefix.Set(GBuffer(row->c));
        } else if (row->tag[0] == 'F' && current) {
            PDFAFieldDescription& field = current->fields[static_cast<int32_t>(current->fields.size())];
            field.name.Set(GBuffer(row->a));
            field.valueType.Set(GBuffer(row->b));
        }
    }
}

// Works like the value type loader, with 'S' opening a schema and 'P' adding a property to it. The
// columns differ by tag: a, b, c are namespace, prefix and title for 'S', but name, category and
// value type for 'P'.
void PDFAPredefinedLoadSchemas(const GOXMPSchemaRow* rows, PDFASchemaDictionary& out) {
    PDFASchemaDescription* current = nullptr;
    for (const GOXMPSchemaRow* row = rows; row->tag; ++row) {
        if (row->tag[0] == 'S') {
            current = &out[static_cast<int32_t>(out.size())];
            current->namespaceURI.Set(GBuffer(row->a));
            current->prefix.Set(GBuffer(row->b));
            current->schema.Set(GBuffer(row->c));
        } else if (row->tag[0] == 'P' && current) {
            PDFAPropertyDescription& property = current->properties[static_cast<int32_t>(current->properties.size())];
            property.name.Set(GBuffer(row->a));
            property.category.Set(GBuffer(row->b));
            property.valueType.Set(GBuffer(row->c));
        }
    }
}

}  // namespace

const char* const PDFAPredefinedSchemas::kDescriptionFileName = "PDFAExtensionSchemasDescriptionSchemas.xml";

PDFAPredefinedSchemas::PDFAPredefinedSchemas() {
    // The description paths are read under these prefixes whatever a packet
    // declares.
    const char* const namespaces[][2] = {
        {GOXMPNamespaces::kPDFAExtension, "pdfaExtension"}, {GOXMPNamespaces::kPDFASchema, "pdfaSchema"},
        {GOXMPNamespaces::kPDFAProperty, "pdfaProperty"},   {GOXMPNamespaces::kPDFAType, "pdfaType"},
        {GOXMPNamespaces::kPDFAField, "pdfaField"},         {GOXMPNamespaces::kPDFAIdentification, "pdfaid"},
    };
    for (const auto& pair : namespaces) {
        // The try block sits inside the loop so that one refused prefix does not keep the
        // remaining pairs from being registered.
        try {
            GOXMPMetadata::RegisterNamespace(GBuffer(pair[0]), GBuffer(pair[1]));
        } catch (const GException&) {
            // A prefix the toolkit keeps for itself leaves the paths under it.
        }
    }
    PDFAPredefinedLoadValueTypes(kGOXMPStructureRows, fValueTypes);
    PDFAPredefinedLoadValueTypes(kGOXMPPDFADescriptionTypeRows, fValueTypes);
    PDFAPredefinedLoadSchemas(kGOXMPPropertyRows, fSchemas);
    PDFAPredefinedLoadSchemas(kGOXMPPDFAContainerRows, fSchemas);
    // ISO 19005 defines the identification schema itself: it needs no
    // description in the packet.
    PDFAPredefinedLoadSchemas(kGOXMPPDFAIdentificationRows, fSchemas);
    // The 2005 tables are kept apart because they hold only additions: FindProperty and
    // FindValueType consult them for version code 7 alone, together with the shared tables.
    PDFAPredefinedLoadValueTypes(kGOXMPStructureRows2005, fValueTypes2005);
    PDFAPredefinedLoadSchemas(kGOXMPPropertyRows2005, fSchemas2005);
    PDFAPredefinedLoadSchemas(kGOXMPPDFA2IdentificationRows, fSchemas2005);
    LoadDescriptionFile();
}

// Defined here rather than in the header because destroying the unique_ptr needs the complete
// GOXMPMetadata, which the header only forward declares.
PDFAPredefinedSchemas::~PDFAPredefinedSchemas() = default;

void PDFAPredefinedSchemas::LoadDescriptionFile() {
    try {
        const GPathName folder(kSpecialFolderXML);
        const GPathName path(folder, GPathName(kDescriptionFileName));
        // A missing file is an ordinary case: fDescriptions stays null and the built-in tables
        // work without it.
        if (!GFileSystem::FileExistsNoThrow(path)) return;
        GFileInStream in(path);
        GBuffer packet;
        GBuffer chunk;
        while (in.Read(chunk, 1 << 16) > 0) packet.Append(chunk);
        // The packet is parsed into a local first, so GetDescriptions gives either a parsed
        // document or null.
        std::unique_ptr<GOXMPMetadata> metadata(new GOXMPMetadata(packet));
        if (metadata->IsParsed()) fDescriptions = std::move(metadata);
    } catch (const GException&) {
        fDescriptions.reset();
    }
}

PDFAPredefinedSchemas& PDFAPredefinedSchemas::Acquire() {
    // The count rises only after construction succeeds; if the constructor throws, pointer and
    // count stay as they were.
    if (!gPDFAPredefinedSchemas) gPDFAPredefinedSchemas = new PDFAPredefinedSchemas();
    ++gPDFAPredefinedSchemasCount;
    return *gPDFAPredefinedSchemas;
}

void PDFAPredefinedSchemas::Release() {
    if (gPDFAPredefinedSchemasCount <= 0) return;
    // With two holders the first release takes the count from 2 to 1 and stops here; the second
    // reaches 0 and deletes the instance. The pointer is then cleared so that a later Acquire
    // builds the tables anew.
    if (--gPDFAPredefinedSchemasCount > 0) return;
    delete gPDFAPredefinedSchemas;
    gPDFAPredefinedSchemas = nullptr;
}

PDFAPredefinedSchemas* PDFAPredefinedSchemas::GetInstance() { return gPDFAPredefinedSchemas; }

const PDFASchemaDescription& PDFAPredefinedSchemas::GetIdentificationSchema() {
    if (!fIdentification) {
        // The schema is copied out of a temporary dictionary and cached. Taking the first entry
        // relies on the identification rows holding at least one 'S' row; the PDF/A-2 additions
        // are not included.
        PDFASchemaDictionary loaded;
        PDFAPredefinedLoadSchemas(kGOXMPPDFAIdentificationRows, loaded);
        fIdentification.reset(new PDFASchemaDescription(loaded.begin()->second));
    }
    return *fIdentification;
}

bool PDFAPredefinedSchemas::IsBasicValueType(const GBuffer& name) {
    for (const char* basic : kPDFABasicValueTypes)
        if (name == GBuffer(basic)) return true;
    // The XMP specification writes a choice with the type of its values
    // ("Closed Choice of Integer", "Open Choice of Text"), and descriptions
    // copy the name from its tables.
    for (const char* choice : {"Open Choice", "Closed Choice"}) {
        const GBuffer form(choice);
        if (name.Length() < form.Length() || name.Mid(0, form.Length()) != form) continue;
        if (name.Length() == form.Length()) return true;
        // For "Closed Choice of Integer" the form has 13 characters and " of " has 4, so the item
        // starts at 17 and is "Integer". The bare form was accepted above; "Closed Choice of Date"
        // fails, as does a name that ends after " of ".
        const GBuffer of(" of ");
        const int32_t at = form.Length() + of.Length();
        if (name.Length() <= at || name.Mid(form.Length(), of.Length()) != of) return false;
        const GBuffer item = name.Mid(at);
        return item == GBuffer("Text") || item == GBuffer("Integer") || item == GBuffer("Real");
    }
    return false;
}

const PDFAPropertyDescription* PDFAPredefinedSchemas::FindProperty(const GBuffer& ns, const GBuffer& name,
                                                                   int32_t standardKind) const {
    // PDF/A-2 looks in what it adds first, so that where the 2005 edition
    // gives a property another type, its own is found.
    const bool pdfa2 = standardKind == 7;
    // Code 7 searches the 2005 table and then the shared one; any other code searches the shared
    // one and stops at the null.
    for (const PDFASchemaDictionary* table : {pdfa2 ? &fSchemas2005 : &fSchemas, pdfa2 ? &fSchemas : nullptr}) {
        if (!table) break;
        for (const auto& schema : *table) {
            // The search goes on past a schema of the right namespace that lacks the property, so
            // several entries may share one namespace.
            if (schema.second.namespaceURI.value != ns) continue;
            for (const auto& property : schema.second.properties)
                if (property.second.name.value == name) return &property.second;
        }
    }
    return nullptr;
}

const PDFAValueTypeDescription* PDFAPredefinedSchemas::FindValueType(const GBuffer& name, int32_t standardKind) const {
    // Unlike FindProperty, the shared types come first here even for code 7, so a 2005 type is
    // found only when its name is not among them.
    for (const auto* table : {&fValueTypes, &fValueTypes2005}) {
        if (table == &fValueTypes2005 && standardKind != 7) break;
        for (const auto& type : *table)
            if (type.second.type.value == name) return &type.second;
    }
    return nullptr;
}
