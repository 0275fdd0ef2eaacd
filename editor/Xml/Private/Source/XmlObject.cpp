/*
 * Implements the document tree, its written form and the conversion between plain and escaped
 * text. Elements own their children through raw pointers, and a Document owns the root and the
 * DTD. Nodes also hold a DTD link that they do not own; attribute defaults and named entities are
 * looked up through it. Edits to an element call noteChanged, which drops the link on that element
 * and its ancestors. Text is kept escaped, written as it is and decoded only when asked for.
 */
#include "XmlObject.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

#include "XmlDtd.h"
#include "XmlStreams.h"

namespace Xml {

namespace {

bool gShortEmptyElements = true;
// Decimals written by toString(double). It must stay above 0: without a decimal point to stop at,
// the stripping of zeros there would turn 100 into "1".
constexpr long kPrecision = 2;

const char kEscaped[] = "&<>\"'";
// Runs parallel to kEscaped: the name at an index belongs to the character at the same index, so
// both must change together.
const char* const kEntityNames[] = {"amp", "lt", "gt", "quot", "apos"};

}  // namespace

void reportError(const std::string& text) { std::cerr << text << std::endl; }

// Affects the writing of all elements. The old setting is returned so that a caller can put it
// back afterwards.
bool setShortEmptyElements(bool on) {
    const bool previous = gShortEmptyElements;
    gShortEmptyElements = on;
    return previous;
}

bool shortEmptyElements() { return gShortEmptyElements; }

// Object

Object::~Object() = default;

// Links this one node. Element has its own version that covers the whole subtree.
void Object::setDtd(Dtd* dtd) { fDtd = dtd; }

bool Object::isElement() const { return false; }
bool Object::isAttribute() const { return false; }
bool Object::isCharData() const { return false; }
bool Object::isDtd() const { return false; }
bool Object::isDocument() const { return false; }

// A checked cast, like the two after it: a node of another kind is reported and gives null, so
// callers have to test the result. Ownership does not move.
Element* Object::toElement() {
    if (isElement()) return static_cast<Element*>(this);
    reportError("<Object::toElement> Not a Element");
    return nullptr;
}

CharData* Object::toCharData() {
    if (isCharData()) return static_cast<CharData*>(this);
    reportError("<Object::toCharData> Not a CharData");
    return nullptr;
}

Dtd* Object::toDtd() {
    if (isDtd()) return static_cast<Dtd*>(this);
    reportError("<Object::toDtd> Not a Dtd");
    return nullptr;
}

void Object::write(OutStream& out) { toStream(out); }

// Clears the link from this node up to the top. In root > a > b, a change to b unlinks b, a and
// root, while siblings and the children of b keep theirs.
void Object::noteChanged() {
    for (Object* node = this; node != nullptr; node = node->fParent) node->fDtd = nullptr;
}

// Attribute

Attribute::Attribute(const std::string& name, const std::string& value) : fName(name), fValue(value) {
    // A bad name is reported but still stored, unlike in Element::setName, which keeps the old
    // one.
    if (!isValidName(name)) reportError("<Attribute::Attribute> not a valid name");
}

Attribute::Attribute(const Attribute& other) : Object(), fName(other.fName), fValue(other.fValue) {
    // The copy points to the parent and DTD of its source. Code that puts it into another element
    // has to set the parent again, as cloneAt does.
    fDtd = other.fDtd;
    fParent = other.fParent;
}

Attribute& Attribute::operator=(const Attribute& other) {
    fName = other.fName;
    fValue = other.fValue;
    fDtd = other.fDtd;
    fParent = other.fParent;
    return *this;
}

std::unique_ptr<Object> Attribute::clone() const { return std::make_unique<Attribute>(*this); }

const std::string& Attribute::toString() {
    // The returned text lives in fText and changes with the next call. A value of x<y under the
    // name a gives a="x&lt;y".
    fText = fName + "=" + quoteValue(fValue);
    return fText;
}

bool Attribute::isAttribute() const { return true; }

void Attribute::toStream(OutStream& out) { out << toString(); }

// CharData

CharData::CharData(const std::string& text) : fRaw(escapeText(text)) {}

std::unique_ptr<Object> CharData::clone() const {
    auto copy = std::make_unique<CharData>();
    // Copies the escaped text directly. Passing it through the constructor would escape it again
    // and turn &amp; into &amp;amp;.
    copy->fRaw = fRaw;
    copy->fDtd = fDtd;
    return copy;
}

const std::string& CharData::toString() {
    // Decoded anew on each call, because the result depends on the current DTD link: without one,
    // a named entity of the DTD stays as &name;.
    fText = unescapeText(fRaw, fDtd);
    return fText;
}

bool CharData::isCharData() const { return true; }

void CharData::toStream(OutStream& out) {
    // fRaw is already escaped, so it goes out unchanged.
    for (char byte : fRaw) out.put(byte);
}

// Element

Element::Element(const std::string& name) { setName(name); }

Element::Element(const std::string& name, const std::string& text) {
    setName(name);
    appendChild(std::make_unique<CharData>(text));
}

Element::~Element() {
    // Without recursion, so that a tree of any depth can be deleted: the
    // children of each element are taken out before it is deleted.
    std::vector<Object*> pending;
    pending.swap(fChildren);
    while (!pending.empty()) {
        Object* node = pending.back();
        pending.pop_back();
        if (node->isElement()) {
            auto* element = static_cast<Element*>(node);
            pending.insert(pending.end(), element->fChildren.begin(), element->fChildren.end());
            // Without this the destructor of the element would delete the children that now also
            // wait in pending, and they would be deleted twice.
            element->fChildren.clear();
        }
        delete node;
    }
}

// Uses a list of pending elements instead of recursion, so depth is no limit. Null unlinks the
// whole subtree, attributes and text included.
void Element::setDtd(Dtd* dtd) {
    std::vector<Element*> pending{this};
    while (!pending.empty()) {
        Element* element = pending.back();
        pending.pop_back();
        element->fDtd = dtd;
        for (auto& entry : element->fAttributes) entry.second.setDtd(dtd);
        for (Object* child : element->fChildren) {
            if (child->isElement())
                pending.push_back(static_cast<Element*>(child));
            else
                child->setDtd(dtd);
        }
    }
}

std::unique_ptr<Object> Element::clone() const { return cloneAt(0); }

// Recursive, and therefore limited by kMaxNestingDepth. An element at the limit is copied with its
// attributes but without its children; this is reported, yet the caller still gets a copy.
std::unique_ptr<Element> Element::cloneAt(int32_t depth) const {
    auto copy = std::make_unique<Element>(fName);
    for (const auto& entry : fAttributes) {
        auto inserted = copy->fAttributes.emplace(entry.first, entry.second).first;
        // The copied attribute still names the source element as its parent.
        inserted->second.setParent(copy.get());
    }
    if (depth >= kMaxNestingDepth) {
        if (!fChildren.empty()) reportError("<Element::clone> elements nested too deeply: " + fName);
        return copy;
    }
    // The clones keep the DTD links of what they copy; only the new
    // element's own link is empty.
    for (const Object* child : fChildren) {
        std::unique_ptr<Object> childCopy =
            child->isElement() ? static_cast<const Element*>(child)->cloneAt(depth + 1) : child->clone();
        childCopy->setParent(copy.get());
        copy->fChildren.push_back(childCopy.release());
    }
    // The copy has no parent yet, so this reaches only the copy itself. Attributes and text below
    // it still link the source's DTD, which must outlive them unless setDtd links them anew.
    copy->noteChanged();
    return copy;
}

const std::string& Element::toString() {
    fText = fName;
    for (auto& entry : fAttributes) {
        // setAttribute stores even an empty name, which could not be written as a valid attribute.
        if (entry.second.name().empty()) continue;
        fText += ' ';
        fText += entry.second.toString();
    }
    return fText;
}

bool Element::isElement() const { return true; }

void Element::toStream(OutStream& out) { writeAt(out, 0); }

void Element::writeAt(OutStream& out, int32_t depth) {
    out << '<' << fName;
    for (auto& entry : fAttributes) {
        if (entry.second.name().empty()) continue;
        out << ' ' << entry.second.toString();
    }
    // Returns before the indent is raised, so the increase and decrease below stay paired.
    if (fChildren.empty() && gShortEmptyElements) {
        out << "/>";
        return;
    }
    out << '>';
    out.increaseIndent();
    // Line breaks are added only if no child is text, since next to text they would become part of
    // the content. An a holding just an empty b is written as <a>, <b/> and </a> on three lines.
    bool elementOnly = !fChildren.empty();
    for (const Object* child : fChildren)
        if (child->isCharData()) elementOnly = false;
    if (elementOnly) out << '\n';
    // At the depth limit the children are left out and reported, but the end tag is still written,
    // so the output stays balanced.
    if (depth >= kMaxNestingDepth && !fChildren.empty()) {
        reportError("<Element::toStream> elements nested too deeply: " + fName);
    } else {
        for (Object* child : fChildren) {
            if (child->isElement())
                static_cast<Element*>(child)->writeAt(out, depth + 1);
            else
                child->write(out);
            if (elementOnly) out << '\n';
        }
    }
    out.decreaseIndent();
    out << "</" << fName << '>';
}

void Element::setName(const std::string& name) {
    if (!isValidName(name)) {
        reportError("<Element::setName> not a valid name " + name);
        // The old name and the DTD links stay as they were.
        return;
    }
    fName = name;
    noteChanged();
}

Object* Element::child(int32_t index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return fChildren[static_cast<size_t>(index)];
}

Element* Element::childElement(int32_t index) const {
    for (Object* node : fChildren) {
        // The index is only counted down on elements, because && stops before it otherwise. With
        // the children text, a, b, index 1 gives b. A negative index finds nothing.
        if (node->isElement() && index-- == 0) return static_cast<Element*>(node);
    }
    return nullptr;
}

Element* Element::childElement(const std::string& name, int32_t index) const {
    for (Object* node : fChildren) {
        if (node->isElement() && static_cast<Element*>(node)->fName == name && index-- == 0)
            return static_cast<Element*>(node);
    }
    return nullptr;
}

// The element itself is no candidate. If root holds a and then b, and a holds a b of its own,
// index 0 gives the inner b and index 1 the outer one.
Element* Element::findElement(const std::string& name, int32_t index) const {
    // Depth first in document order, each element before its descendants.
    std::vector<const Element*> pending;
    // Pushed in reverse, so that the first child ends up on top of the stack and is visited first.
    for (auto it = fChildren.rbegin(); it != fChildren.rend(); ++it)
        if ((*it)->isElement()) pending.push_back(static_cast<const Element*>(*it));
    while (!pending.empty()) {
        const Element* element = pending.back();
        pending.pop_back();
        if (element->fName == name && index-- == 0) return const_cast<Element*>(element);
        for (auto it = element->fChildren.rbegin(); it != element->fChildren.rend(); ++it)
            if ((*it)->isElement()) pending.push_back(static_cast<const Element*>(*it));
    }
    return nullptr;
}

// Returns the first text child only, decoded: <a>x<b/>y</a> gives "x".
std::string Element::getText() const {
    for (Object* node : fChildren)
        if (node->isCharData()) return static_cast<CharData*>(node)->toString();
    return std::string();
}

// A missing child and a child without text both give an empty string. Use childElement to tell
// them apart.
std::string Element::childText(const std::string& name) const {
    const Element* element = childElement(name, 0);
    return element ? element->getText() : std::string();
}

std::string Element::descendantText(const std::string& name) const {
    const Element* element = findElement(name, 0);
    return element ? element->getText() : std::string();
}

Attribute* Element::attribute(int32_t index) {
    if (index < 0) return nullptr;
    for (auto& entry : fAttributes)
        if (index-- == 0) return &entry.second;
    return nullptr;
}

Attribute* Element::findAttribute(const std::string& name) {
    auto it = fAttributes.find(name);
    return it == fAttributes.end() ? nullptr : &it->second;
}

// A value set on the element wins, even an empty one. The DTD default is used only while the
// element is linked, so after an edit the result may turn empty until setDtd links it again.
std::string Element::getAttribute(const std::string& name) const {
    auto it = fAttributes.find(name);
    if (it != fAttributes.end()) return it->second.value();
    if (fDtd != nullptr && fDtd->hasDefault(fName, name)) return fDtd->getDefault(fName, name);
    return std::string();
}

void Element::setAttribute(const std::string& name, const std::string& value) {
    Attribute attribute(name, value);
    // Parent and link are set before the assignment below because it copies them into the stored
    // attribute. An existing attribute of that name is replaced.
    attribute.setParent(this);
    attribute.setDtd(fDtd);
    fAttributes[name] = attribute;
    noteChanged();
}

Element* Element::findChildByAttribute(const std::string& name, const std::string& value, int32_t index) const {
    for (Object* node : fChildren) {
        if (!node->isElement()) continue;
        auto* element = static_cast<Element*>(node);
        auto it = element->fAttributes.find(name);
        // Only attributes set on the child count here; defaults from the DTD are not looked up.
        if (it != element->fAttributes.end() && it->second.value() == value && index-- == 0) return element;
    }
    return nullptr;
}

void Element::appendChild(std::unique_ptr<Object> node) {
    if (!node) return;
    Object* child = node.release();
    fChildren.push_back(child);
    child->setParent(this);
    // The new subtree takes over the current link before noteChanged drops it from this element
    // and its ancestors. A null node was ignored above.
    child->setDtd(fDtd);
    noteChanged();
}

// Looks for the pointer among the direct children only and returns null if it is not there. On
// success the caller owns the node, cut off from both parent and DTD; dropping the result deletes
// it.
std::unique_ptr<Object> Element::removeChild(Object* node) {
    for (auto it = fChildren.begin(); it != fChildren.end(); ++it) {
        if (*it != node) continue;
        fChildren.erase(it);
        noteChanged();
        node->setParent(nullptr);
        node->setDtd(nullptr);
        return std::unique_ptr<Object>(node);
    }
    return nullptr;
}

std::unique_ptr<Object> Element::removeChildAt(int32_t index) {
    Object* node = child(index);
    return node ? removeChild(node) : nullptr;
}

void Element::setText(const std::string& text) {
    // Goes backwards because removeChild shortens the vector, and the indices still to come must
    // stay valid. The discarded results delete the old text nodes. Child elements remain, and the
    // new text goes last: <a>x<b/>y</a> set to z becomes <a><b/>z</a>.
    for (size_t i = fChildren.size(); i-- > 0;) {
        if (fChildren[i]->isCharData()) removeChild(fChildren[i]);
    }
    appendChild(std::make_unique<CharData>(text));
}

// Document

Document::Document(std::unique_ptr<Element> root, std::unique_ptr<Dtd> dtd)
    : fDocDtd(std::move(dtd)), fRoot(std::move(root)) {
    if (fRoot) {
        fRoot->setParent(this);
        // Runs even without a DTD, so that links left over from an earlier document are replaced
        // by null.
        fRoot->setDtd(fDocDtd.get());
    }
    if (fDocDtd) fDocDtd->setParent(this);
}

Document::~Document() {
    // The root goes first: its nodes may still link the DTD.
    fRoot.reset();
    fDocDtd.reset();
}

std::unique_ptr<Object> Document::clone() const {
    std::unique_ptr<Element> root;
    if (fRoot) root.reset(static_cast<Element*>(fRoot->clone().release()));
    std::unique_ptr<Dtd> dtd;
    if (fDocDtd) {
        std::unique_ptr<Object> copy = fDocDtd->clone();
        if (Dtd* asDtd = copy->toDtd()) {
            // Released only after the cast has succeeded; before that copy still owns the object
            // and would delete it.
            copy.release();
            dtd.reset(asDtd);
        }
    }
    // The constructor links the copied tree to the copied DTD, replacing the links to the source's
    // DTD that cloned text and attributes still carry.
    auto document = std::make_unique<Document>(std::move(root), std::move(dtd));
    return document;
}

const std::string& Document::toString() {
    fText = "<Document> ";
    if (fRoot) fText += fRoot->name();
    return fText;
}

bool Document::isDocument() const { return true; }

void Document::toStream(OutStream& out) {
    out << "<?xml version = \"1.0\" ?>" << '\n';
    if (fDocDtd) fDocDtd->write(out);
    if (fRoot) fRoot->write(out);
    out << '\n';
}

std::unique_ptr<Element> Document::releaseRoot() {
    if (!fRoot) return nullptr;
    fRoot->setParent(nullptr);
    // The DTD stays with the document and is deleted with it, so the tree must not keep links to
    // it. Entities and defaults of the DTD no longer resolve in the released tree.
    fRoot->setDtd(nullptr);
    return std::move(fRoot);
}

// Without a DTD there is nothing to check and the result is true; with a DTD but no root it is
// false.
bool Document::validate() {
    if (!fDocDtd) return true;
    if (fRoot && fDocDtd->validate(*fRoot)) {
        setDtd(fDocDtd.get());
        return true;
    }
    return false;
}

// Text codec

std::string escapeText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // strchr would match a zero byte with the end of the list and index past the last entity
        // name. The input counts as plain text, so a<b becomes a&lt;b and an existing &lt; becomes
        // &amp;lt;.
        const char* hit = c == '\0' ? nullptr : std::strchr(kEscaped, c);
        if (hit == nullptr) {
            out += c;
            continue;
        }
        out += '&';
        out += kEntityNames[hit - kEscaped];
        out += ';';
    }
    return out;
}

