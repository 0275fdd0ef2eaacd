#pragma once
// The document model keeps what PDF has no notion of (its user groups,
// guides and foreign layers) in the page content as marked-content
// sequences with tags of its own. Mark readers turn a sequence met while a
// content is read into objects or properties; mark writers say under which
// tag, and with which properties, an object being written is wrapped.
//
// The registries are process-wide, filled at start-up and used from the
// user-interface thread only.
#include <boost/function.hpp>
#include <boost/noncopyable.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Dictionary.h"
#include "GADict.h"
#include "StatusReporting.h"
#include "Uni16String.h"

class GOMark;
class GOText;

namespace KvelObj {
class Compound;
}

namespace KvelDoc {

class Content;
class ContentObject;
class Group;
class Text;
class Visitable;

// What the content reader hands over for one text run; the engine text
// stays its content's.
struct TextRunArguments {
    GOText* text = nullptr;
};

class MarkReader : private boost::noncopyable {
public:
    virtual ~MarkReader();
    // The object the sequence becomes, or null; the caller owns it.
    virtual ContentObject* CreateObject() = 0;
    // The sequence's object was closed; true lets outer readers see it too.
    virtual bool ObjectClosed(ContentObject& group) = 0;
    // A path-like object for geometry met inside the sequence, which takes
    // the compound over; null (the caller keeps it) for none.
    virtual ContentObject* NewPath(KvelObj::Compound* geometry) = 0;
    // A path was added inside the sequence; true lets outer readers see it.
    virtual bool ApplyTo(ContentObject& path) = 0;
    virtual ContentObject* NewText(TextRunArguments run) = 0;
    virtual bool ApplyToText(ContentObject& text) = 0;
};

// The sequence's tag and a copy of its property list; makes nothing and
// lets every outer reader see everything.
class BasicMarkReader : public MarkReader {
public:
    BasicMarkReader(std::string tag, Dictionary properties)
        : fTag(std::move(tag)), fProperties(std::move(properties)) {}
    ContentObject* CreateObject() override { return nullptr; }
    bool ObjectClosed(ContentObject&) override { return true; }
    ContentObject* NewPath(KvelObj::Compound*) override { return nullptr; }
    bool ApplyTo(ContentObject&) override { return true; }
    ContentObject* NewText(TextRunArguments) override { return nullptr; }
    bool ApplyToText(ContentObject&) override { return true; }

