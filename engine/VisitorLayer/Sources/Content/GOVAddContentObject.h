#pragma once
// Adds copies of given objects to every selected content, in front of
// (position -1) or behind (position -2) what is there, and marks each copy
// as added last (user flag 0x2). The objects are shared by the visitor and
// its clones and deleted by the last of them; the copies' resources are
// merged into the document once per visitor.
#include <cstdint>
#include <memory>
#include <vector>

#include "GOVAdd.h"

class GOCloneStrategyMergeRes;
class GOContentObject;
class GOPath;

class GOVAddContentObject : public GOVDefaultAdd {
public:
    static constexpr int32_t kInFront = -1;
    static constexpr int32_t kBehind = -2;

    // The objects to add, owned.
    class Objects {
    public:
        Objects() = default;
        Objects(const Objects&) = delete;
        Objects& operator=(const Objects&) = delete;
        ~Objects();
        // Takes the object over (none is kept as an empty entry).
        void Append(GOContentObject* object) { fObjects.push_back(object); }
        const std::vector<GOContentObject*>& Get() const { return fObjects; }

    private:
        std::vector<GOContentObject*> fObjects;
    };
    typedef std::shared_ptr<Objects> Holder;

    // One path, owned from now on.
    GOVAddContentObject(GOPath* path, int32_t position);
    // No objects, in front; pages are not walked as objects of their own.
    GOVAddContentObject();
    // Shares the objects; no merge strategy of its own yet.
    GOVAddContentObject(const GOVAddContentObject& other);
    ~GOVAddContentObject() override;

    GOVisitorBase* Clone() const override { return new GOVAddContentObject(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    // Select all, clear the last-added marks, pop, then the visitor.
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;

    // The objects become a new table holding the one path.
    void SetObject(GOPath* path);
    // Shares another holder's table.
    void SetObjects(const Holder& objects);
    const Holder& GetObjects() const { return fObjects; }
    int32_t GetPosition() const { return fPosition; }

    int32_t AddBeginContent(GOContent* container, GOVAddedObjects& added) override;

private:
    Holder fObjects;
    int32_t fPosition = kInFront;
    std::unique_ptr<GOCloneStrategyMergeRes> fMerge;
};