std::string quoteValue(const std::string& text) { return "\"" + escapeText(text) + "\""; }

// Takes the name without "&" and ";". Numbers are tried first, then the five built-in names, then
// the DTD, so a DTD cannot redefine &lt;. Anything unresolved comes back as it was written.
std::string decodeReference(const std::string& name, const Dtd* dtd) {
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name.size() > 2 && name[1] == 'x';
        // For #x41 the digits are 41 in base 16, for #65 they are 65 in base 10; both give A.
        const std::string digits = name.substr(hex ? 2 : 1);
        unsigned long long code = 0;
        bool number = !digits.empty();
        for (char c : digits) {
            int value;
            if (c >= '0' && c <= '9')
                value = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                value = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                value = c - 'A' + 10;
            else {
                number = false;
                break;
            }
            // Only the low 32 bits are kept, as an unsigned 32-bit reading would.
            code = ((code * (hex ? 16 : 10)) + static_cast<unsigned>(value)) & 0xFFFFFFFFull;
        }
        // A zero byte is never produced: &#0; falls through and stays as it is.
        if (number && (code & 0xFF) != 0) return std::string(1, static_cast<char>(code & 0xFF));
    }
    for (size_t i = 0; i < 5; ++i)
        if (name == kEntityNames[i]) return std::string(1, kEscaped[i]);
    if (dtd != nullptr && dtd->hasEntity(name)) return dtd->getEntityValue(name);
    return "&" + name + ";";
}

