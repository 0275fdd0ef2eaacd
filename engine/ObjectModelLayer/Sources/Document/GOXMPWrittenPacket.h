#pragma once
// The properties of an XMP packet exactly as its RDF writes them, read with
// the XML library instead of the toolkit: an alias stays under its own name
// instead of being folded into its base property, and a property keeps the
// form it is written in (a plain text where an array belongs stays a plain
// text, an Alt without languages stays a plain Alt).
//
// The nodes come in the toolkit's iteration order and shape: per schema (in
// the order schemas first appear) a schema node with an empty path, then
// each top-level property in the order written, each node followed by its
// qualifiers and then its children. Paths are the toolkit's ("dc:creator",
// "dc:creator[1]", "xmpMM:DerivedFrom/stRef:documentID",
// "dc:title[1]/?xml:lang") under the namespaces' registered prefixes, and
// every node carries the namespace of its schema. Option bits are the
// toolkit's (GOXMPMetadata::PropertyOption) as the RDF states them: the
// alternate-text bit only for a non-empty Alt of simple items that all have
// a language.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class GOXMPWrittenPacket {
public:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    struct Node {
        std::string ns;
        std::string path;  // empty for a schema node
        std::string value;
        uint32_t options = 0;
        size_t parent = kNone;  // the index of the parent node; kNone for a schema node
        int32_t depth = 0;      // 0 for a schema node, 1 for a top-level property
    };

    // Reads a packet (UTF-8, or as its declaration says). False, with no nodes, when it is no
    // well-formed XML or holds no "rdf:RDF" element. Namespaces the toolkit
    // has no prefix for are registered under the prefix written.
    bool Read(const std::string& packet);

    const std::vector<Node>& Nodes() const { return fNodes; }
    // The index of the node of the namespace and path; kNone when absent.
    size_t Find(const std::string& ns, const std::string& path) const;
    // Whether a node has children (array items or structure fields;
    // qualifiers are no children).
    bool HasChildren(size_t index) const;
    // Sets `bits` in the options of the top-level node.
    void AddOptions(size_t index, uint32_t bits) { fNodes[index].options |= bits; }

private:
    std::vector<Node> fNodes;
    std::unordered_map<std::string, size_t> fIndex;  // namespace, a zero byte and the path
};
