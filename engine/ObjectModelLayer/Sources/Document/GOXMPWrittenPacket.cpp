#include "GOXMPWrittenPacket.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <utility>

#include "GOXMPMetadata.h"
#include "GOXMPToolkit.h"

namespace {

const char* const kXMPWrittenRDF = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
const char* const kXMPWrittenXML = "http://www.w3.org/XML/1998/namespace";

// A property node before it is laid out in iteration order.
struct XMPWrittenTree {
    std::string name;  // "prefix:name" under the registered prefix; empty for an array item
    std::string value;
    uint32_t options = 0;
    std::vector<XMPWrittenTree> qualifiers;
    std::vector<XMPWrittenTree> children;
};

struct XMPWrittenDocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

std::string XMPWrittenString(const xmlChar* text) {
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

bool XMPWrittenIs(const xmlNs* ns, const xmlChar* local, const char* uri, const char* name) {
    return ns && ns->href && XMPWrittenString(ns->href) == uri && XMPWrittenString(local) == name;
}

bool XMPWrittenIsRDF(const xmlNode* node, const char* name) {
    return XMPWrittenIs(node->ns, node->name, kXMPWrittenRDF, name);
}

bool XMPWrittenIsRDF(const xmlAttr* attribute, const char* name) {
    return XMPWrittenIs(attribute->ns, attribute->name, kXMPWrittenRDF, name);
}

std::string XMPWrittenAttributeValue(const xmlAttr* attribute) {
    std::string out;
    for (const xmlNode* text = attribute->children; text; text = text->next)
        if (text->type == XML_TEXT_NODE || text->type == XML_ENTITY_REF_NODE) out += XMPWrittenString(text->content);
    return out;
}

// The "prefix:name" of a namespaced name under the prefix the toolkit knows
// the namespace by; empty when the name has no namespace or the toolkit
// refuses it.
std::string XMPWrittenName(const xmlNs* ns, const xmlChar* local) {
    if (!ns || !ns->href || !local) return std::string();
    const std::string uri = XMPWrittenString(ns->href);
    if (uri.empty()) return std::string();
    std::string prefix;
    int32_t error = 0;
    if (!GOXMPToolkit::NamespacePrefix(uri, prefix, error)) {
        std::string registered;
        const std::string written = ns->prefix ? XMPWrittenString(ns->prefix) : std::string("ns");
        GOXMPToolkit::RegisterNamespace(uri, written, registered, error);
        if (error != 0 || !GOXMPToolkit::NamespacePrefix(uri, prefix, error)) return std::string();
    }
    if (!prefix.empty() && prefix.back() == ':') prefix.pop_back();
    return prefix + ":" + XMPWrittenString(local);
}

std::vector<const xmlNode*> XMPWrittenElements(const xmlNode* parent) {
    std::vector<const xmlNode*> out;
    for (const xmlNode* child = parent->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE) out.push_back(child);
    return out;
}

std::string XMPWrittenText(const xmlNode* parent) {
    std::string out;
    for (const xmlNode* child = parent->children; child; child = child->next)
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
            out += XMPWrittenString(child->content);
    return out;
}

void XMPWrittenAddQualifier(XMPWrittenTree& node, XMPWrittenTree qualifier) {
    qualifier.options |= GOXMPMetadata::kIsQualifier;
    node.options |= GOXMPMetadata::kHasQualifiers;
    if (qualifier.name == "xml:lang") {
        node.options |= GOXMPMetadata::kHasLanguage;
        // The language comes first, as the toolkit keeps it.
        node.qualifiers.insert(node.qualifiers.begin(), std::move(qualifier));
    } else {
        node.qualifiers.push_back(std::move(qualifier));
    }
}

void XMPWrittenProperty(const xmlNode* element, XMPWrittenTree& out);

// The properties that a node element (or a property element with
// parseType "Resource") holds: its property attributes when `attributes`
// is set, then its property elements, each with its namespace URI. An
// "rdf:value" goes to `value` instead, and sets `hasValue`.
void XMPWrittenCollect(const xmlNode* element, bool attributes,
                       std::vector<std::pair<std::string, XMPWrittenTree>>& out, XMPWrittenTree& value,
                       bool& hasValue) {
    if (attributes) {
        for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
            if (!attribute->ns) continue;
            const bool isValue = XMPWrittenIsRDF(attribute, "value");
            // RDF's own attributes and a language on a node element are no
            // fields.
            const std::string uri = XMPWrittenString(attribute->ns->href);
            if (!isValue && (uri == kXMPWrittenRDF || uri == kXMPWrittenXML)) continue;
            XMPWrittenTree field;
            field.name = XMPWrittenName(attribute->ns, attribute->name);
            if (field.name.empty()) continue;
            field.value = XMPWrittenAttributeValue(attribute);
            if (isValue) {
                value = std::move(field);
                hasValue = true;
            } else {
                out.emplace_back(uri, std::move(field));
            }
        }
    }
    for (const xmlNode* child : XMPWrittenElements(element)) {
        XMPWrittenTree field;
        XMPWrittenProperty(child, field);
        if (field.name.empty()) continue;
        if (XMPWrittenIsRDF(child, "value")) {
            value = std::move(field);
            hasValue = true;
        } else {
            out.emplace_back(XMPWrittenString(child->ns->href), std::move(field));
        }
    }
}

// The fields of a structure. An "rdf:value" field makes the node a
// qualified value instead: the value becomes the node's and the other
// fields its qualifiers.
void XMPWrittenFields(const xmlNode* element, bool attributes, XMPWrittenTree& out) {
    std::vector<std::pair<std::string, XMPWrittenTree>> fields;
    XMPWrittenTree value;
    bool hasValue = false;
    XMPWrittenCollect(element, attributes, fields, value, hasValue);
    if (hasValue) {
        std::vector<XMPWrittenTree> qualifiers = std::move(out.qualifiers);
        out.qualifiers.clear();
        out.options = (out.options & ~(GOXMPMetadata::kHasQualifiers | GOXMPMetadata::kHasLanguage)) | value.options;
        out.value = std::move(value.value);
        out.children = std::move(value.children);
        for (XMPWrittenTree& q : qualifiers) XMPWrittenAddQualifier(out, std::move(q));
        for (XMPWrittenTree& q : value.qualifiers) XMPWrittenAddQualifier(out, std::move(q));
        for (auto& f : fields) XMPWrittenAddQualifier(out, std::move(f.second));
        return;
    }
    out.options |= GOXMPMetadata::kValueIsStruct;
    for (auto& f : fields) out.children.push_back(std::move(f.second));
}

// An array element (rdf:Bag, rdf:Seq, rdf:Alt): every child element is an
// item.
void XMPWrittenArray(const xmlNode* element, uint32_t form, XMPWrittenTree& out) {
    out.options |= form;
    for (const xmlNode* child : XMPWrittenElements(element)) {
        XMPWrittenTree item;
        XMPWrittenProperty(child, item);
        item.name.clear();
        out.children.push_back(std::move(item));
    }
    if ((form & GOXMPMetadata::kArrayIsAlternate) == 0 || out.children.empty()) return;
    for (const XMPWrittenTree& item : out.children) {
        if ((item.options & (GOXMPMetadata::kValueIsStruct | GOXMPMetadata::kValueIsArray)) != 0 ||
            (item.options & GOXMPMetadata::kHasLanguage) == 0) {
            return;
        }
    }
    out.options |= GOXMPMetadata::kArrayIsAltText;
}

// A property element with its value in whichever of the RDF forms the
// packet uses.
void XMPWrittenProperty(const xmlNode* element, XMPWrittenTree& out) {
    out.name = XMPWrittenName(element->ns, element->name);
    bool resourceType = false;
    bool hasResource = false;
    bool otherAttributes = false;
    for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
        if (XMPWrittenIs(attribute->ns, attribute->name, kXMPWrittenXML, "lang")) {
            XMPWrittenTree lang;
            lang.name = "xml:lang";
            lang.value = XMPWrittenAttributeValue(attribute);
            XMPWrittenAddQualifier(out, std::move(lang));
        } else if (XMPWrittenIsRDF(attribute, "parseType")) {
            resourceType = XMPWrittenAttributeValue(attribute) == "Resource";
        } else if (XMPWrittenIsRDF(attribute, "resource")) {
            hasResource = true;
            out.value = XMPWrittenAttributeValue(attribute);
            out.options |= GOXMPMetadata::kValueIsURI;
        } else if (attribute->ns && !XMPWrittenIsRDF(attribute, "ID") && !XMPWrittenIsRDF(attribute, "nodeID") &&
                   !XMPWrittenIsRDF(attribute, "datatype")) {
            otherAttributes = true;
        }
    }
    const std::vector<const xmlNode*> elements = XMPWrittenElements(element);
    if (resourceType) {
        XMPWrittenFields(element, false, out);
        return;
    }
    if (elements.empty()) {
        // An empty element with property attributes is a structure of them
        // (or, with "rdf:value", a qualified value).
        if (otherAttributes && !hasResource) {
            XMPWrittenFields(element, true, out);
        } else if (!hasResource) {
            out.value = XMPWrittenText(element);
        }
        return;
    }
    if (elements.size() == 1) {
        const xmlNode* inner = elements.front();
        if (XMPWrittenIsRDF(inner, "Bag")) return XMPWrittenArray(inner, GOXMPMetadata::kValueIsArray, out);
        if (XMPWrittenIsRDF(inner, "Seq")) {
            return XMPWrittenArray(inner, GOXMPMetadata::kValueIsArray | GOXMPMetadata::kArrayIsOrdered, out);
        }
        if (XMPWrittenIsRDF(inner, "Alt")) {
            return XMPWrittenArray(
                inner, GOXMPMetadata::kValueIsArray | GOXMPMetadata::kArrayIsOrdered | GOXMPMetadata::kArrayIsAlternate,
                out);
        }
        // A node element: rdf:Description or a typed node, a structure.
        XMPWrittenFields(inner, true, out);
        return;
    }
    // Several elements where one value belongs: taken as the fields they
    // look like.
    XMPWrittenFields(element, false, out);
}

