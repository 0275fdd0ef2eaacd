/*
 * Models an XML document as a tree that is owned from the top down: a document owns its root
 * element and its DTD, an element owns its child nodes, and the links to parent and DTD are plain
 * pointers that own nothing. Nodes enter an element through appendChild and leave it through
 * removeChild, both times as unique_ptr, so one side holds them at a time. The readers build
 * elements bottom up this way, hand the finished root to a Document together with the DTD and then
 * call validate on it.
 */
#pragma once
// The nodes of the framework's XML document model, the text codec, the
// small value conversions and the diagnostic sink of the namespace. All
// text is 8-bit, taken from the input as it stands.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Xml {

class OutStream;
class Dtd;
class Element;
class CharData;

// Recursion over a tree (writing, cloning, validation) and the readers'
// nesting stop at this depth.
constexpr int32_t kMaxNestingDepth = 512;

class Object {
public:
    Object() = default;
    // Nodes are not copied by value, because an element holds its children as raw owning pointers
    // and a second copy would own them too. A duplicate comes from clone, which hands the caller a
    // unique_ptr.
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual ~Object();
    virtual void setDtd(Dtd* dtd);
    virtual std::unique_ptr<Object> clone() const = 0;
    virtual const std::string& toString() = 0;
    virtual bool isElement() const;
    virtual bool isAttribute() const;
    virtual bool isCharData() const;
    virtual bool isDtd() const;
    virtual bool isDocument() const;
    virtual void toStream(OutStream& out) = 0;

    Element* toElement();
    CharData* toCharData();
    Dtd* toDtd();
    void write(OutStream& out);
    void setParent(Object* parent) { fParent = parent; }
    Object* parent() const { return fParent; }
    Dtd* dtd() const { return fDtd; }
    // Clears the DTD link of this node and of every ancestor.
    void noteChanged();

protected:
    Dtd* fDtd = nullptr;
    // Does not own the parent. The pointer is valid just as long as the parent lives, and a node
    // without one has null here.
    Object* fParent = nullptr;
};

class Attribute : public Object {
public:
    Attribute() = default;
    Attribute(const std::string& name, const std::string& value);
    // Written out because the base class deletes its copy operations, which would delete the
    // implicit ones here as well. With them an Attribute can be held and assigned by value.
    Attribute(const Attribute& other);
    Attribute& operator=(const Attribute& other);

    std::unique_ptr<Object> clone() const override;
    const std::string& toString() override;
    bool isAttribute() const override;
    void toStream(OutStream& out) override;

    const std::string& name() const { return fName; }
    const std::string& value() const { return fValue; }

private:
    std::string fName;
    std::string fValue;
    std::string fText;
};

class CharData : public Object {
public:
    CharData() = default;
    explicit CharData(const std::string& text);

    std::unique_ptr<Object> clone() const override;
    // The decoded text.
    const std::string& toString() override;
    bool isCharData() const override;
    void toStream(OutStream& out) override;

    // The text in its escaped form, as written.
    const std::string& raw() const { return fRaw; }
    // Lets ElementReader scan input straight into the node, so the text stays escaped. What is put
    // in must already be in escaped form, and the write itself does not call noteChanged.
    std::string& rawText() { return fRaw; }

private:
    std::string fRaw;
    std::string fText;
};

class Element : public Object {
public:
    explicit Element(const std::string& name);
    Element(const std::string& name, const std::string& text);
    ~Element() override;

    void setDtd(Dtd* dtd) override;
    std::unique_ptr<Object> clone() const override;
    const std::string& toString() override;
    bool isElement() const override;
    void toStream(OutStream& out) override;

    void setName(const std::string& name);
    const std::string& name() const { return fName; }
    int32_t childCount() const { return static_cast<int32_t>(fChildren.size()); }
    Object* child(int32_t index) const;
    Element* childElement(int32_t index) const;
    Element* childElement(const std::string& name, int32_t index) const;
    Element* findElement(const std::string& name, int32_t index) const;
    std::string getText() const;
    std::string childText(const std::string& name) const;
    std::string descendantText(const std::string& name) const;
    Attribute* attribute(int32_t index);
    Attribute* findAttribute(const std::string& name);
    std::string getAttribute(const std::string& name) const;
    void setAttribute(const std::string& name, const std::string& value);
    Element* findChildByAttribute(const std::string& name, const std::string& value, int32_t index) const;
    void appendChild(std::unique_ptr<Object> node);
    std::unique_ptr<Object> removeChild(Object* node);
    std::unique_ptr<Object> removeChildAt(int32_t index);
    void setText(const std::string& text);

    const std::vector<Object*>& children() const { return fChildren; }
    const std::map<std::string, Attribute>& attributes() const { return fAttributes; }

private:
    std::unique_ptr<Element> cloneAt(int32_t depth) const;
    void writeAt(OutStream& out, int32_t depth);

    // Owned.
    std::vector<Object*> fChildren;
    // Keyed by attribute name, so an element holds one value for each name, and a walk over the
    // map goes in name order, not in the order of the document.
    std::map<std::string, Attribute> fAttributes;
    std::string fName;
    std::string fText;
};

class Document : public Object {
public:
    Document(std::unique_ptr<Element> root, std::unique_ptr<Dtd> dtd);
    ~Document() override;

    std::unique_ptr<Object> clone() const override;
    const std::string& toString() override;
    bool isDocument() const override;
    void toStream(OutStream& out) override;

    Element* root() const { return fRoot.get(); }
    Dtd* documentDtd() const { return fDocDtd.get(); }
    std::unique_ptr<Element> releaseRoot();
    bool validate();

private:
    // Declared before the root on purpose: members are destroyed in reverse order, so the tree
    // goes first and its nodes never outlive the DTD they may point to.
    std::unique_ptr<Dtd> fDocDtd;
    std::unique_ptr<Element> fRoot;
    std::string fText;
};

std::string escapeText(const std::string& text);
std::string quoteValue(const std::string& text);
// The DTD supplies the declared entities. It may be null, as when EntityReader decodes an entity's
// own value.
std::string unescapeText(const std::string& text, const Dtd* dtd);
std::string decodeReference(const std::string& name, const Dtd* dtd);

// The two overloads make a call with a 64-bit integer ambiguous, so such a value needs a cast to
// one of the two types first.
std::string toString(double value);
std::string toString(int32_t value);
double toDouble(const std::string& text);
int32_t toLong(const std::string& text);

// One line on the standard error stream; the caller goes on.
void reportError(const std::string& text);

// Whether elements without children are written as one tag ending in
// "/>"; returns the previous setting.
bool setShortEmptyElements(bool on);
bool shortEmptyElements();

}  // namespace Xml
