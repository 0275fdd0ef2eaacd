/*
 * Connects page objects to a positioning engine that places dynamic marks relative to other
 * objects or to page boxes. Process-wide tables map objects and boxes to mark identifiers and
 * back, holding identities rather than object pointers, so a lookup goes through an open document
 * and its page. Edits reach the engine through the DynamicMarks notifications; when an action is
 * done, the listener calls Update, and the engine uses the bridge to ask for boxes, move objects
 * or run registered regenerators. An object needs an identifier before the notifications pass it
 * on, and without an engine they do nothing.
 */
#include "DynamicMarks.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <stdexcept>
#include <tuple>

#include "Actions.h"
#include "BasicProperties.h"
#include "Broadcaster.h"
#include "Listener.h"
#include "ContentClasses.h"
#include "Document.h"
#include "ObjectTypes.h"
#include "Page.h"

namespace KvelDoc {

namespace {

using DynamicEngine::CMarkUniqueID;

// The "DynamicObject" property of a dynamic object; only this file makes or
// reads it.
struct DynamicObjectProperties {
    std::string text;
    // False for an object that has formulas alone; placement and offsets are sent to the engine
    // only when it is true.
    bool hasPlacement = false;
    DynamicPlacement placement;
    KvelObj::CoordinateBase<KvelObj::PelmoraCoordinateSystem> offsetX{0};
    KvelObj::CoordinateBase<KvelObj::PelmoraCoordinateSystem> offsetY{0};
    std::map<std::string, std::vector<std::string>> formulas;
};

const KvelSys::Core::uni16string& DynamicObjectKey() {
    static const KvelSys::Core::uni16string key(u"DynamicObject");
    return key;
}

// Objects are named by (document, object identity) and found again through
// the content of their page; page boxes by (document, page content
// identity, kind).
using MarkObjectKey = std::tuple<const Document*, uint64_t>;
struct MarkedObject {
    const Document* document;
    uint64_t pageContentID;
    uint64_t objectID;
};
using PageBoxKey = std::tuple<const Document*, uint64_t, int32_t>;

// The mark maps come in pairs, the two directions of one relation, so an entry must be added to
// both and erased from both, as GetMarkID and ForgetDocument do.
struct DynamicMarkTables {
    std::map<MarkObjectKey, CMarkUniqueID> objectMarks;
    std::map<CMarkUniqueID, MarkedObject> markedObjects;
    std::map<PageBoxKey, CMarkUniqueID> pageBoxMarks;
    std::map<CMarkUniqueID, PageBoxKey> markedPageBoxes;
    std::map<std::pair<std::string, uint32_t>, MarkRegenerator> typedRegenerators;
    std::map<std::string, MarkRegenerator> regenerators;
    int64_t pageBoxCounter = 0;
};

// Built on first use, so a regenerator may be registered during static initialisation, whatever
// the order of the source files.
DynamicMarkTables& MarkTables() {
    static DynamicMarkTables tables;
    return tables;
}

// A document that is still open; entries of others are never followed.
bool IsOpenMarksDocument(const Document* document) {
    // Compares addresses without following the pointer, so it may be asked about a document that
    // has since been deleted.
    return std::find(Document::DocumentsBegin(), Document::DocumentsEnd(), document) != Document::DocumentsEnd();
}

// Gives null for a null or closed document and for a page that is gone; the open test must come
// before the pointer is followed.
Page* FindPageWithContent(const Document* document, uint64_t contentID) {
    if (document == nullptr || !IsOpenMarksDocument(document)) return nullptr;
    const auto found = document->FindPage(contentID);
    return found != document->PagesEnd() ? *found : nullptr;
}

ContentObject* ResolveMarkedObject(const MarkedObject& marked) {
    Page* page = FindPageWithContent(marked.document, marked.pageContentID);
    return page != nullptr ? page->GetContent()->FindObject(marked.objectID) : nullptr;
}

PageContent* MarkPageContentOf(const ContentObject& object) { return dynamic_cast<PageContent*>(object.GetContent()); }

const DynamicObjectProperties* FindDynamicProperties(const ContentObject& object) {
    return object.Find<DynamicObjectProperties>(DynamicObjectKey());
}

DynamicObjectProperties& DynamicPropertiesOf(ContentObject& object) {
    return object.Get<DynamicObjectProperties>(DynamicObjectKey());
}

// Never makes an identifier and leaves id untouched on failure. An object outside a content has no
// document to look under, so it counts as unmarked.
bool FindMarkID(const ContentObject& object, CMarkUniqueID& id) {
    const Content* content = object.GetContent();
    if (content == nullptr) return false;
    const auto& marks = MarkTables().objectMarks;
    auto it = marks.find(MarkObjectKey(content->GetDocument(), object.GetID()));
    if (it == marks.end()) return false;
    id = it->second;
    return true;
}

ContentObject* FindMarkedObject(const CMarkUniqueID& id) {
    const auto& marked = MarkTables().markedObjects;
    auto it = marked.find(id);
    return it == marked.end() ? nullptr : ResolveMarkedObject(it->second);
}

// The page-space box as the engine takes it: left, top, right, bottom.
struct EngineBox {
    double left, top, right, bottom;
};

// Page y grows upward, so top is the larger value: x 10, y 20, width 30, height 40 gives left 10,
// top 60, right 40, bottom 20.
EngineBox EngineBoxOf(const KvelObj::Rectangle& r) {
    const double x = r.x, y = r.y, w = r.width, h = r.height;
    return {x, y + h, x + w, y};
}

EngineBox MarkObjectBox(ContentObject& object) { return EngineBoxOf(object.GetBoundingBox(4, 1.0)); }

bool PageBoxOf(const PageBoxKey& key, EngineBox& box) {
    Page* page = FindPageWithContent(std::get<0>(key), std::get<1>(key));
    if (page == nullptr) return false;
    const KvelObj::Rectangle* r = page->GetBox(std::get<2>(key));
    if (r == nullptr) return false;
    box = EngineBoxOf(*r);
    return true;
}

DynamicEngine::MarkList CollectParentIDs(ContentObject& object) {
    DynamicEngine::MarkList parents;
    for (ContentObject* p = object.GetParent(); p != nullptr; p = p->GetParent()) {
        CMarkUniqueID id;
        if (FindMarkID(*p, id)) parents.push_back(id);
    }
    return parents;
}

template <typename F>
void ForEachMarkChild(ContentObject& object, F&& f) {
    // A copy of the child pointers, so the loop does not depend on iterators that the callback's
    // changes to the object could invalidate.
    std::vector<ContentObject*> children;
    for (auto it = object.ChildrenBegin(), end = object.ChildrenEnd(); it != end; ++it) children.push_back(*it);
    for (ContentObject* child : children) f(*child);
}

// An objectID of 0 means the placement refers to a page box. The result is empty when the page or
// the referenced object can no longer be found; otherwise the reference gets an identifier here if
// it had none, so the engine can ask for its box.
CMarkUniqueID MarkReferenceID(const DynamicObjectProperties& properties) {
    const DynamicPlacement& p = properties.placement;
    Page* page = FindPageWithContent(p.document, p.pageContentID);
    if (page == nullptr) return CMarkUniqueID();
    if (p.objectID != 0) {
        ContentObject* reference = page->GetContent()->FindObject(p.objectID);
        return reference != nullptr ? GetMarkID(*reference) : CMarkUniqueID();
    }
    return GetPageBoxMarkID(*page, p.boxKind);
}

DynamicEngine::CUniParamsData MakePositionAttributes(const CMarkUniqueID& reference, const std::string& relation,
                                                     double offsetX, double offsetY) {
    DynamicEngine::CUniParamsData attributes(1);
    DynamicEngine::CUniParamsData& position = attributes.SetChild("position", 10);
    position.SetInt("version", 100);
    position.SetDouble("rotation", 0);
    position.SetString("rel_type", relation);
    position.SetDouble("offset_x", offsetX);
    position.SetDouble("offset_y", offsetY);
    position.SetBool("offset_x_relative", false);
    position.SetBool("offset_y_relative", false);
    position.SetUniqueID("ref_name", reference);
    return attributes;
}

// Walks the object and everything below it. A marked dynamic object is created in the engine and
// gets its placement and formulas, while a marked object of either sort gets its list of marked
// ancestors. Unmarked objects are passed over, but their children are still visited.
void RegisterMarkObject(DynamicEngine::CDynamicEngine& engine, ContentObject& object) {
    CMarkUniqueID id;
    if (FindMarkID(object, id)) {
        if (const DynamicObjectProperties* properties = FindDynamicProperties(object)) {
            engine.GetOrCreateObject(id);
            if (properties->hasPlacement) {
                const CMarkUniqueID reference = MarkReferenceID(*properties);
                // A placement whose reference is gone is not sent, while the object itself stays
                // known to the engine with its formulas.
                if (!reference.IsEmpty()) {
                    engine.SetAttributes(
                        id, MakePositionAttributes(
                                reference,
                                RelationType(properties->placement.ownAnchor, properties->placement.referenceAnchor),
                                static_cast<double>(properties->offsetX), static_cast<double>(properties->offsetY)));
                }
            }
            for (const auto& formula : properties->formulas) {
                engine.SetAttributeFormula(id, formula.first,
                                           DynamicEngine::NameList(formula.second.begin(), formula.second.end()),
                                           DynamicEngine::MarkList());
            }
        }
        engine.SetParents(id, CollectParentIDs(object));
    }
    ForEachMarkChild(object, [&](ContentObject& child) { RegisterMarkObject(engine, child); });
}

// Mirrors registration, where only dynamic objects are created in the engine. The table entries
// stay, so an object that returns keeps its identifier.
void UnregisterMarkObject(DynamicEngine::CDynamicEngine& engine, ContentObject& object) {
    CMarkUniqueID id;
    if (FindMarkID(object, id) && IsDynamicObject(object)) engine.RemoveObject(id);
    ForEachMarkChild(object, [&](ContentObject& child) { UnregisterMarkObject(engine, child); });
}

int32_t TruncatedOffset(double value) {
    // Limits the value before the cast, which is undefined for what int32_t cannot hold. Fractions
    // are cut towards zero, 7.9 to 7 and -7.9 to -7; infinite, NaN and too large values give 0.
    if (!std::isfinite(value) || std::fabs(value) >= 2147483647.0) return 0;
    return static_cast<int32_t>(std::trunc(value));
}

// A dynamic object has its offsets recomputed from where it now lies, so that the next update
// keeps the move instead of undoing it; any other marked object just reports its new box.
void MarkObjectChanged(DynamicEngine::CDynamicEngine& engine, ContentObject& object) {
    CMarkUniqueID id;
    if (!FindMarkID(object, id)) return;
    if (IsDynamicObject(object)) {
        DynamicEngine::CUniParamsData attributes(1);
        engine.ObjectMoved(id, attributes, nullptr);
        const DynamicEngine::CUniParamsData* position = attributes.GetChild("position");
        DynamicObjectProperties& properties = DynamicPropertiesOf(object);
        properties.offsetX = TruncatedOffset(position ? position->GetDouble("offset_x", 0) : 0);
        properties.offsetY = TruncatedOffset(position ? position->GetDouble("offset_y", 0) : 0);
    } else {
        const EngineBox b = MarkObjectBox(object);
        engine.SetBoundingBox(id, b.left, b.top, b.right, b.bottom);
    }
}

void ObjectChangedBelow(DynamicEngine::CDynamicEngine& engine, ContentObject& object) {
    MarkObjectChanged(engine, object);
    ForEachMarkChild(object, [&](ContentObject& child) { ObjectChangedBelow(engine, child); });
}

// Climbs from the given object to the nearest marked one, which may be the object itself, and
// stops there. A dynamic one is marked for repositioning, as its size may have changed; any other
// has its new box sent. Without a marked object nothing happens.
void MarkPositionChanged(DynamicEngine::CDynamicEngine& engine, ContentObject* object) {
    CMarkUniqueID id;
    while (object != nullptr && !FindMarkID(*object, id)) object = object->GetParent();
    if (object == nullptr) return;
    if (IsDynamicObject(*object)) {
        engine.MarkDirty(id, "position");
    } else {
        const EngineBox b = MarkObjectBox(*object);
        engine.SetBoundingBox(id, b.left, b.top, b.right, b.bottom);
    }
}

// On entry, parents holds the marked ancestors of the object, and it must be the same again on
// return, because the caller passes the one list to the siblings that follow.
void UpdateParentIDs(DynamicEngine::CDynamicEngine& engine, ContentObject& object, DynamicEngine::MarkList& parents) {
    CMarkUniqueID id;
    const bool marked = FindMarkID(object, id);
    if (dynamic_cast<Group*>(&object) == nullptr) {
        if (marked) engine.SetParents(id, parents);
        return;
    }
    if (marked) {
        engine.SetParents(id, parents);
        parents.push_back(id);
    }
    ForEachMarkChild(object, [&](ContentObject& child) { UpdateParentIDs(engine, child, parents); });
    if (marked && !parents.empty()) parents.pop_back();
}

class TransformMarkAction : public ContentAction {
public:
    TransformMarkAction(Content* content, Transformable& object, const KvelObj::Transformation& transformation)
        : ContentAction(content, Security::Permissions(0x3F5Eu)),
          fObject(&object),
          fOldTransformation(object.GetTransformation()),
          fNewTransformation(transformation) {
        // The engine's own moves start no further update.
        SetLinked(true);
    }
    KvelSys::Core::uni16string GetName() const override { return {}; }
    void Do() override {
        AddChange(*fObject, WhatFlags(0x822u));
        fObject->SetTransformation(fNewTransformation, Transformable::kEverything);
        AddChange(*fObject, WhatFlags(0x822u));
    }
    void Redo() override { fObject->SetTransformation(fNewTransformation, Transformable::kEverything); }
    void Undo() override { fObject->SetTransformation(fOldTransformation, Transformable::kEverything); }

private:
    Transformable* fObject;
    KvelObj::Transformation fOldTransformation;
    KvelObj::Transformation fNewTransformation;
};

class DynamicObjectGlue : public DynamicEngine::CDynamicEngineBridge {
public:
    // Variables and formula values: the bridge's own answers.
    bool getBoundingBox(const CMarkUniqueID& mark, double& left, double& top, double& right,
                        double& bottom) override {
        EngineBox box{};
        // The mark names either an object or a page box; for a mark that is neither, or cannot be
        // resolved, the outputs keep their values.
        if (ContentObject* object = FindMarkedObject(mark)) {
            box = MarkObjectBox(*object);
        } else {
            const auto& boxes = MarkTables().markedPageBoxes;
            auto it = boxes.find(mark);
            if (it == boxes.end() || !PageBoxOf(it->second, box)) return false;
        }
        left = box.left, top = box.top, right = box.right, bottom = box.bottom;
        return true;
    }