void XMPWrittenLayOut(std::vector<GOXMPWrittenPacket::Node>& nodes, const std::string& ns, const std::string& path,
                      const XMPWrittenTree& tree, size_t parent, int32_t depth) {
    GOXMPWrittenPacket::Node node;
    node.ns = ns;
    node.path = path;
    node.value = tree.value;
    node.options = tree.options;
    node.parent = parent;
    node.depth = depth;
    nodes.push_back(std::move(node));
    const size_t self = nodes.size() - 1;
    for (const XMPWrittenTree& q : tree.qualifiers)
        XMPWrittenLayOut(nodes, ns, path + "/?" + q.name, q, self, depth + 1);
    const bool array = (tree.options & GOXMPMetadata::kValueIsArray) != 0;
    for (size_t i = 0; i < tree.children.size(); ++i) {
        const XMPWrittenTree& child = tree.children[i];
        const std::string at = array ? path + "[" + std::to_string(i + 1) + "]" : path + "/" + child.name;
        XMPWrittenLayOut(nodes, ns, at, child, self, depth + 1);
    }
}

const xmlNode* XMPWrittenFindRDF(const xmlNode* node) {
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        if (XMPWrittenIsRDF(node, "RDF")) return node;
        if (const xmlNode* inner = XMPWrittenFindRDF(node->children)) return inner;
    }
    return nullptr;
}

}  // namespace

