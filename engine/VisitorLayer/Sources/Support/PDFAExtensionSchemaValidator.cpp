/*
 * Loads the PDF/A extension schema descriptions of XMP metadata and decides with them whether a
 * property is described. The constructors turn path and value pairs into nested descriptions in
 * fSchemas, adding to the caller's problem count, and ValidateSchemas later checks those for
 * completeness. IsPropertyDescribed finds a property in the predefined schemas or in fSchemas,
 * then follows the rest of its path through structure fields. RepairProperty copies descriptions
 * from the descriptions file into the metadata, reloads fSchemas and asks again. Each validator
 * pairs one Acquire of the predefined schemas with one Release.
 */
#include "PDFAExtensionSchemaValidator.h"

#include <memory>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GOXMPMetadata.h"
#include "GOXMPSchemaTables.h"
#include "PDFAPredefinedSchemas.h"

namespace {

// Moves `at` past the literal only on a match, so LoadItem can try "property[" and then
// "valueType[" from the same place.
bool PDFAValidatorLiteral(const GBuffer& text, int32_t& at, const char* literal) {
    const GBuffer wanted(literal);
    if (at + wanted.Length() > text.Length()) return false;
    if (text.Mid(at, wanted.Length()) != wanted) return false;
    at += wanted.Length();
    return true;
}

// Digits and the closing bracket; at most nine digits, so the index fits.
bool PDFAValidatorIndex(const GBuffer& text, int32_t& at, int32_t& index) {
    index = 0;
    int32_t digits = 0;
    while (at < text.Length() && text[at] >= '0' && text[at] <= '9') {
        if (++digits > 9) return false;
        index = index * 10 + (text[at] - '0');
        ++at;
    }
    // For "12]/pdfaSchema:prefix" the index is 12 and `at` ends at the slash. A bare "]" fails
    // because no digit was read. After a failure `at` may already be past some digits, so callers
    // give the path up.
    return digits > 0 && PDFAValidatorLiteral(text, at, "]");
}

bool PDFAValidatorIsSpace(uint8_t c) { return c == ' ' || c == '\t'; }

// "alt", "bag" or "seq", one blank or tab and a type: the item type.
bool PDFAValidatorArrayItem(const GBuffer& type, GBuffer& item) {
    // Five bytes are three letters, a blank and at least one byte of type, which also keeps the
    // reads of type[3] and type[4] in range. "bag Text" gives "Text"; a second blank is refused.
    if (type.Length() < 5) return false;
    const GBuffer word = type.Mid(0, 3);
    if (word != GBuffer("alt") && word != GBuffer("bag") && word != GBuffer("seq")) return false;
    if (!PDFAValidatorIsSpace(type[3]) || PDFAValidatorIsSpace(type[4])) return false;
    item = type.Mid(4);
    return true;
}

// The type an array form is made of, all forms taken off.
GBuffer PDFAValidatorInnermost(const GBuffer& type) {
    // "seq bag Text" becomes "bag Text" and then "Text". Each turn drops four bytes, so the loop
    // ends.
    GBuffer inner = type;
    GBuffer item;
    while (PDFAValidatorArrayItem(inner, item)) inner = item;
    return inner;
}

}  // namespace

PDFAExtensionSchemaValidator::PDFAExtensionSchemaValidator(const GOXMPMetadata& metadata, int32_t& problemCount)
    : fPredefined(PDFAPredefinedSchemas::Acquire()) {
    try {
        LoadExtensionSchemas(metadata, problemCount);
    } catch (...) {
        // A constructor that throws gets no destructor call, so what Acquire took must be given
        // back here.
        PDFAPredefinedSchemas::Release();
        throw;
    }
}

PDFAExtensionSchemaValidator::PDFAExtensionSchemaValidator(const GBuffer& packet, int32_t& problemCount)
    : fPredefined(PDFAPredefinedSchemas::Acquire()) {
    try {
        const GOXMPMetadata metadata(packet);
        // A packet that does not parse leaves fSchemas empty and adds nothing to the problem
        // count.
        if (metadata.IsParsed()) LoadExtensionSchemas(metadata, problemCount);
    } catch (...) {
        PDFAPredefinedSchemas::Release();
        throw;
    }
}