    void moveMark(const CMarkUniqueID& mark, double left, double top) override {
        auto* object = dynamic_cast<Transformable*>(FindMarkedObject(mark));
        if (object == nullptr || !std::isfinite(left) || !std::isfinite(top)) return;
        const KvelObj::Rectangle box = object->GetBoundingBox(4, 1.0);
        const double cornerX = box.x;
        const double cornerY = static_cast<double>(box.y) + static_cast<double>(box.height);
        // The shift from the current top-left corner to the whole-number target: with the corner
        // at (10, 60), a request for left 15.8 and top 72.3 gives (5, 12).
        const KvelObj::Transformation t(1, 0, 0, 1, std::trunc(left) - cornerX, std::trunc(top) - cornerY);
        const KvelObj::Transformation s = object->GetAbsoluteTransformation();
        KvelObj::Transformation moved = object->GetTransformation();
        try {
            // Inverse throws for a matrix that cannot be inverted. Only local values have changed
            // by then, so the object is left as it was.
            moved *= s.Inverse();
        } catch (const std::invalid_argument&) {
            // A flattened object has no place to move from.
            return;
        }
        moved *= t;
        moved *= s;
        (new TransformMarkAction(object->GetContent(), *object, moved))->Execute(false);
    }

    void regenerateMark(const CMarkUniqueID& mark, const DynamicEngine::NameList& names) override {
        ContentObject* object = FindMarkedObject(mark);
        if (object == nullptr) return;
        const uint32_t typeCode = FindObjectTypeFor(*object).GetTypeCode();
        for (const std::string& name : names) {
            // The function may change the tables: look up afresh each time.
            const DynamicMarkTables& tables = MarkTables();
            MarkRegenerator function;
            auto typed = tables.typedRegenerators.find({name, typeCode});
            if (typed != tables.typedRegenerators.end()) {
                // Copied out of the table, so that the running function is not destroyed if it
                // registers another under the same name.
                function = typed->second;
            } else {
                auto plain = tables.regenerators.find(name);
                if (plain != tables.regenerators.end()) function = plain->second;
            }
            if (function) {
                // An earlier function may have deleted or replaced the object, so the pointer from
                // before the loop cannot be reused.
                object = FindMarkedObject(mark);
                if (object == nullptr) return;
                function(*object);
            }
        }
    }
};

class MarksDoneListener : public KvelSys::Listener {
public:
    explicit MarksDoneListener(DynamicMarks& marks) : fMarks(marks) {}
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t messageCode, KvelSys::BroadcastParameter*) override {
        if (messageCode == ActionList::kDone) fMarks.Update();
        return true;
    }

private:
    DynamicMarks& fMarks;
};

}  // namespace

