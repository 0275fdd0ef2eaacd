/*
 * Models what an element may contain as a tree of small objects, owned from the top down by
 * unique_ptr. A ContentSpec is asked about the whole child list of one element, while a CpSpec
 * works on a ChildQueue that it shares with its caller. ChildrenSpec joins the two by pairing a
 * particle with a repetition, and sequences and choices hold ChildrenSpec items in turn, so models
 * nest to any depth. Specs keep a plain Dtd pointer that they do not own, which is why clone asks
 * for the Dtd that the copy will belong to.
 */
#pragma once
// A document's DTD: element declarations with their content models,
// CDATA attribute lists and internal entities; validation of an element
// tree against them, and the written form.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "XmlObject.h"

namespace Xml {

class OutStream;

// The children still to be matched, front first. Saving and restoring it
// is a copy of the position only.
struct ChildQueue {
    // Not owned: the vector must outlive the queue and its copies, and must not change while they
    // are in use.
    const std::vector<Object*>* items;
    size_t next = 0;
    bool empty() const { return next >= items->size(); }
    // With 3 items and next at 1 this is 2. The test of empty keeps the unsigned subtraction from
    // wrapping should next ever pass the end.
    size_t size() const { return empty() ? 0 : items->size() - next; }
    // Needs a queue that is not empty, as the index is not checked.
    Object* front() const { return (*items)[next]; }
    // Moves the position and leaves the vector alone, so a copy of the queue taken earlier still
    // sees this child.
    void pop_front() { ++next; }
};

class ContentSpec {
public:
    explicit ContentSpec(Dtd* dtd) : fDtd(dtd) {}
    // A plain copy would keep the Dtd pointer of its source; clone takes the new one as an
    // argument instead.
    ContentSpec(const ContentSpec&) = delete;
    ContentSpec& operator=(const ContentSpec&) = delete;
    virtual ~ContentSpec();
    virtual bool validate(const std::vector<Object*>& children) = 0;
    virtual void toStream(OutStream& out) = 0;
    virtual std::unique_ptr<ContentSpec> clone(Dtd* dtd) const = 0;

protected:
    Dtd* fDtd;
};

class EmptySpec : public ContentSpec {
public:
    using ContentSpec::ContentSpec;
    bool validate(const std::vector<Object*>& children) override;
    void toStream(OutStream& out) override;
    std::unique_ptr<ContentSpec> clone(Dtd* dtd) const override;
};

class AnySpec : public ContentSpec {
public:
    using ContentSpec::ContentSpec;
    bool validate(const std::vector<Object*>& children) override;
    void toStream(OutStream& out) override;
    std::unique_ptr<ContentSpec> clone(Dtd* dtd) const override;
};

class MixedSpec : public ContentSpec {
public:
    using ContentSpec::ContentSpec;
    bool validate(const std::vector<Object*>& children) override;
    void toStream(OutStream& out) override;
    std::unique_ptr<ContentSpec> clone(Dtd* dtd) const override;
    void addName(const std::string& name);

private:
    std::vector<std::string> fNames;
};

class CpSpec {
public:
    explicit CpSpec(Dtd* dtd) : fDtd(dtd) {}
    CpSpec(const CpSpec&) = delete;
    CpSpec& operator=(const CpSpec&) = delete;
    virtual ~CpSpec();
    // The queue comes by reference, so children taken here are gone for the caller too. Code that
    // wants to try an alternative has to copy the queue first and assign it back.
    virtual bool match(ChildQueue& queue) = 0;
    virtual void toStream(OutStream& out, bool parenthesize) = 0;
    virtual std::unique_ptr<CpSpec> clone(Dtd* dtd) const = 0;

protected:
    Dtd* fDtd;
};

// Repetitions of an item.
enum Repetition : int32_t { kOnce = 0, kOptional = 1, kZeroOrMore = 2, kOneOrMore = 3 };

class ChildrenSpec : public ContentSpec {
public:
    ChildrenSpec(Dtd* dtd, std::unique_ptr<CpSpec> particle, int32_t repetition);
    ChildrenSpec(Dtd* dtd, const std::string& name, int32_t repetition);
    bool validate(const std::vector<Object*>& children) override;
    void toStream(OutStream& out) override;
    std::unique_ptr<ContentSpec> clone(Dtd* dtd) const override;
    // Works on a queue instead of a full child list, so that an item within a sequence or choice
    // can take its share and leave the rest to what follows.
    bool matchRepeated(ChildQueue& queue);
    // The item's form inside a sequence or choice: the particle without
    // parentheses and the repetition character.
    void itemToStream(OutStream& out);
    // Yields the concrete type, which ListSpec needs for its items; clone only gives the base
    // type.
    std::unique_ptr<ChildrenSpec> cloneItem(Dtd* dtd) const;
    int32_t repetition() const { return fRepetition; }

private:
    std::unique_ptr<CpSpec> fParticle;
    // A Repetition value held as a plain integer, so the type itself does not keep other numbers
    // out.
    int32_t fRepetition;
};

class NameSpec : public CpSpec {
public:
    NameSpec(Dtd* dtd, const std::string& name);
    bool match(ChildQueue& queue) override;
    void toStream(OutStream& out, bool parenthesize) override;
    std::unique_ptr<CpSpec> clone(Dtd* dtd) const override;
    const std::string& name() const { return fName; }

private:
    std::string fName;
};

// The items of a sequence or a choice.
class ListSpec : public CpSpec {
public:
    using CpSpec::CpSpec;
    void add(std::unique_ptr<ChildrenSpec> item);
    void add(std::unique_ptr<CpSpec> particle, int32_t repetition);
    void addName(const std::string& name, int32_t repetition);
    size_t itemCount() const { return fItems.size(); }

protected:
    void writeItems(OutStream& out, const char* separator);
    void cloneItemsInto(ListSpec& copy, Dtd* dtd) const;
    // Each item carries its own repetition. In (a, b*) the items are a with kOnce and b with
    // kZeroOrMore, while the repetition of the group sits in the ChildrenSpec that owns this list.
    std::vector<std::unique_ptr<ChildrenSpec>> fItems;
};

class SeqSpec : public ListSpec {
public:
    using ListSpec::ListSpec;
    bool match(ChildQueue& queue) override;
    void toStream(OutStream& out, bool parenthesize) override;
    std::unique_ptr<CpSpec> clone(Dtd* dtd) const override;
};

class ChoiceSpec : public ListSpec {
public:
    using ListSpec::ListSpec;
    bool match(ChildQueue& queue) override;
    void toStream(OutStream& out, bool parenthesize) override;
    std::unique_ptr<CpSpec> clone(Dtd* dtd) const override;
    void setPcdata(bool pcdata) { fPcdata = pcdata; }
    bool pcdata() const { return fPcdata; }

private:
    bool fPcdata = false;
};

// Default kinds of an attribute definition.
enum DefaultKind : int32_t { kDefault = 0, kRequired = 1, kImplied = 2, kFixed = 3 };

class AttDef {
public:
    AttDef(int32_t kind, const std::string& value);
    AttDef(const AttDef&) = delete;
    AttDef& operator=(const AttDef&) = delete;
    virtual ~AttDef();
    virtual void typeToStream(OutStream& out) = 0;
    virtual bool accepts(const std::string& value) const = 0;
    virtual std::unique_ptr<AttDef> clone() const = 0;