bool GOXMPWrittenPacket::Read(const std::string& packet) {
    fNodes.clear();
    fIndex.clear();
    if (packet.size() > static_cast<size_t>(INT32_MAX)) return false;
    // External entities are not loaded and the network is never used.
    std::unique_ptr<xmlDoc, XMPWrittenDocFree> doc(
        xmlReadMemory(packet.data(), static_cast<int>(packet.size()), nullptr, nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc) return false;
    const xmlNode* rdf = XMPWrittenFindRDF(xmlDocGetRootElement(doc.get()));
    if (!rdf) return false;
    // Schemas in the order they first appear, each with its properties.
    std::vector<std::pair<std::string, std::vector<XMPWrittenTree>>> schemas;
    const auto add = [&schemas](const std::string& ns, XMPWrittenTree tree) {
        for (auto& schema : schemas)
            if (schema.first == ns) return schema.second.push_back(std::move(tree));
        schemas.emplace_back(ns, std::vector<XMPWrittenTree>());
        schemas.back().second.push_back(std::move(tree));
    };
    // A top-level "rdf:value" is no property of any schema.
    for (const xmlNode* description : XMPWrittenElements(rdf)) {
        std::vector<std::pair<std::string, XMPWrittenTree>> properties;
        XMPWrittenTree value;
        bool hasValue = false;
        XMPWrittenCollect(description, true, properties, value, hasValue);
        for (auto& property : properties) add(property.first, std::move(property.second));
    }
    for (const auto& schema : schemas) {
        Node node;
        node.ns = schema.first;
        node.options = 0x80000000u;  // the toolkit's schema-node bit
        fNodes.push_back(node);
        const size_t self = fNodes.size() - 1;
        for (const XMPWrittenTree& property : schema.second)
            XMPWrittenLayOut(fNodes, schema.first, property.name, property, self, 1);
    }
    // A property written twice is found at its first place.
    for (size_t i = 0; i < fNodes.size(); ++i) fIndex.emplace(fNodes[i].ns + '\0' + fNodes[i].path, i);
    return true;
}

size_t GOXMPWrittenPacket::Find(const std::string& ns, const std::string& path) const {
    const auto found = fIndex.find(ns + '\0' + path);
    return found == fIndex.end() ? kNone : found->second;
}

bool GOXMPWrittenPacket::HasChildren(size_t index) const {
    for (size_t i = index + 1; i < fNodes.size() && fNodes[i].depth > fNodes[index].depth; ++i)
        if (fNodes[i].parent == index && (fNodes[i].options & GOXMPMetadata::kIsQualifier) == 0) return true;
    return false;
}