std::string AnchorName(int32_t anchor) {
    static const char* const names[] = {"tl", "tm", "tr", "ml", "mm", "mr", "bl", "bm", "br"};
    return anchor >= 0 && anchor <= 8 ? names[anchor] : "xx";
}

std::string RelationType(int32_t ownAnchor, int32_t referenceAnchor) {
    // Own anchor first: 0 and 8 give tl2br, and an index out of range gives xx on its side.
    return AnchorName(ownAnchor) + "2" + AnchorName(referenceAnchor);
}

bool HasMarkID(const ContentObject& object) {
    CMarkUniqueID id;
    return FindMarkID(object, id);
}

// Returns the existing identifier or enters a new one in both maps, so it must not be used merely
// to test for one; HasMarkID does that. Throws for an unmarked object that is not in the content
// of a page belonging to a document.
CMarkUniqueID GetMarkID(ContentObject& object) {
    CMarkUniqueID id;
    if (FindMarkID(object, id)) return id;
    PageContent* content = MarkPageContentOf(object);
    if (content == nullptr || content->GetDocument() == nullptr)
        throw std::logic_error("only objects of a document's pages have mark identifiers");
    id = CMarkUniqueID("obj" + std::to_string(object.GetID()));
    DynamicMarkTables& tables = MarkTables();
    tables.objectMarks[MarkObjectKey(content->GetDocument(), object.GetID())] = id;
    tables.markedObjects[id] = MarkedObject{content->GetDocument(), content->GetID(), object.GetID()};
    return id;
}