    void toStream(OutStream& out);
    int32_t kind() const { return fKind; }
    const std::string& defaultValue() const { return fValue; }

protected:
    int32_t fKind;
    std::string fValue;
};

class AttStringType : public AttDef {
public:
    AttStringType(int32_t kind, const std::string& value);
    void typeToStream(OutStream& out) override;
    bool accepts(const std::string& value) const override;
    std::unique_ptr<AttDef> clone() const override;
};

class Dtd : public Object {
public:
    explicit Dtd(const std::string& rootName);
    ~Dtd() override;

    std::unique_ptr<Object> clone() const override;
    const std::string& toString() override;
    bool isDtd() const override;
    void toStream(OutStream& out) override;

    const std::string& rootName() const { return fRootName; }
    void addElementDecl(const std::string& name, std::unique_ptr<ContentSpec> spec);
    void addAttlistDecl(const std::string& element, const std::string& attribute, std::unique_ptr<AttDef> def);
    void addEntity(const std::string& name, const std::string& value);
    bool hasEntity(const std::string& name) const;
    // Ask hasEntity first, as decodeReference does.
    const std::string& getEntityValue(const std::string& name) const;
    bool hasDefault(const std::string& element, const std::string& attribute) const;
    // Element::getAttribute asks hasDefault first, which tells an empty default from none at all.
    std::string getDefault(const std::string& element, const std::string& attribute) const;
    bool validate(Element& element);

private:
    bool validateElement(Element& element);

    std::string fRootName;
    // Ordered by name, so a walk over the map does not follow the order of declaration.
    std::map<std::string, std::unique_ptr<ContentSpec>> fElements;
    // Keyed by element name, then by attribute name. Indexing with [] adds an entry for a missing
    // key, so lookups should use find.
    std::map<std::string, std::map<std::string, std::unique_ptr<AttDef>>> fAttlists;
    std::map<std::string, std::string> fEntities;
    mutable std::string fResult;
    std::string fText;
};

}  // namespace Xml