std::string unescapeText(const std::string& text, const Dtd* dtd) {
    const size_t first = text.find('&');
    if (first == std::string::npos) return text;
    std::string out(text, 0, first);
    size_t i = first;
    while (i < text.size()) {
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        const size_t end = text.find(';', i + 1);
        // If no semicolon follows, the rest of the text counts as the name. The single pass turns
        // &amp;lt; into &lt; and not into <.
        const size_t stop = end == std::string::npos ? text.size() : end;
        // Replacement values are copied as they are, never scanned again.
        out += decodeReference(text.substr(i + 1, stop - i - 1), dtd);
        i = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

// Value conversions

std::string toString(double value) {
    char format[16];
    // Builds the format "%1.2f" from kPrecision, so 3.14159 becomes 3.14.
    std::snprintf(format, sizeof format, "%%1.%ldf", kPrecision);
    // Large enough for any finite double: the largest has 309 digits before the point.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    std::string text(buffer);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    // The point stops the stripping above, which protects the zeros before it: 100.00 shrinks to
    // "100." and then to 100, and 3.50 to 3.5.
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (text.empty()) text = "0";
    return text;
}

std::string toString(int32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(value));
    return buffer;
}

double toDouble(const std::string& text) {
    std::istringstream in(text);
    double value = 0;
    // Reads a number at the start and ignores what follows, so "12 mm" gives 12. Text without a
    // number gives 0, the same as a real zero.
    if (!(in >> value)) return 0;
    return value;
}

int32_t toLong(const std::string& text) {
    std::istringstream in(text);
    int32_t value = 0;
    // A value beyond 32 bits, such as 3000000000, makes the extraction fail and gives 0 as well.
    if (!(in >> value)) return 0;
    return value;
}

}  // namespace Xml