// The key holds the content's identity and not the page's address, and a box keeps its identifier
// until its document is forgotten. The first box in a run is box1, since the counter is raised
// before use.
CMarkUniqueID GetPageBoxMarkID(Page& page, int32_t kind) {
    const std::shared_ptr<PageContent> content = page.GetContent();
    if (content == nullptr || page.GetDocument() == nullptr)
        throw std::logic_error("only pages of a document have box identifiers");
    DynamicMarkTables& tables = MarkTables();
    const PageBoxKey key(page.GetDocument(), content->GetID(), kind);
    auto it = tables.pageBoxMarks.find(key);
    if (it != tables.pageBoxMarks.end()) return it->second;
    const CMarkUniqueID id("box" + std::to_string(++tables.pageBoxCounter));
    tables.pageBoxMarks[key] = id;
    tables.markedPageBoxes[id] = key;
    return id;
}

// The engine is not told here; ObjectsAdded passes the settings on.
void MakeDynamicMark(ContentObject& object, const DynamicPlacement& placement, int32_t offsetX, int32_t offsetY) {
    // Comes first because it throws for an unmarked object outside a page, which is then left
    // without the dynamic property.
    GetMarkID(object);
    DynamicObjectProperties& properties = DynamicPropertiesOf(object);
    properties.hasPlacement = true;
    properties.placement = placement;
    properties.offsetX = offsetX;
    properties.offsetY = offsetY;
}