PDFAExtensionSchemaValidator::~PDFAExtensionSchemaValidator() { PDFAPredefinedSchemas::Release(); }

void PDFAExtensionSchemaValidator::LoadExtensionSchemas(const GOXMPMetadata& metadata, int32_t& problemCount) {
    const GBuffer container(GOXMPNamespaces::kPDFAExtension);
    std::unique_ptr<GOXMPPropertyIterator> it(metadata.BeginProperties(container, false));
    for (; !it->AtEnd(); it->Next()) {
        const GOXMPPropertyIterator::Item* item = it->GetItem();
        if (item->path.IsEmpty()) continue;
        int32_t at = 0;
        if (!PDFAValidatorLiteral(item->path, at, "pdfaExtension:schemas[")) {
            ++problemCount;
            continue;
        }
        // From "pdfaExtension:schemas[2]/pdfaSchema:prefix" LoadItem receives
        // "2]/pdfaSchema:prefix", starting at the index.
        LoadItem(item->path.Mid(at), item->value, problemCount);
    }
    // Runs after the whole walk, since it compares members of a schema that arrive as separate
    // items.
    CheckIdentificationSchema(problemCount);
}

// Reads the path from left to right, one index and one namespace prefix per level, and stores the
// value at the place they name. "1]/pdfaSchema:property[3]/pdfaProperty:name" sets the name of
// property 3 in schema 1. A path that fits no known member adds one problem and its value is
// dropped.
void PDFAExtensionSchemaValidator::LoadItem(const GBuffer& path, const GBuffer& value, int32_t& problemCount) {
    int32_t at = 0;
    int32_t i = 0;
    if (!PDFAValidatorIndex(path, at, i) || !PDFAValidatorLiteral(path, at, "/pdfaSchema:")) {
        ++problemCount;
        return;
    }
    // The entry is made at the first mention of its index, and later items with that index add to
    // it. It stays even when the member turns out to be unknown, so ValidateSchemas still judges
    // it.
    PDFASchemaDescription& schema = fSchemas[i];
    const GBuffer rest = path.Mid(at);
    if (rest == GBuffer("namespaceURI")) {
        schema.namespaceURI.Set(value);
    } else if (rest == GBuffer("prefix")) {
        schema.prefix.Set(value);
    } else if (rest == GBuffer("schema")) {
        schema.schema.Set(value);
    } else if (PDFAValidatorLiteral(path, at, "property[")) {
        int32_t j = 0;
        if (!PDFAValidatorIndex(path, at, j) || !PDFAValidatorLiteral(path, at, "/pdfaProperty:")) {
            ++problemCount;
            return;
        }
        PDFAPropertyDescription& property = schema.properties[j];
        // The whole remaining path is compared, so anything deeper than the plain member, such as
        // "name/x", counts as a problem.
        const GBuffer name = path.Mid(at);
        if (name == GBuffer("name")) {
            property.name.Set(value);
        } else if (name == GBuffer("valueType")) {
            property.valueType.Set(value);
        } else if (name == GBuffer("category")) {
            property.category.Set(value);
            // Another category is counted as a problem but stored all the same.
            if (value != GBuffer("external") && value != GBuffer("internal")) ++problemCount;
        } else if (name == GBuffer("description")) {
            property.description.Set(value);
        } else {
            ++problemCount;
        }
    } else if (PDFAValidatorLiteral(path, at, "valueType[")) {
        int32_t j = 0;
        if (!PDFAValidatorIndex(path, at, j) || !PDFAValidatorLiteral(path, at, "/pdfaType:")) {
            ++problemCount;
            return;
        }
        PDFAValueTypeDescription& type = schema.valueTypes[j];
        const GBuffer name = path.Mid(at);
        if (name == GBuffer("type")) {
            type.type.Set(value);
        } else if (name == GBuffer("namespaceURI")) {
            type.namespaceURI.Set(value);
        } else if (name == GBuffer("prefix")) {
            type.prefix.Set(value);
        } else if (name == GBuffer("description")) {
            type.description.Set(value);
        } else if (PDFAValidatorLiteral(path, at, "field[")) {
            // The deepest level: "1]/pdfaSchema:valueType[2]/pdfaType:field[4]/pdfaField:name"
            // sets the name of field 4 in value type 2 of schema 1.
            int32_t k = 0;
            if (!PDFAValidatorIndex(path, at, k) || !PDFAValidatorLiteral(path, at, "/pdfaField:")) {
                ++problemCount;
                return;
            }
            PDFAFieldDescription& field = type.fields[k];
            const GBuffer fieldItem = path.Mid(at);
            if (fieldItem == GBuffer("name"))
                field.name.Set(value);
            else if (fieldItem == GBuffer("valueType"))
                field.valueType.Set(value);
            else if (fieldItem == GBuffer("description"))
                field.description.Set(value);
            else
                ++problemCount;
        } else {
            ++problemCount;
        }
    } else {
        ++problemCount;
    }
}

