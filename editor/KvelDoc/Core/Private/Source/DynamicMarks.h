#pragma once
// The host side of the marks positioning engine for one document: engine
// identifiers for objects and page boxes, the engine kept informed while the
// user edits, and the engine's moves carried out as undoable actions.
//
// Objects and page boxes are remembered by identity (document, content and
// object identities), never by address, and a document's entries go when its
// marks record is destroyed with it: a late call of the engine finds nothing
// rather than a destroyed object.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DynamicEngine.h"

namespace KvelSys {
class Listener;
}

namespace KvelDoc {

class ContentObject;
class Document;
class Page;

// Where a dynamic object is placed: relative to another object (objectID
// not 0) or to a page box.
struct DynamicPlacement {
    int32_t ownAnchor = 0;
    Document* document = nullptr;
    uint64_t pageContentID = 0;
    uint64_t objectID = 0;
    int32_t boxKind = 0;
    int32_t referenceAnchor = 0;
};

// The name of an anchor point ("tl" ... "br", "xx" for any other number),
// and the relation type of two of them ("tl2br").
std::string AnchorName(int32_t anchor);
std::string RelationType(int32_t ownAnchor, int32_t referenceAnchor);

// The object's identifier, made and remembered on first use ("obj" and its
// identity). The object must lie in a page of a document.
DynamicEngine::CMarkUniqueID GetMarkID(ContentObject& object);
bool HasMarkID(const ContentObject& object);
// A page box's identifier ("box" and a run-wide counter from 1).
DynamicEngine::CMarkUniqueID GetPageBoxMarkID(Page& page, int32_t kind);

// Makes the object a dynamic mark with the placement and offsets (1/1000
// pt), and gives it an identifier.
void MakeDynamicMark(ContentObject& object, const DynamicPlacement& placement, int32_t offsetX, int32_t offsetY);
void SetDynamicFormula(ContentObject& object, const std::string& attribute,
                       const std::vector<std::string>& expressions);
bool IsDynamicObject(const ContentObject& object);
// The offsets of the object's placement; (0, 0) for an object that is not
// dynamic.
std::pair<int32_t, int32_t> GetDynamicOffset(const ContentObject& object);

using MarkRegenerator = std::function<void(ContentObject&)>;
void RegisterMarkRegenerator(const std::string& name, const MarkRegenerator& function);
void RegisterMarkRegenerator(const std::string& name, uint32_t typeCode, const MarkRegenerator& function);

class DynamicMarks {
public:
    // Without an engine every operation answers as for an empty one. Each
    // outermost action done on the document's history runs Update.
    explicit DynamicMarks(Document& document, std::unique_ptr<DynamicEngine::CDynamicEngine> engine = nullptr);
    // The engine goes first, then the bridge, then the document's entries.
    ~DynamicMarks();
    DynamicMarks(const DynamicMarks&) = delete;
    DynamicMarks& operator=(const DynamicMarks&) = delete;

    void Update();
    void PageBoxChanged(Page& page, int32_t kind);
    void ObjectsAdded(ContentObject& object);
    void ObjectsRemoved(ContentObject& object, ContentObject* formerParent);
    void ObjectsTransformed(ContentObject& object);
    void ObjectsReparented(ContentObject& object, ContentObject* formerParent);

    DynamicEngine::CDynamicEngineBridge& GetBridge() { return *fBridge; }
    DynamicEngine::CDynamicEngine* GetEngine() const { return fEngine.get(); }
    // Forgets every identifier of the document's objects and page boxes.
    static void ForgetDocument(const Document& document);

private:
    Document& fDocument;
    std::unique_ptr<DynamicEngine::CDynamicEngineBridge> fBridge;
    std::unique_ptr<DynamicEngine::CDynamicEngine> fEngine;
    std::unique_ptr<KvelSys::Listener> fDoneListener;
};

}  // namespace KvelDoc