void SetDynamicFormula(ContentObject& object, const std::string& attribute,
                       const std::vector<std::string>& expressions) {
    // Replaces earlier expressions for the attribute and makes the object dynamic if it was not.
    // No identifier is made here, and registration sends nothing for an object that has none.
    DynamicPropertiesOf(object).formulas[attribute] = expressions;
}

bool IsDynamicObject(const ContentObject& object) { return FindDynamicProperties(object) != nullptr; }

std::pair<int32_t, int32_t> GetDynamicOffset(const ContentObject& object) {
    const DynamicObjectProperties* properties = FindDynamicProperties(object);
    if (properties == nullptr) return {0, 0};
    return {properties->offsetX, properties->offsetY};
}

void RegisterMarkRegenerator(const std::string& name, const MarkRegenerator& function) {
    MarkTables().regenerators[name] = function;
}

void RegisterMarkRegenerator(const std::string& name, uint32_t typeCode, const MarkRegenerator& function) {
    MarkTables().typedRegenerators[{name, typeCode}] = function;
}

DynamicMarks::DynamicMarks(Document& document, std::unique_ptr<DynamicEngine::CDynamicEngine> engine)
    : fDocument(document),
      fBridge(new DynamicObjectGlue),
      fEngine(std::move(engine)),
      fDoneListener(new MarksDoneListener(*this)) {
    document.GetActionList().AddListener(fDoneListener.get());
}