// A document may describe the identification schema itself, but its prefix, value types and
// categories must then agree with the predefined ones. Properties the predefined schema does not
// have are passed over here.
void PDFAExtensionSchemaValidator::CheckIdentificationSchema(int32_t& problemCount) {
    const PDFASchemaDescription& predefined = fPredefined.GetIdentificationSchema();
    for (const auto& entry : fSchemas) {
        const PDFASchemaDescription& schema = entry.second;
        if (schema.namespaceURI.value != predefined.namespaceURI.value) continue;
        if (!schema.prefix.present || schema.prefix.value != predefined.prefix.value) ++problemCount;
        for (const auto& known : predefined.properties) {
            for (const auto& described : schema.properties) {
                const PDFAPropertyDescription& property = described.second;
                if (property.name.value != known.second.name.value) continue;
                // A property wrong in both value type and category adds one problem, not two.
                if (property.valueType.value != known.second.valueType.value ||
                    property.category.value != known.second.category.value)
                    ++problemCount;
            }
        }
    }
}

// Adds at most one problem per schema, because the check of a schema stops at its first fault.
void PDFAExtensionSchemaValidator::ValidateSchemas(int32_t& problemCount, int32_t standardKind) const {
    for (const auto& entry : fSchemas)
        if (!IsValidSchemaDescription(entry.second, standardKind)) ++problemCount;
}

bool PDFAExtensionSchemaValidator::IsKnownValueType(const GBuffer& valueType, const PDFASchemaDescription& schema,
                                                    int32_t standardKind) const {
    // Array forms are taken off one at a time: the name comes from the
    // document, and its length must not decide the depth of any recursion.
    GBuffer type = valueType;
    for (;;) {
        if (PDFAPredefinedSchemas::IsBasicValueType(type) || fPredefined.FindValueType(type, standardKind))
            return true;
        // Only value types of the same schema count; one declared by another extension schema does
        // not make the name known. For "bag Size" the full text is tried first, then "Size".
        for (const auto& own : schema.valueTypes)
            if (own.second.type.present && own.second.type.value == type) return true;
        GBuffer item;
        if (!PDFAValidatorArrayItem(type, item)) return false;
        type = item;
    }
}

bool PDFAExtensionSchemaValidator::IsValidSchemaDescription(const PDFASchemaDescription& schema,
                                                            int32_t standardKind) const {
    // Kind 7 also requires the `schema` member and a namespace URI for each value type.
    const bool pdfa2 = standardKind == 7;
    if (!schema.prefix.present) return false;
    if (pdfa2 && !schema.schema.present) return false;
    for (const auto& entry : schema.valueTypes) {
        const PDFAValueTypeDescription& type = entry.second;
        if (!type.type.present || !type.prefix.present || !type.description.present) return false;
        if (pdfa2 && !type.namespaceURI.present) return false;
        for (const auto& field : type.fields) {
            const PDFAFieldDescription& f = field.second;
            if (!f.name.present || !f.valueType.present || !f.description.present) return false;
            // Tested against the types of the whole schema, so a field may use a value type that
            // is declared later.
            if (!IsKnownValueType(f.valueType.value, schema, standardKind)) return false;
        }
    }
    for (const auto& entry : schema.properties) {
        const PDFAPropertyDescription& p = entry.second;
        if (!p.name.present || !p.valueType.present || !p.category.present || !p.description.present) return false;
        if (!IsKnownValueType(p.valueType.value, schema, standardKind)) return false;
    }
    return true;
}