    const std::string& GetTag() const { return fTag; }
    const Dictionary& GetProperties() const { return fProperties; }

private:
    std::string fTag;
    Dictionary fProperties;
};

// "inpd:Group": a group that is not a user group, so that writing it back
// does not wrap it again.
class GroupReader : public BasicMarkReader {
public:
    using BasicMarkReader::BasicMarkReader;
    ContentObject* CreateObject() override;
};

// "inpd:PathProps": the guide flag of every path inside, when the property
// "isGuide" is the boolean true (any other value counts as absent).
class PathReader : public BasicMarkReader {
public:
    using BasicMarkReader::BasicMarkReader;
    bool ApplyTo(ContentObject& path) override;
};

// A tag nobody registered: a marked group keeping the tag and the
// property list.
class DefaultMarkReader : public BasicMarkReader {
public:
    explicit DefaultMarkReader(std::string tag, Dictionary properties = Dictionary())
        : BasicMarkReader(std::move(tag), std::move(properties)) {}
    ContentObject* CreateObject() override;
};

using MarkReaderFactory = boost::function<MarkReader*(const std::string& tag, const Dictionary& properties)>;

MarkReader* NewGroupReader(const std::string& tag, const Dictionary& properties);
MarkReader* NewPathReader(const std::string& tag, const Dictionary& properties);

// One factory per tag: registering a tag again replaces its factory.
void RegisterMarkReader(const std::string& tag, const MarkReaderFactory& factory);
void ClearMarkReaders();
// The registered factory's reader, a default reader for any other tag. An
// empty factory raises boost::bad_function_call.
std::unique_ptr<MarkReader> GetMarkReader(const std::string& tag, const Dictionary& properties);

// "PieceInfo" entries of form XObjects: a reader per key, given the entry's
// data (its value when that is a dictionary, else empty) and the form's
// bounding box as a compound (may be null; it stays the caller's).
using PieceInfoReaderFactory =
    boost::function<MarkReader*(const std::string& key, const Dictionary& data, const KvelObj::Compound* box)>;
// One factory per key, and per private annotation type of the maker's own
// entry: registering again replaces it. No module registers any today.
void RegisterPieceInfoReader(const std::string& key, const PieceInfoReaderFactory& factory);
void RegisterPrivateAnnotationReader(const std::string& type, const PieceInfoReaderFactory& factory);
void ClearPieceInfoReaders();
// "NorvanePNQuab" gets the maker's own reader (a form, atomic when its
// parameters say "atomic" 2, named by "NorvanePNQuabONAM", or what the
// reader of its private annotation type makes); a registered key its
// factory's reader; any other key a reader that makes nothing.
std::unique_ptr<MarkReader> GetPieceInfoReader(const std::string& key, const Dictionary& data,
                                               const KvelObj::Compound* box);

// A sequence's property list, given in place or as a named resource, as
// values; empty when there is none or it is not a dictionary.
Dictionary MarkPropertiesOf(const GOMark& mark);

class MarkWriter : private boost::noncopyable {
public:
    virtual ~MarkWriter();
    virtual void GetTag(KvelSys::Core::uni16string& out) const = 0;
    virtual bool HasProperties() const { return false; }
    // Fills the sequence's new inline property list.
    virtual void WriteProperties(GADict properties) const;
};

// "inpd:Group" without properties, around a user group.
class GroupWriter : public MarkWriter {
public:
    explicit GroupWriter(const ContentObject& object) : fObject(&object) {}
    void GetTag(KvelSys::Core::uni16string& out) const override;
    const ContentObject* GetObject() const { return fObject; }

private:
    const ContentObject* fObject;
};

// "inpd:PathProps" with "isGuide" true, around a guide.
class PathWriter : public MarkWriter {
public:
    void GetTag(KvelSys::Core::uni16string& out) const override;
    bool HasProperties() const override { return true; }
    void WriteProperties(GADict properties) const override;
};

using ObjectWriterPredicate = boost::function<bool(const ContentObject&)>;
using ObjectWriterFactory = boost::function<MarkWriter*(const ContentObject&)>;

// A group that is not a layer and has its user-group flag set.
bool IsGroupMarkCandidate(const ContentObject& object);
MarkWriter* NewGroupWriter(const ContentObject& object);
MarkWriter* NewPathWriter(const ContentObject& object);

// Appends the pair; the list is searched in registration order.
void AddObjectWriterFactory(const ObjectWriterPredicate& predicate, const ObjectWriterFactory& factory);
void ClearObjectWriterFactories();
// The writer of the first pair whose predicate accepts the object, or null.
// An empty predicate or factory raises boost::bad_function_call.
std::unique_ptr<MarkWriter> FindObjectWriter(const ContentObject& object);

// Steps run after a content has been read, in registration order.
using PostReadStep = boost::function<void(Visitable& content, KvelSys::StatusReporting* reporter)>;
// The new step's index.
size_t AddPostReadStep(const PostReadStep& step);
size_t PostReadStepCount();
const PostReadStep& GetPostReadStep(size_t index);
void ClearPostReadSteps();
// Every step over the content, which counts as being parsed meanwhile, so
// that what the steps replace or add is the content as read, not an edit.
void RunPostReadSteps(Content& content, KvelSys::StatusReporting* reporter);

// The open marked sequences of one content or form being read, innermost
// last, each with its reader and the object it made. The reader of the
// content drives it: Begin and End around each sequence, AddGeometry for
// every path or shading area, AddText for every text run. Whatever is still
// open when the reading of the content or form ends is closed then (at
// the latest by the destructor), so no reader outlives it.
class MarkReaderStack : private boost::noncopyable {
public:
    using PlainTextMaker = boost::function<ContentObject*(TextRunArguments run)>;

    // Objects go into the group, or the content's top level without one.
    explicit MarkReaderStack(Content& content, Group* container = nullptr);
    ~MarkReaderStack();

    // The tag's reader; the object it makes joins the current container
    // and becomes the current container when it is a group.
    void Begin(const std::string& tag, const Dictionary& properties);
    // Closes the innermost sequence; false (nothing done) when none is open.
    bool End();
    void CloseAll();
    size_t GetDepth() const { return fOpen.size(); }
    // Null for the content's top level.
    Group* GetCurrentContainer() const;
    // Into the current container; the container takes the object over.
    void AddObject(ContentObject* object);

    // The object of the innermost reader that makes one, else of the object
    // types, else a plain path, added to the current container; then the
    // open readers see it from the innermost outwards. The object takes
    // the compound over.
    ContentObject* AddGeometry(KvelObj::Compound* geometry);
    // The same for a text run; without a reader that makes one, the plain
    // text comes from the maker (an empty maker raises
    // boost::bad_function_call).
    ContentObject* AddText(TextRunArguments run, const PlainTextMaker& plain);

private:
    struct OpenSequence {
        std::unique_ptr<MarkReader> reader;
        ContentObject* object;
    };
    template <class Call>
    void OfferInnermostOut(Call call);

    Content& fContent;
    Group* fRoot;
    std::vector<OpenSequence> fOpen;
};

}  // namespace KvelDoc