DynamicMarks::~DynamicMarks() {
    // The listener goes first because it calls Update, and the engine before the bridge because
    // the engine calls back into the bridge.
    fDoneListener.reset();
    fEngine.reset();
    fBridge.reset();
    ForgetDocument(fDocument);
}

// Compares addresses only. Without this, a new document created at the same address would pass as
// open and inherit the old entries.
void DynamicMarks::ForgetDocument(const Document& document) {
    DynamicMarkTables& tables = MarkTables();
    for (auto it = tables.markedObjects.begin(); it != tables.markedObjects.end();) {
        if (it->second.document == &document) {
            tables.objectMarks.erase(MarkObjectKey(&document, it->second.objectID));
            it = tables.markedObjects.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = tables.markedPageBoxes.begin(); it != tables.markedPageBoxes.end();) {
        if (std::get<0>(it->second) == &document) {
            tables.pageBoxMarks.erase(it->second);
            it = tables.markedPageBoxes.erase(it);
        } else {
            ++it;
        }
    }
}

void DynamicMarks::Update() {
    if (fEngine != nullptr && fEngine->isDirty()) fEngine->Update();
}

void DynamicMarks::PageBoxChanged(Page& page, int32_t kind) {
    if (fEngine == nullptr || page.GetDocument() == nullptr) return;
    const std::shared_ptr<PageContent> content = page.GetContent();
    if (content == nullptr) return;
    const auto& marks = MarkTables().pageBoxMarks;
    auto it = marks.find(PageBoxKey(page.GetDocument(), content->GetID(), kind));
    if (it == marks.end()) return;
    EngineBox box{};
    if (PageBoxOf(it->first, box)) fEngine->SetBoundingBox(it->second, box.left, box.top, box.right, box.bottom);
}

void DynamicMarks::ObjectsAdded(ContentObject& object) {
    if (fEngine == nullptr) return;
    RegisterMarkObject(*fEngine, object);
    // The parent's box may have grown with the new child, so the nearest marked ancestor is
    // refreshed once the child is known.
    MarkPositionChanged(*fEngine, object.GetParent());
}

void DynamicMarks::ObjectsRemoved(ContentObject& object, ContentObject* formerParent) {
    if (fEngine == nullptr) return;
    UnregisterMarkObject(*fEngine, object);
    MarkPositionChanged(*fEngine, formerParent);
}

void DynamicMarks::ObjectsTransformed(ContentObject& object) {
    if (fEngine == nullptr) return;
    // The ancestors' boxes depend on the object, so the marked ones are reported all the way up to
    // the root, and not just the nearest.
    for (ContentObject* p = object.GetParent(); p != nullptr; p = p->GetParent()) MarkObjectChanged(*fEngine, *p);
    ObjectChangedBelow(*fEngine, object);
}

void DynamicMarks::ObjectsReparented(ContentObject& object, ContentObject* formerParent) {
    if (fEngine == nullptr) return;
    DynamicEngine::MarkList parents = CollectParentIDs(object);
    UpdateParentIDs(*fEngine, object, parents);
    // A move within the same parent leaves that parent's set of children as it was, so its box
    // needs no refresh.
    if (formerParent != object.GetParent()) {
        MarkPositionChanged(*fEngine, formerParent);
        MarkPositionChanged(*fEngine, object.GetParent());
    }
}

}  // namespace KvelDoc