// Splits off the first step of a path: "a:list[1]/b:item" gives prefix "a", name "list" and rest
// "b:item". Indexes are dropped, and an unclosed bracket swallows the remainder. The prefix can
// come back empty, which callers must test for; an empty name fails.
bool PDFAExtensionSchemaValidator::SplitPropertyPath(const GBuffer& path, GBuffer& prefix, GBuffer& name,
                                                     GBuffer& rest) {
    const int32_t colon = path.FindByte(':');
    if (colon < 0) return false;
    prefix = path.Mid(0, colon);
    int32_t at = colon + 1;
    while (at < path.Length() && path[at] != '[' && path[at] != '/') ++at;
    name = path.Mid(colon + 1, at - colon - 1);
    if (name.IsEmpty()) return false;
    while (at < path.Length() && path[at] == '[') {
        const int32_t close = path.FindByte(']', at);
        at = close < 0 ? path.Length() : close + 1;
    }
    if (at < path.Length() && path[at] == '/') ++at;
    rest = path.Mid(at);
    return true;
}

// The predefined schemas win over the document's own. `schema` is set only for a hit in fSchemas;
// null tells CheckValuePath to look for value types among the predefined ones alone.
const PDFAPropertyDescription* PDFAExtensionSchemaValidator::FindProperty(const GBuffer& ns, const GBuffer& name,
                                                                         const PDFASchemaDescription*& schema,
                                                                         int32_t standardKind) const {
    schema = nullptr;
    if (const PDFAPropertyDescription* predefined = fPredefined.FindProperty(ns, name, standardKind))
        return predefined;
    for (const auto& entry : fSchemas) {
        if (entry.second.namespaceURI.value != ns) continue;
        for (const auto& property : entry.second.properties) {
            if (property.second.name.value != name) continue;
            schema = &entry.second;
            return &property.second;
        }
    }
    return nullptr;
}

bool PDFAExtensionSchemaValidator::CheckValuePath(GBuffer valueType, GBuffer rest, const PDFASchemaDescription* schema,
                                                  int32_t standardKind) const {
    // Each turn goes one field deeper and the rest gets shorter, so the walk
    // ends with the path.
    for (;;) {
        // SplitPropertyPath has already dropped the indexes from the path, so the array forms are
        // taken off the type to match.
        const GBuffer inner = PDFAValidatorInnermost(valueType);
        const bool atNode = rest.IsEmpty() || rest[0] == '?';
        // A basic type has no fields, so the path must end here or go on with a qualifier.
        if (PDFAPredefinedSchemas::IsBasicValueType(inner)) return atNode;
        const PDFAValueTypeDescription* type = nullptr;
        if (schema) {
            // The schema's own types come before the predefined ones, and with duplicate names the
            // last match is used.
            for (const auto& own : schema->valueTypes)
                if (own.second.type.present && own.second.type.value == inner) type = &own.second;
        }
        if (!type) type = fPredefined.FindValueType(inner, standardKind);
        if (!type) return false;
        // The structured value itself, or a qualifier of it.
        if (atNode) return true;
        GBuffer prefix, fieldName, next;
        if (!SplitPropertyPath(rest, prefix, fieldName, next)) return false;
        GBuffer uri;
        // The field's prefix is resolved to its URI and compared with that of the type, so a field
        // from another namespace is refused even when its name fits.
        if (prefix.IsEmpty() || !GOXMPMetadata::GetNamespaceURI(prefix, uri) || !type->namespaceURI.present ||
            uri != type->namespaceURI.value)
            return false;
        const PDFAFieldDescription* field = nullptr;
        for (const auto& entry : type->fields)
            if (entry.second.name.value == fieldName) field = &entry.second;
        if (!field) return false;
        valueType = field->valueType.value;
        // With type "bag Size" and rest "s:w", the next turn has the value type of field "w" and
        // an empty rest; if that type is basic, the path is accepted.
        rest = next;
    }
}

