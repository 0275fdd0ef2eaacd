#pragma once
// Every kind of content object is described by an object type: it knows the
// kind's four-character code, tells whether an object is of its kind, can
// build an object of the kind from bare geometry or offer a better object
// for one read from a file, and makes the accumulator of what several
// selected objects of the kind have in common. A process-wide registry
// holds the types; the most recently registered type that accepts an object
// speaks for it, and the unknown-object type answers when none does.
#include <boost/function.hpp>
#include <boost/noncopyable.hpp>
#include <cstdint>
#include <memory>
#include <vector>

#include "Uni16String.h"
#include "Visitor.h"

namespace KvelObj {
class Compound;
}

namespace KvelDoc {

class ContentObject;

// What objects of one kind have in common; the display name of it.
class CommonBase : private boost::noncopyable {
public:
    CommonBase() = default;
    virtual ~CommonBase();
    virtual void Accumulate(const ContentObject& object) = 0;
    virtual void GetName(KvelSys::Core::uni16string& out) const = 0;
};

// Types are derived from virtually, so that a user-interface type and a
// model type of one kind combine into one class with a single ObjectType.
class ObjectType : private boost::noncopyable {
public:
    virtual ~ObjectType();
    virtual uint32_t GetTypeCode() const = 0;
    virtual bool IsOfType(const ContentObject& object) const = 0;
    // A new object that took the compound over, or null (the caller keeps it).
    virtual ContentObject* NewObject(KvelObj::Compound* geometry) const;
    // The object that replaced the given one (already in its place), or null.
    virtual ContentObject* Upgrade(ContentObject& object) const;
    // The caller owns the accumulator.
    virtual CommonBase* NewCommon() const = 0;
};

enum : uint32_t {
    kGroupTypeCode = 0x47726F75,    // 'Grou'
    kLayerTypeCode = 0x4C617965,    // 'Laye'
    kPathTypeCode = 0x50617468,     // 'Path'
    kTextTypeCode = 0x54657874,     // 'Text'
    kUnknownTypeCode = 0x556E6B6E,  // 'Unkn'
    kNoTypeCode = 0xFFFFFFFF
};

class GroupType : public virtual ObjectType {
public:
    uint32_t GetTypeCode() const override { return kGroupTypeCode; }
    // Every group, forms, layers and marked groups included.
    bool IsOfType(const ContentObject& object) const override;
    CommonBase* NewCommon() const override;
};

class PathType : public virtual ObjectType {
public:
    uint32_t GetTypeCode() const override { return kPathTypeCode; }
    bool IsOfType(const ContentObject& object) const override;
    ContentObject* NewObject(KvelObj::Compound* geometry) const override;
    CommonBase* NewCommon() const override;
};

// Every object is of the unknown kind.
class UnknownObjectType : public virtual ObjectType {
public:
    uint32_t GetTypeCode() const override { return kUnknownTypeCode; }
    bool IsOfType(const ContentObject&) const override { return true; }
    CommonBase* NewCommon() const override;
};

class GroupCommon : public CommonBase {
public:
    void Accumulate(const ContentObject&) override {}
    void GetName(KvelSys::Core::uni16string& out) const override;
};

class UnknownObjectCommon : public CommonBase {
public:
    void Accumulate(const ContentObject&) override {}
    void GetName(KvelSys::Core::uni16string& out) const override;
};

// The outline and point counts of a set of paths and whether their fill
// rule, orientation and closedness agree.
class PathCommon : public CommonBase {
public:
    // Objects that are not paths are ignored.
    void Accumulate(const ContentObject& object) override;
    void GetName(KvelSys::Core::uni16string& out) const override;

    bool HasObjects() const { return !fEmpty; }
    bool IsClosed() const { return !fAllOpen; }
    int32_t GetOutlineCount() const { return fOutlineCount; }
    int32_t GetPointCount() const { return fPointCount; }
    bool IsFillRuleCommon() const { return fFillRuleCommon; }
    int32_t GetFillRule() const { return fFillRule; }
    bool IsOrientationCommon() const { return fOrientationCommon; }
    bool GetOrientation() const { return fOrientation; }
    bool IsClosednessCommon() const { return fClosednessCommon; }
    // Meaningful while the closedness is common.
    bool AreAllOpen() const { return fAllOpen; }

private:
    bool fEmpty = true;
    int32_t fOutlineCount = 0;
    int32_t fPointCount = 0;
    bool fFillRuleCommon = false;
    int32_t fFillRule = 0;
    bool fOrientationCommon = false;
    bool fOrientation = false;
    bool fClosednessCommon = false;
    bool fAllOpen = false;
};

// Takes the type over. Every registered type with the same code is removed
// (the others keep their order), then the type is appended.
void RegisterObjectType(ObjectType* type);
void RegisterObjectType(const std::shared_ptr<ObjectType>& type);
// Forgets every registered type (the default type stays).
void ClearObjectTypes();
// The first registered type with the code, else the default type.
ObjectType& FindObjectType(uint32_t code);
// The last registered type that accepts the object, else the default type.
ObjectType& FindObjectTypeFor(const ContentObject& object);
// The default type: the unknown-object type.
ObjectType& GetDefaultObjectType();
// The accumulator of the object's type with the object accumulated; the
// caller owns it.
CommonBase* NewCommonFor(const ContentObject& object);
// The first object the registered types make of the geometry, newest type
// first, marked up to date; null (the caller keeps the compound) when no
// type makes one.
ContentObject* NewObjectFromGeometry(KvelObj::Compound* geometry);
// The registered types, newest first: what the readers and the upgrade
// pass ask in turn.
std::vector<std::shared_ptr<ObjectType>> ObjectTypesNewestFirst();

// Visits every content object that is not a group; groups (forms, layers
// and marked groups too) are descended into. The action runs on each object
// the predicate accepts; an empty predicate raises
// boost::bad_function_call.
class ContentObjectNotGroupVisitor : public VisitorBase {
public:
    using Callback = boost::function<void(const ContentObject&)>;
    using Predicate = boost::function<bool(const ContentObject&)>;

    // As for SimpleVisitor (Visitor.h): moving a callback made of a lambda
    // without captures copies the whole of boost::function's small buffer,
    // of which the lambda wrote no byte, and g++ takes that for a use of
    // uninitialised memory.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
    ContentObjectNotGroupVisitor(Callback action, Predicate predicate)
        : fAction(std::move(action)), fPredicate(std::move(predicate)) {}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    bool VisitGroup(Group&) override { return true; }
    bool VisitContentObject(ContentObject& object) override;

private:
    Callback fAction;
    Predicate fPredicate;
};

// What the selected objects of a content have in common: their kind's code
// and accumulator while all are of one kind, and whether they agree in
// lying in a clipping path.
class ObjectCommon : private boost::noncopyable {
public:
    ObjectCommon() = default;
    ~ObjectCommon();

    void Reset();
    // Surveys the selected objects that are neither hidden nor locked.
    void Collect(Visitable& source);
    void Add(const ContentObject& object);

    uint32_t GetTypeCode() const { return fTypeCode; }
    // Null when nothing was gathered or the kinds differ.
    CommonBase* GetCommon() const { return fCommon; }
    bool IsSameClipState() const { return fSameClipState; }
    bool IsInClip() const { return fInClip; }

private:
    uint32_t fTypeCode = kNoTypeCode;
    CommonBase* fCommon = nullptr;
    bool fSameClipState = false;
    bool fInClip = false;
};

}  // namespace KvelDoc
