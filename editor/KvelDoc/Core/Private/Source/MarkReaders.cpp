/*
 * Holds the registries of mark readers, piece-info readers, object writers and post-read steps,
 * and drives the readers while a content is read. MarkReaderStack mirrors the nesting of the
 * sequences: Begin has a reader make an object and puts it into the innermost open group,
 * AddGeometry and AddText offer new content to the open readers from the inside out, and End tells
 * them that an object is complete. The post-read steps run over the content with its parsing flag
 * raised. The registries are shared by the whole process and have no locking of their own.
 */
#include "MarkReaders.h"

#include <map>
#include <stdexcept>

#include "ContentClasses.h"
#include "GABool.h"
#include "GADoc.h"
#include "GuideMarks.h"
#include "GAObjectImp.h"
#include "GName.h"
#include "GOMark.h"
#include "ObjectTypes.h"
#include "PdfValues.h"
#include "Uni16Conversions.h"

namespace KvelDoc {

namespace {

// A function-local static is built on first use, so registering from another file's static
// initialiser works whatever the order of initialisation.
std::map<std::string, PieceInfoReaderFactory>& PieceInfoFactories() {
    static std::map<std::string, PieceInfoReaderFactory> factories;
    return factories;
}

std::map<std::string, PieceInfoReaderFactory>& PrivateAnnotationFactories() {
    static std::map<std::string, PieceInfoReaderFactory> factories;
    return factories;
}

// The maker's own "PieceInfo" entry of a form: the form's object, or what
// the reader of its private annotation makes, with its name and atomic
// flag.
class NorvanePieceInfoReader : public MarkReader {
public:
    NorvanePieceInfoReader(const Dictionary& data, const KvelObj::Compound* box) {
        const Dictionary* entry = &data;
        // The entry's values may sit one level down under "Private"; without that level the data
        // itself is searched.
        if (entry->HasDictionaryValue("Private")) entry = &entry->GetDictionaryValue("Private");
        if (entry->HasDictionaryValue("annot")) {
            const Dictionary& annotation = entry->GetDictionaryValue("annot");
            const std::vector<std::string> types = annotation.GetKeys();
            if (!types.empty()) {
                // Only the first key counts as the annotation's type. If no reader is registered
                // for it, fInner stays empty and CreateObject makes a plain Form.
                const auto found = PrivateAnnotationFactories().find(types.front());
                if (found != PrivateAnnotationFactories().end()) {
                    const Dictionary inner = annotation.HasDictionaryValue(types.front())
                                                 ? annotation.GetDictionaryValue(types.front())
                                                 : Dictionary();
                    fInner.reset(found->second(types.front(), inner, box));
                }
            }
        }
        if (entry->HasDictionaryValue("param")) {
            const Dictionary& parameters = entry->GetDictionaryValue("param");
            // Only the integer 2 makes the object atomic; 1, or a value of another type, leaves it
            // as it is.
            fAtomic = parameters.HasIntegerValue("atomic") && parameters.GetIntegerValue("atomic") == 2;
        }
        if (entry->HasStringValue("NorvanePNQuabONAM"))
            KvelSys::Core::Utf8ToUni16String(entry->GetStringValue("NorvanePNQuabONAM"), fName);
    }

    ContentObject* CreateObject() override {
        ContentObject* object = fInner ? fInner->CreateObject() : new Form();
        if (object == nullptr) return nullptr;
        if (auto* group = dynamic_cast<Group*>(object); group != nullptr && fAtomic) group->SetAtomic(true);
        Named(object);
        return object;
    }
    // Without an inner reader the answers are neutral: true lets the enclosing readers be asked
    // too, and null from NewPath or NewText passes the making on to the next reader out.
    bool ObjectClosed(ContentObject& group) override { return fInner ? fInner->ObjectClosed(group) : true; }
    ContentObject* NewPath(KvelObj::Compound* geometry) override {
        return fInner ? Named(fInner->NewPath(geometry)) : nullptr;
    }
    bool ApplyTo(ContentObject& path) override { return fInner ? fInner->ApplyTo(path) : true; }
    ContentObject* NewText(TextRunArguments run) override { return fInner ? Named(fInner->NewText(run)) : nullptr; }
    bool ApplyToText(ContentObject& text) override { return fInner ? fInner->ApplyToText(text) : true; }