// Fails when the path has no usable name, its prefix has no known namespace or no schema has the
// property. Otherwise the property's value type is the starting point for the rest of the path.
bool PDFAExtensionSchemaValidator::IsPropertyDescribed(const GBuffer& path, const GOXMPMetadata&,
                                                       int32_t standardKind) const {
    GBuffer prefix, name, rest;
    if (!SplitPropertyPath(path, prefix, name, rest)) return false;
    GBuffer ns;
    if (prefix.IsEmpty() || !GOXMPMetadata::GetNamespaceURI(prefix, ns)) return false;
    const PDFASchemaDescription* schema = nullptr;
    const PDFAPropertyDescription* property = FindProperty(ns, name, schema, standardKind);
    if (!property) return false;
    return CheckValuePath(property->valueType.value, rest, schema, standardKind);
}

// Returns false with the metadata untouched when there is no descriptions file or it has no schema
// for the namespace.
bool PDFAExtensionSchemaValidator::AddSchemaFromDescriptions(const GBuffer& namespaceURI, GOXMPMetadata& metadata) {
    const GOXMPMetadata* file = fPredefined.GetDescriptions();
    if (!file) return false;
    const GBuffer container(GOXMPNamespaces::kPDFAExtension);
    const GBuffer marker("pdfaSchema:namespaceURI");
    std::vector<GBuffer> items;
    {
        std::unique_ptr<GOXMPPropertyIterator> it(file->BeginProperties(container, false));
        for (; !it->AtEnd(); it->Next()) {
            const GOXMPPropertyIterator::Item* item = it->GetItem();
            if (item->path.Find(marker) < 0 || item->value != namespaceURI) continue;
            // Cutting "pdfaExtension:schemas[3]/pdfaSchema:namespaceURI" at the slash leaves the
            // path of the whole schema item, which is what gets copied.
            const int32_t slash = item->path.FindByte('/');
            items.push_back(slash < 0 ? item->path : item->path.Mid(0, slash));
        }
    }
    if (items.empty()) return false;
    const GBuffer bag("pdfaExtension:schemas");
    for (const GBuffer& item : items) {
        if (!metadata.Exists(container, bag)) metadata.CreateArray(container, bag, 0);
        // Looks for the first free place, counting from 1: with items 1 and 2 present the copy
        // goes to 3. The search runs again for each item, so it sees the copies made before.
        int32_t n = 1;
        while (metadata.Exists(container, GBuffer((std::string("pdfaExtension:schemas[") + std::to_string(n) + "]").c_str())))
            ++n;
        const GBuffer target((std::string("pdfaExtension:schemas[") + std::to_string(n) + "]").c_str());
        metadata.CopySubtree(*file, container, item, container, target);
    }
    // The problems of the descriptions were counted when they were first
    // read; the copied ones come from the installation's file.
    fSchemas.clear();
    // The old entries had to go first, since loading merges into an index that exists. Pointers
    // from an earlier FindProperty into fSchemas no longer hold after this.
    int32_t ignored = 0;
    LoadExtensionSchemas(metadata, ignored);
    return true;
}

// The result of the copying is not the answer; the property is looked up again instead. One that
// was already described gives true even if nothing was copied, and a copied schema without the
// property gives false although the metadata has changed.
bool PDFAExtensionSchemaValidator::RepairProperty(const GBuffer& path, GOXMPMetadata& metadata) {
    GBuffer prefix, name, rest;
    if (!SplitPropertyPath(path, prefix, name, rest)) return false;
    GBuffer ns;
    if (prefix.IsEmpty() || !GOXMPMetadata::GetNamespaceURI(prefix, ns)) return false;
    AddSchemaFromDescriptions(ns, metadata);
    return IsPropertyDescribed(path, metadata);
}
