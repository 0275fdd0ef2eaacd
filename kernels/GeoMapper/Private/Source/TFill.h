#pragma once
// The fill of a planar-map region: a small tree that mirrors the part of
// the input stack visible there (the attributed groups with visible
// content, the visible elements, the soft masks acting on them), each
// component referring to its input object. Fills are built from a
// covering list, are immutable once built and are shared through a fill
// pool, so equal regions have one fill object.
#include <cstdint>
#include <iosfwd>

#include "TAllocator.h"
#include "TArray.h"
#include "TAttribute.h"
#include "TInputStack.h"

namespace GeoMapper {

// An element and its ancestors relevant in mode 1, nearest first.
using TObjectPath = ADT::TDynArray<const Input::TObject*>;
// Paths of the visible components: the paths through one object are
// consecutive, and under a graphics object those through its soft masks
// come before those through its content.
using TCoveringList = ADT::TDynArray<TObjectPath*>;

class TFill {
public:
    class TComponent;
    class TElement;
    class TGroup;
    class TSoftMask;

    struct TNode {
        TNode* next;
        TNode* previous;
        TComponent* member;
    };

    // A doubly linked list of components whose nodes come from the fill's
    // allocator.
    class TComponentList {
    public:
        TNode* Append(ADT::TSmallAllocator* allocator, TComponent* member);
        // Frees every member (its contents first) and every node.
        void Release(ADT::TSmallAllocator* allocator);

        TNode* first = nullptr;
        TNode* last = nullptr;
        int32_t count = 0;
    };

    // Component kinds are those of their input objects: 1 element, 2
    // group (the root too), 4 soft mask.
    class TComponent {
    public:
        TComponent(int32_t componentKind, TComponent* parentComponent, const Input::TObject* inputObject)
            : parent(parentComponent), object(inputObject), kind(componentKind) {}
        TComponent(const TComponent&) = delete;
        TComponent& operator=(const TComponent&) = delete;
        virtual ~TComponent();

        // Releases the contents and gives the component back.
        virtual void Destroy(ADT::TSmallAllocator* allocator) = 0;
        virtual void ReleaseContents(ADT::TSmallAllocator* allocator);

        // A group's (or the root's) children, a soft mask's content; null
        // for an element.
        const TComponentList* Children() const;
        // Null for a soft mask and for a graphics component without one.
        const TComponentList* SoftMasks() const;
        // Null unless this is a soft-mask component.
        const TSoftMaskAttribute* SoftMaskAttribute() const;
        TComponent* FirstChild() const;
        TComponent* LastChild() const;
        // In the parent's child list (null for soft masks).
        TComponent* NextSibling() const;
        TComponent* PreviousSibling() const;
        // In the parent's soft-mask list (null for other components).
        TComponent* NextSoftMaskSibling() const;
        TComponent* PreviousSoftMaskSibling() const;

        bool IsElement() const { return kind == Input::TObject::kElement; }
        bool IsGroup() const { return kind == Input::TObject::kGroup; }
        bool IsSoftMask() const { return kind == Input::TObject::kSoftMask; }

        TComponent* parent;
        const Input::TObject* object;
        TNode* node = nullptr;
        int32_t kind;
    };

    class TGraphicsComponent : public TComponent {
    public:
        using TComponent::TComponent;
        void ReleaseContents(ADT::TSmallAllocator* allocator) override;
        TComponentList* softMasks = nullptr;
    };

    class TElement : public TGraphicsComponent {
    public:
        TElement(TComponent* parentComponent, const Input::TObject* inputObject)
            : TGraphicsComponent(Input::TObject::kElement, parentComponent, inputObject) {}
        void Destroy(ADT::TSmallAllocator* allocator) override;
    };

    class TGroup : public TGraphicsComponent {
    public:
        TGroup(TComponent* parentComponent, const Input::TObject* inputObject)
            : TGraphicsComponent(Input::TObject::kGroup, parentComponent, inputObject) {}
        void Destroy(ADT::TSmallAllocator* allocator) override;
        void ReleaseContents(ADT::TSmallAllocator* allocator) override;
        TComponentList children;
    };

    class TMaskComponent : public TComponent {
    public:
        using TComponent::TComponent;
    };

    class TSoftMask : public TMaskComponent {
    public:
        TSoftMask(TComponent* parentComponent, const Input::TObject* inputObject)
            : TMaskComponent(Input::TObject::kSoftMask, parentComponent, inputObject) {}
        void Destroy(ADT::TSmallAllocator* allocator) override;
        void ReleaseContents(ADT::TSmallAllocator* allocator) override;
        TComponentList content;
    };

    // Yields element components from the first index towards the last
    // (both included); nothing when the first is out of range.
    class TElementIterator {
    public:
        TElementIterator(const TFill* fill, int32_t first, int32_t last, bool forward);
        TElement* Next();

    private:
        const TFill* fFill;
        int32_t fAt, fLast;
        bool fForward;
    };

    // Depth first over child lists (soft-mask lists are not entered):
    // elements, and groups that pass the filter; a group that fails is
    // walked in its place, a yielded group's children are not. Filter 1:
    // groups with an attribute; 2: those whose attribute is not
    // pass-through; 3: none; any other: every group.
    class TComponentWalk {
    public:
        TComponentWalk(const TComponent* root, int32_t filter, bool forward);
        TComponent* Next();

    private:
        bool Passes(const TComponent* group) const;
        TComponent* After(const TComponent* c) const;
        const TComponent* fRoot;
        TComponent* fCurrent = nullptr;
        int32_t fFilter;
        bool fForward;
        bool fStarted = false;
    };

    // The soft masks of a graphics component, first to last or back.
    class TSoftMaskWalk {
    public:
        TSoftMaskWalk(const TComponent* graphics, bool forward);
        TComponent* Next();

    private:
        TNode* fNext;
        bool fForward;
    };

    // A new fill (use count -1) from the allocator. TMemoryException
    // abandons it.
    static TFill* Construct(ADT::TSmallAllocator* allocator, const TCoveringList& paths);
    // The element array and the component tree; the fill itself stays for
    // its owner to free.
    virtual void Release(ADT::TSmallAllocator* allocator);
    // Gives back everything, the fill too.
    static void Destroy(ADT::TSmallAllocator* allocator, TFill* fill);

    // -1, 0, +1: the pools' order; 0 for fills that are told as one.
    static int32_t Compare(const TFill& a, const TFill& b);
    bool ContainsAttribute(const TElementAttribute* attribute) const;
    // "[ ", each element's input object's print, " ]" and an end of line.
    void Print(std::ostream& out) const;

    int32_t useCount = -1;
    int32_t elementCount = 0;
    int32_t index = -1;
    // The number a trap run gives the fill (0 until then); pair tables key
    // fills by it.
    uint32_t number = 0;
    uint32_t Identifier() const { return number; }
    TElement** elements = nullptr;
    int32_t elementCapacity = 0;
    TGroup root{nullptr, nullptr};

protected:
    TFill() = default;
    virtual ~TFill();

private:
    void Build(ADT::TSmallAllocator* allocator, TComponent* into, TComponentList& list, int32_t depth,
               const TCoveringList& paths, int32_t first, int32_t last);
    void AttachSoftMasks(ADT::TSmallAllocator* allocator, TGraphicsComponent* graphics, int32_t depth,
                         const TCoveringList& paths, int32_t first, int32_t last);
};

bool operator<(const TFill& a, const TFill& b);
std::ostream& operator<<(std::ostream& out, const TFill& fill);

}  // namespace GeoMapper