    bool IsAtomic() const { return fAtomic; }

private:
    // Null goes through untouched, as the callers take it to mean that nothing was made.
    ContentObject* Named(ContentObject* object) {
        if (object != nullptr && object->GetName() != fName) object->SetName(fName);
        return object;
    }

    std::unique_ptr<MarkReader> fInner;
    bool fAtomic = false;
    KvelSys::Core::uni16string fName;
};

std::map<std::string, MarkReaderFactory>& MarkReaderFactories() {
    static std::map<std::string, MarkReaderFactory> factories;
    return factories;
}

std::vector<std::pair<ObjectWriterPredicate, ObjectWriterFactory>>& MarkWriterPairs() {
    static std::vector<std::pair<ObjectWriterPredicate, ObjectWriterFactory>> pairs;
    return pairs;
}

std::vector<PostReadStep>& PostReadStepList() {
    static std::vector<PostReadStep> steps;
    return steps;
}

const KvelSys::Core::uni16string& PostReadParsingKey() {
    static const KvelSys::Core::uni16string key = u"Content::IsBeingParsed";
    return key;
}

// Puts the content's parsing flag back however the steps end.
class PostReadParsingScope {
public:
    // The old state is taken before the flag is raised, so a run started while the content is
    // already being parsed leaves it marked as such.
    explicit PostReadParsingScope(Content& content) : fContent(content), fWas(content.IsBeingParsed()) {
        fContent.SetBool(PostReadParsingKey(), true);
    }
    ~PostReadParsingScope() { fContent.SetBool(PostReadParsingKey(), fWas); }
    PostReadParsingScope(const PostReadParsingScope&) = delete;
    PostReadParsingScope& operator=(const PostReadParsingScope&) = delete;

private:
    Content& fContent;
    bool fWas;
};

}  // namespace

MarkReader::~MarkReader() = default;

ContentObject* GroupReader::CreateObject() { return new Group(false); }

// Only flags the path; ConsumeGuides later turns flagged shapes into guide records. Returning true
// lets the readers of enclosing sequences see the path as well.
bool PathReader::ApplyTo(ContentObject& path) {
    const Dictionary& properties = GetProperties();
    if (properties.HasBooleanValue("isGuide") && properties.GetBooleanValue("isGuide"))
        SetGuide(path, true);
    return true;
}

ContentObject* DefaultMarkReader::CreateObject() {
    auto* group = new MarkedGroup(GetTag());
    // Kept beside the tag, so that an edit saved in or of the group writes
    // the sequence's property list (MCID, ActualText, Lang) back as read.
    group->SetProperties(GetProperties());
    return group;
}

MarkReader* NewGroupReader(const std::string& tag, const Dictionary& properties) {
    return new GroupReader(tag, properties);
}

MarkReader* NewPathReader(const std::string& tag, const Dictionary& properties) {
    return new PathReader(tag, properties);
}

// A second registration for the same tag replaces the first.
void RegisterMarkReader(const std::string& tag, const MarkReaderFactory& factory) { MarkReaderFactories()[tag] = factory; }

void ClearMarkReaders() { MarkReaderFactories().clear(); }

// A tag without a factory gets the default reader, whose marked group keeps the tag and
// properties, so unknown sequences survive as objects.
std::unique_ptr<MarkReader> GetMarkReader(const std::string& tag, const Dictionary& properties) {
    const auto& factories = MarkReaderFactories();
    const auto found = factories.find(tag);
    if (found == factories.end()) return std::unique_ptr<MarkReader>(new DefaultMarkReader(tag, properties));
    return std::unique_ptr<MarkReader>(found->second(tag, properties));
}

void RegisterPieceInfoReader(const std::string& key, const PieceInfoReaderFactory& factory) {
    PieceInfoFactories()[key] = factory;
}

void RegisterPrivateAnnotationReader(const std::string& type, const PieceInfoReaderFactory& factory) {
    PrivateAnnotationFactories()[type] = factory;
}

void ClearPieceInfoReaders() {
    PieceInfoFactories().clear();
    PrivateAnnotationFactories().clear();
}

std::unique_ptr<MarkReader> GetPieceInfoReader(const std::string& key, const Dictionary& data,
                                               const KvelObj::Compound* box) {
    // Tested ahead of the registry, so a factory registered under this key is not asked.
    if (key == "NorvanePNQuab") return std::unique_ptr<MarkReader>(new NorvanePieceInfoReader(data, box));
    const auto found = PieceInfoFactories().find(key);
    if (found != PieceInfoFactories().end()) return std::unique_ptr<MarkReader>(found->second(key, data, box));
    return std::unique_ptr<MarkReader>(new BasicMarkReader(key, data));
}

// Properties that are absent, invalid or not a dictionary all come out as an empty dictionary, so
// callers need no check of their own.
Dictionary MarkPropertiesOf(const GOMark& mark) {
    if (!mark.HasProperties()) return Dictionary();
    GAObject properties;
    mark.GetProperties(properties);
    if (!properties.IsValid() || properties.GetType() != kGADict) return Dictionary();
    return ConvertPdfDictionary(GADict(properties));
}

MarkWriter::~MarkWriter() = default;
void MarkWriter::WriteProperties(GADict) const {}

void GroupWriter::GetTag(KvelSys::Core::uni16string& out) const { out = u"inpd:Group"; }

void PathWriter::GetTag(KvelSys::Core::uni16string& out) const { out = u"inpd:PathProps"; }

void PathWriter::WriteProperties(GADict properties) const {
    // The value takes the list's own family: a file-backed list refuses an
    // inline value, and the content writer hands a file-backed one.
    properties.Put(GName("isGuide"), GABool(properties.GetDoc(), true, properties.IsInline() ? kGAInline : kGADirect));
}

// A Layer is a Group too, so it has to be ruled out explicitly or it could be written with the
// group's tag.
bool IsGroupMarkCandidate(const ContentObject& object) {
    const auto* group = dynamic_cast<const Group*>(&object);
    return group != nullptr && dynamic_cast<const Layer*>(&object) == nullptr && group->IsUserGroup();
}

MarkWriter* NewGroupWriter(const ContentObject& object) { return new GroupWriter(object); }
MarkWriter* NewPathWriter(const ContentObject&) { return new PathWriter(); }

void AddObjectWriterFactory(const ObjectWriterPredicate& predicate, const ObjectWriterFactory& factory) {
    MarkWriterPairs().emplace_back(predicate, factory);
}

void ClearObjectWriterFactories() { MarkWriterPairs().clear(); }

// The first predicate that accepts wins, in the order of registration: a narrow one must be added
// before a broader one that also matches. Null means that no writer wants the object.
std::unique_ptr<MarkWriter> FindObjectWriter(const ContentObject& object) {
    for (const auto& pair : MarkWriterPairs())
        if (pair.first(object)) return std::unique_ptr<MarkWriter>(pair.second(object));
    return nullptr;
}

// The index stays good until ClearPostReadSteps, since steps are only ever appended.
size_t AddPostReadStep(const PostReadStep& step) {
    PostReadStepList().push_back(step);
    return PostReadStepList().size() - 1;
}

size_t PostReadStepCount() { return PostReadStepList().size(); }

// An index out of range throws. The reference does not outlive a later AddPostReadStep, which may
// move the list's storage.
const PostReadStep& GetPostReadStep(size_t index) { return PostReadStepList().at(index); }

void ClearPostReadSteps() { PostReadStepList().clear(); }

void RunPostReadSteps(Content& content, KvelSys::StatusReporting* reporter) {
    PostReadParsingScope parsing(content);
    // By index: a step may register others, which run in this pass too.
    for (size_t index = 0; index < PostReadStepList().size(); ++index) {
        // Copied, because a step that registers another may make the list reallocate and so
        // destroy the very function that is running.
        const PostReadStep step = PostReadStepList()[index];
        step(content, reporter);
    }
}

MarkReaderStack::MarkReaderStack(Content& content, Group* container) : fContent(content), fRoot(container) {}

MarkReaderStack::~MarkReaderStack() {
    // Destructors are noexcept by default, so an exception let out of here would end the program.
    try {
        CloseAll();
    } catch (...) {
        // A reader failing at the end leaves only its own object unclosed.
    }
    fOpen.clear();
}

// Sequences whose object is null or no group are passed over. With a group open and a non-group
// sequence inside it, new objects go into that group; with no group open they go to the root,
// where null stands for the content itself.
Group* MarkReaderStack::GetCurrentContainer() const {
    for (auto at = fOpen.rbegin(); at != fOpen.rend(); ++at)
        if (auto* group = dynamic_cast<Group*>(at->object)) return group;
    return fRoot;
}

// Takes ownership of the object. Null is ignored, so Begin can hand on whatever its reader made
// without a check.
void MarkReaderStack::AddObject(ContentObject* object) {
    if (object == nullptr) return;
    std::unique_ptr<ContentObject> held(object);
    if (Group* container = GetCurrentContainer())
        container->AddObject(held.release());
    else
        fContent.AddObject(held.release());
}

void MarkReaderStack::Begin(const std::string& tag, const Dictionary& properties) {
    std::unique_ptr<MarkReader> reader = GetMarkReader(tag, properties);
    if (!reader) return;
    // The object is added before its own sequence is pushed, so the current container is still the
    // enclosing one; the other way round a group would be added to itself.
    ContentObject* object = reader->CreateObject();
    // Owned until it is in the container, then by the content.
    AddObject(object);
    // Growing first leaves the push without an allocation that could fail.
    fOpen.reserve(fOpen.size() + 1);
    // Pushed even when the object is null, so that the matching End takes off this sequence and
    // not the enclosing one.
    fOpen.push_back({std::move(reader), object});
}

// Calls the open readers from the innermost outwards until one answers false, which keeps the rest
// from being asked.
template <class Call>
void MarkReaderStack::OfferInnermostOut(Call call) {
    for (auto at = fOpen.rbegin(); at != fOpen.rend(); ++at)
        if (!call(*at->reader)) break;
}

// False only when nothing is open, which is what ends the loop of CloseAll. The sequence's own
// reader hears of the closing first, then the enclosing ones; either can stop it from going
// further out. A sequence without an object closes silently.
bool MarkReaderStack::End() {
    if (fOpen.empty()) return false;
    // Taken off first, so that the object stops being the container and a
    // reader that fails is gone all the same.
    OpenSequence innermost = std::move(fOpen.back());
    fOpen.pop_back();
    if (innermost.object != nullptr) {
        if (!innermost.reader->ObjectClosed(*innermost.object)) return true;
        OfferInnermostOut([&](MarkReader& reader) { return reader.ObjectClosed(*innermost.object); });
    }
    return true;
}

void MarkReaderStack::CloseAll() {
    while (End()) {
    }
}

// Takes ownership of the geometry. The open readers are tried from the innermost outwards, then
// the general maker, and if all decline a plain Path is made, so the content gets an object in
// each case.
ContentObject* MarkReaderStack::AddGeometry(KvelObj::Compound* geometry) {
    std::unique_ptr<KvelObj::Compound> held(geometry);
    ContentObject* made = nullptr;
    for (auto at = fOpen.rbegin(); at != fOpen.rend() && made == nullptr; ++at) made = at->reader->NewPath(held.get());
    if (made == nullptr) made = NewObjectFromGeometry(held.get());
    // A maker that returns an object must have taken over the geometry, as it is let go here; one
    // that returns null must leave it alone, since the next maker or the plain Path uses it.
    if (made != nullptr)
        held.release();
    else
        made = new Path(held.release());
    AddObject(made);
    // Only paths are offered. A path in a guide section inside a group section is flagged by
    // PathReader first and then shown to the group's reader.
    if (dynamic_cast<Path*>(made) != nullptr)
        OfferInnermostOut([made](MarkReader& reader) { return reader.ApplyTo(*made); });
    return made;
}

// Each reader gets its own copy of the run, so one that declines cannot spoil it for the next;
// only the plain maker, the last to use it, has it moved in. If that one makes nothing either, the
// content stays unchanged and null is returned.
ContentObject* MarkReaderStack::AddText(TextRunArguments run, const PlainTextMaker& plain) {
    ContentObject* made = nullptr;
    for (auto at = fOpen.rbegin(); at != fOpen.rend() && made == nullptr; ++at) made = at->reader->NewText(run);
    if (made == nullptr) made = plain(std::move(run));
    if (made == nullptr) return nullptr;
    AddObject(made);
    OfferInnermostOut([made](MarkReader& reader) { return reader.ApplyToText(*made); });
    return made;
}

}  // namespace KvelDoc
