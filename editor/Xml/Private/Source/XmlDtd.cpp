/*
 * Checks XML elements against the declarations of a document type and writes those declarations
 * back out as DTD text. Validation is a mutual recursion: Dtd finds the content model declared for
 * an element, the model matches the children, and a child element named in the model goes back
 * through Dtd::validate. The calls of one validation share two thread-local values, a depth count
 * that bounds the recursion and a record of results set up by the outermost call. Models keep a
 * pointer to their Dtd, so cloning rebuilds each of them for the Dtd that will own the copy.
 */
#include "XmlDtd.h"

#include <unordered_map>

#include "XmlStreams.h"

namespace Xml {

namespace {

// An item that occurs once has no mark in DTD syntax, so kOnce takes the default branch and adds
// nothing.
const char* repetitionText(int32_t repetition) {
    switch (repetition) {
        case kOptional: return "?";
        case kZeroOrMore: return "*";
        case kOneOrMore: return "+";
        default: return "";
    }
}

// The depth of the validation under way on this thread: content models
// validate child elements through the DTD, and nested groups match through
// each other, so a deep tree under a deep model recurses through both. One
// budget counts the elements and the groups together.
constexpr int32_t kMaxValidationDepth = 4 * kMaxNestingDepth;
// Back at zero whenever no validation runs on the thread, since each guard gives back exactly what
// it took, also when an exception unwinds the stack.
thread_local int32_t gValidationDepth = 0;

// Takes one unit of the budget for as long as it lives. A guard that was refused remembers so and
// gives nothing back, which keeps the count balanced. Copying is barred because a copy would give
// the same unit back twice.
class DepthGuard {
public:
    DepthGuard() : fEntered(gValidationDepth < kMaxValidationDepth) {
        if (fEntered) ++gValidationDepth;
    }
    ~DepthGuard() {
        if (fEntered) --gValidationDepth;
    }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    // False when the budget is spent: the caller fails.
    bool entered() const { return fEntered; }

private:
    bool fEntered;
};

// The elements already validated in the validation under way on this
// thread, with their results: a choice may try the same child under
// several of its items, and without the record each level of nesting
// would multiply the work.
thread_local std::unordered_map<const Element*, bool>* gValidated = nullptr;

}  // namespace

ContentSpec::~ContentSpec() = default;
CpSpec::~CpSpec() = default;

// EMPTY, ANY

bool EmptySpec::validate(const std::vector<Object*>& children) { return children.empty(); }

void EmptySpec::toStream(OutStream& out) { out << "EMPTY"; }

std::unique_ptr<ContentSpec> EmptySpec::clone(Dtd* dtd) const { return std::make_unique<EmptySpec>(dtd); }

bool AnySpec::validate(const std::vector<Object*>&) { return true; }

void AnySpec::toStream(OutStream& out) { out << "ANY"; }

std::unique_ptr<ContentSpec> AnySpec::clone(Dtd* dtd) const { return std::make_unique<AnySpec>(dtd); }

// Mixed content

bool MixedSpec::validate(const std::vector<Object*>& children) {
    // Order and number do not matter in mixed content, so each child is judged by itself, without
    // the queue that the other models use. A child element has to be listed here and also be valid
    // under its own declaration.
    for (Object* child : children) {
        if (child->isElement()) {
            auto* element = static_cast<Element*>(child);
            bool listed = false;
            for (const std::string& name : fNames)
                if (name == element->name()) listed = true;
            if (!listed || fDtd == nullptr || !fDtd->validate(*element)) return false;
        } else if (!child->isCharData()) {
            return false;
        }
        // Children are marked one by one as they pass, so when a later child fails, the earlier
        // ones already carry this DTD.
        child->setDtd(fDtd);
    }
    return true;
}

// The star goes with the names: text alone is written as (#PCDATA), while the names a and b give
// (#PCDATA | a | b)*.
void MixedSpec::toStream(OutStream& out) {
    if (fNames.empty()) {
        out << "(#PCDATA)";
        return;
    }
    out << "(#PCDATA";
    for (const std::string& name : fNames) out << " | " << name;
    out << ")*";
}

std::unique_ptr<ContentSpec> MixedSpec::clone(Dtd* dtd) const {
    auto copy = std::make_unique<MixedSpec>(dtd);
    copy->fNames = fNames;
    return copy;
}

// Names stay unique in the list. A repeated one is reported and ignored, and the first entry keeps
// its place.
void MixedSpec::addName(const std::string& name) {
    for (const std::string& known : fNames) {
        if (known == name) {
            reportError("<MixedSpec::MixedSpec> name already added " + name);
            return;
        }
    }
    fNames.push_back(name);
}

// Children content and its items

ChildrenSpec::ChildrenSpec(Dtd* dtd, std::unique_ptr<CpSpec> particle, int32_t repetition)
    : ContentSpec(dtd), fParticle(std::move(particle)), fRepetition(repetition) {}

ChildrenSpec::ChildrenSpec(Dtd* dtd, const std::string& name, int32_t repetition)
    : ContentSpec(dtd), fParticle(std::make_unique<NameSpec>(dtd, name)), fRepetition(repetition) {}

// The queue is a pointer to the children and a position, so the vector is never altered and saving
// a place costs only a small copy. Matching is not enough: children left over make the content
// invalid, as with the model (a) and the children a, b.
bool ChildrenSpec::validate(const std::vector<Object*>& children) {
    ChildQueue queue{&children, 0};
    return matchRepeated(queue) && queue.empty();
}

// Matching is greedy and gives nothing back: in (a*, a) with two a children, a* takes both and the
// second item then fails. That suits the deterministic models XML asks for. On false the queue may
// stand part of the way in, so a caller that wants to try something else must restore its own
// copy.
bool ChildrenSpec::matchRepeated(ChildQueue& queue) {
    ChildQueue saved = queue;
    switch (fRepetition) {
        case kOnce: return fParticle->match(queue);
        case kOptional:
            if (!fParticle->match(queue)) queue = saved;
            return true;
        default: break;
    }
    bool first = true;
    while (true) {
        // The place is saved anew in each round, so a failed round undoes only itself. For a+ on
        // a, a, b two rounds succeed, the third is put back to b and the result is true. On b
        // alone the first round fails, and only kOneOrMore makes that a failure.
        saved = queue;
        const size_t before = queue.size();
        if (!fParticle->match(queue)) {
            queue = saved;
            return !(first && fRepetition == kOneOrMore);
        }
        first = false;
        // A particle that matched without taking a child would match so
        // for ever: the repetition ends there.
        if (queue.empty() || queue.size() == before) return true;
    }
}

void ChildrenSpec::toStream(OutStream& out) {
    fParticle->toStream(out, true);
    out << repetitionText(fRepetition);
}

// Inside a list the particle needs no parentheses of its own, so a starred name comes out as a*.
// As a whole content model the same item is written (a)* by toStream.
void ChildrenSpec::itemToStream(OutStream& out) {
    fParticle->toStream(out, false);
    out << repetitionText(fRepetition);
}

// Returns the concrete type because ListSpec stores its items as ChildrenSpec. The general clone
// hands out the same copy as a ContentSpec.
std::unique_ptr<ChildrenSpec> ChildrenSpec::cloneItem(Dtd* dtd) const {
    return std::make_unique<ChildrenSpec>(dtd, fParticle->clone(dtd), fRepetition);
}

std::unique_ptr<ContentSpec> ChildrenSpec::clone(Dtd* dtd) const { return cloneItem(dtd); }

// A name that isValidName refuses is dropped without a report, and fName keeps its initial value.
NameSpec::NameSpec(Dtd* dtd, const std::string& name) : CpSpec(dtd) {
    if (isValidName(name)) fName = name;
}

// The child must have the right name and be valid itself. It is taken off the queue only after
// both checks, so a failed match leaves the queue untouched.
bool NameSpec::match(ChildQueue& queue) {
    if (queue.empty() || !queue.front()->isElement()) return false;
    auto* element = static_cast<Element*>(queue.front());
    if (element->name() != fName || fDtd == nullptr || !fDtd->validate(*element)) return false;
    queue.pop_front();
    return true;
}

void NameSpec::toStream(OutStream& out, bool parenthesize) {
    if (parenthesize)
        out << '(' << fName << ')';
    else
        out << fName;
}

std::unique_ptr<CpSpec> NameSpec::clone(Dtd* dtd) const { return std::make_unique<NameSpec>(dtd, fName); }

// A null item is dropped here, so the loops over fItems can dereference each entry unchecked.
void ListSpec::add(std::unique_ptr<ChildrenSpec> item) {
    if (item) fItems.push_back(std::move(item));
}

void ListSpec::add(std::unique_ptr<CpSpec> particle, int32_t repetition) {
    fItems.push_back(std::make_unique<ChildrenSpec>(fDtd, std::move(particle), repetition));
}

void ListSpec::addName(const std::string& name, int32_t repetition) {
    fItems.push_back(std::make_unique<ChildrenSpec>(fDtd, name, repetition));
}

void ListSpec::writeItems(OutStream& out, const char* separator) {
    for (size_t i = 0; i < fItems.size(); ++i) {
        if (i > 0) out << separator;
        fItems[i]->itemToStream(out);
    }
}

void ListSpec::cloneItemsInto(ListSpec& copy, Dtd* dtd) const {
    for (const auto& item : fItems) copy.fItems.push_back(item->cloneItem(dtd));
}

// Items match from left to right, each going on where the one before stopped. For (a, b?) on a
// single a, the first item takes it and the optional b succeeds on the empty queue. A spent depth
// budget counts as a failed match, so content nested too deeply is judged invalid.
bool SeqSpec::match(ChildQueue& queue) {
    const DepthGuard guard;
    if (!guard.entered()) return false;
    for (const auto& item : fItems)
        if (!item->matchRepeated(queue)) return false;
    return true;
}

void SeqSpec::toStream(OutStream& out, bool parenthesize) {
    if (fItems.empty()) {
        reportError("<SeqSpec::toStream> need at least 1 element");
        return;
    }
    // A single item needs parentheses only when the caller asks for them. With several items they
    // are needed in any case, to keep the commas together.
    const bool parentheses = parenthesize || fItems.size() > 1;
    if (parentheses) out << '(';
    writeItems(out, ", ");
    if (parentheses) out << ')';
}

std::unique_ptr<CpSpec> SeqSpec::clone(Dtd* dtd) const {
    auto copy = std::make_unique<SeqSpec>(dtd);
    cloneItemsInto(*copy, dtd);
    return copy;
}

bool ChoiceSpec::match(ChildQueue& queue) {
    const DepthGuard guard;
    if (!guard.entered()) return false;
    for (const auto& item : fItems) {
        // Each alternative has to start from the same child, so whatever a failed one took is put
        // back before the next is tried. The first alternative that matches wins, even if the rest
        // of the model then fails.
        ChildQueue saved = queue;
        if (item->matchRepeated(queue)) return true;
        queue = saved;
    }
    // Text is tried only after all the items have failed. An empty queue counts as empty text and
    // matches. Otherwise one character data child is taken, so several in a row need a repetition
    // around the group.
    if (fPcdata) {
        if (queue.empty()) return true;
        if (queue.front()->isCharData()) {
            queue.pop_front();
            return true;
        }
    }
    return false;
}

// The flag is ignored because a choice writes its own parentheses in any case.
void ChoiceSpec::toStream(OutStream& out, bool) {
    if (fItems.size() < 2) {
        reportError("<ChoiceSpec::toStream> need at least 2 items");
        return;
    }
    out << '(';
    writeItems(out, " | ");
    if (fPcdata) out << " | #PCDATA";
    out << ')';
}

std::unique_ptr<CpSpec> ChoiceSpec::clone(Dtd* dtd) const {
    auto copy = std::make_unique<ChoiceSpec>(dtd);
    cloneItemsInto(*copy, dtd);
    // cloneItemsInto copies only the items, so the text alternative has to be carried over
    // separately.
    copy->fPcdata = fPcdata;
    return copy;
}

// Attribute definitions

AttDef::AttDef(int32_t kind, const std::string& value) : fKind(kind), fValue(value) {}

AttDef::~AttDef() = default;

// The kind decides what follows the type: kRequired and kImplied write a keyword, kDefault only
// the quoted value, and kFixed both, as in CDATA #FIXED "x".
void AttDef::toStream(OutStream& out) {
    typeToStream(out);
    out << ' ';
    if (fKind == kRequired) out << "#REQUIRED";
    if (fKind == kImplied) out << "#IMPLIED";
    if (fKind == kFixed) out << "#FIXED ";
    if (fKind == kDefault || fKind == kFixed) out << quoteValue(fValue);
}

// An attribute that is required or implied has no default to fall back on. A value given with one
// is reported and cleared, so defaultValue cannot return it later. A clone passes the cleared
// value, so the report is not repeated.
AttStringType::AttStringType(int32_t kind, const std::string& value) : AttDef(kind, value) {
    if (!fValue.empty() && (kind == kRequired || kind == kImplied)) {
        reportError("<AttDef::AttDef> no default value for REQUIRED or IMPLIED");
        fValue.clear();
    }
}

void AttStringType::typeToStream(OutStream& out) { out << "CDATA"; }

bool AttStringType::accepts(const std::string&) const { return true; }

std::unique_ptr<AttDef> AttStringType::clone() const { return std::make_unique<AttStringType>(fKind, fValue); }

// The DTD

Dtd::Dtd(const std::string& rootName) : fRootName(rootName) {}

Dtd::~Dtd() = default;

std::unique_ptr<Object> Dtd::clone() const {
    auto copy = std::make_unique<Dtd>(fRootName);
    copy->fEntities = fEntities;
    // Content models are cloned for the new Dtd, because they validate child elements through the
    // pointer they hold. With the old pointer the copy would consult the original's declarations
    // and depend on its lifetime. Attribute definitions take no Dtd and are copied without one.
    for (const auto& entry : fElements) copy->fElements[entry.first] = entry.second->clone(copy.get());
    for (const auto& list : fAttlists)
        for (const auto& def : list.second) copy->fAttlists[list.first][def.first] = def.second->clone();
    return copy;
}

// Gives a fixed label, not the declarations, which come from toStream. The text sits in a member
// because a reference is returned.
const std::string& Dtd::toString() {
    fText = "<Document Type Description>";
    return fText;
}

bool Dtd::isDtd() const { return true; }

void Dtd::toStream(OutStream& out) {
    out << "<!DOCTYPE " << fRootName << " [" << '\n';
    for (const auto& entry : fElements) {
        out << "<!ELEMENT " << entry.first << ' ';
        entry.second->toStream(out);
        out << '>' << '\n';
        auto list = fAttlists.find(entry.first);
        if (list == fAttlists.end() || list->second.empty()) continue;
        out << "<!ATTLIST " << entry.first << '\n';
        out.increaseIndent();
        for (const auto& def : list->second) {
            out << def.first << ' ';
            def.second->toStream(out);
            out << '\n';
        }
        out.decreaseIndent();
        out << '>' << '\n';
    }
    for (const auto& entity : fEntities) out << "<!ENTITY " << entity.first << ' ' << quoteValue(entity.second) << '>' << '\n';
    out << "]>" << '\n';
}

// The first declaration of an element stands. A second is reported, its spec is destroyed on
// return, and noteChanged is not called because nothing changed.
void Dtd::addElementDecl(const std::string& name, std::unique_ptr<ContentSpec> spec) {
    if (fElements.count(name) != 0) {
        reportError("<Dtd::addElementDecl> already added " + name);
        return;
    }
    fElements[name] = std::move(spec);
    noteChanged();
}

void Dtd::addAttlistDecl(const std::string& element, const std::string& attribute, std::unique_ptr<AttDef> def) {
    // The list is created on first use, without asking whether the element is declared, so
    // attributes may be declared ahead of their element.
    auto& list = fAttlists[element];
    if (list.count(attribute) != 0) {
        reportError("<Dtd::addAttlistDecl> alraedy added " + element + " " + attribute);
        return;
    }
    list[attribute] = std::move(def);
    noteChanged();
}

void Dtd::addEntity(const std::string& name, const std::string& value) { fEntities[name] = value; }

bool Dtd::hasEntity(const std::string& name) const { return fEntities.count(name) != 0; }

const std::string& Dtd::getEntityValue(const std::string& name) const {
    auto it = fEntities.find(name);
    if (it != fEntities.end()) return it->second;
    reportError("<Xml::Dtd::getEntityValue> unkown entity name: " + name);
    // An unknown name gives its own reference text back, so foo yields &foo;. The text is kept in
    // a member because a reference is returned, and the next unknown name overwrites it.
    fResult = "&" + name + ";";
    return fResult;
}

bool Dtd::hasDefault(const std::string& element, const std::string& attribute) const {
    auto list = fAttlists.find(element);
    if (list == fAttlists.end()) return false;
    auto def = list->second.find(attribute);
    return def != list->second.end() && (def->second->kind() == kDefault || def->second->kind() == kFixed);
}

// An empty result can mean an unknown element, an unknown attribute or a definition without a
// value. Ask hasDefault first to tell these from a default that is really empty.
std::string Dtd::getDefault(const std::string& element, const std::string& attribute) const {
    auto list = fAttlists.find(element);
    if (list == fAttlists.end()) return std::string();
    auto def = list->second.find(attribute);
    return def == list->second.end() ? std::string() : def->second->defaultValue();
}

// The outermost call lends its local map to the nested calls through gValidated, so results last
// for one validation and changes to the tree are seen by the next. Reset is declared after the map
// and so destroyed before it: the pointer is cleared while the map still exists, on every way out.
bool Dtd::validate(Element& element) {
    std::unordered_map<const Element*, bool> validated;
    const bool outermost = gValidated == nullptr;
    if (outermost) gValidated = &validated;
    struct Reset {
        bool outermost;
        ~Reset() {
            if (outermost) gValidated = nullptr;
        }
    } reset{outermost};
    // Take ((a, b) | (a, c)) with the children a, c. The first branch validates a and then fails
    // at b. When the second branch meets a again, the stored result is used and the subtree of a
    // is not walked twice.
    auto known = gValidated->find(&element);
    if (known != gValidated->end()) return known->second;
    const bool valid = validateElement(element);
    (*gValidated)[&element] = valid;
    return valid;
}

bool Dtd::validateElement(Element& element) {
    // Elements and groups draw on the same budget. For an element with the model ((a, b) | c), the
    // element, the choice and the sequence take one unit each, so the validation of its child a
    // takes the fourth.
    const DepthGuard guard;
    if (!guard.entered()) return false;
    auto declaration = fElements.find(element.name());
    if (declaration == fElements.end()) return false;
    if (!declaration->second->validate(element.children())) return false;
    const auto& attributes = element.attributes();
    auto list = fAttlists.find(element.name());
    if (list != fAttlists.end()) {
        // Attributes are checked both ways: each required one must be present, and each present
        // one must be declared. An element with no attribute list may carry no attributes at all.
        for (const auto& def : list->second)
            if (def.second->kind() == kRequired && attributes.count(def.first) == 0) return false;
        for (const auto& attribute : attributes)
            if (list->second.count(attribute.first) == 0) return false;
    } else if (!attributes.empty()) {
        return false;
    }
    // Reached only when the children and the attributes have passed, so an element that fails is
    // not marked here.
    element.setDtd(this);
    return true;
}

}  // namespace Xml
