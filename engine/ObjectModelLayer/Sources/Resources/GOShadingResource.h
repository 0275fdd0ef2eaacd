#pragma once
// A shading resource: one shading dictionary or stream, the value of a
// "Shading" entry of a resource dictionary or of a shading pattern. The
// object factory keeps one per PDF object. The work is done by the
// implementation of the shading's type; the resource forwards to it.
//
// A "ShadingType" outside 1 to 7 leaves the resource without implementation:
// it can still be named, visited and copied, but every shading operation
// raises an object-model exception (1117000 for colours at points, 1117002
// for setting the colour space, 1117001 for the rest).
#include <memory>

#include "GOResource.h"
#include "GPointBase.h"
#include "GRectBase.h"
#include "GTable.h"

class GOCloneStrategy;
class GOColorNValue;
class GOColorSpaceResource;
class GOShadingImp;

class GOShadingResource : public GOResource {
public:
    static constexpr int32_t kKind = 42;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    // Reads "ShadingType" (the object layer's wrong-type exception when it
    // is missing or no number, or the object is neither a dictionary nor a
    // stream) and makes the implementation of that type. Over no object (or
    // the null object) the resource has no implementation.
    explicit GOShadingResource(const GAObject& object);
    // The copy of a clone: the shading's object cloned into the strategy's
    // target, entered into the object factory's cache.
    GOShadingResource(const GOShadingResource& other, GOCloneStrategy& strategy);
    ~GOShadingResource() override;

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    // The visit, then the shading's colour space as a child of the walk.
    void Accept(GOVisitor& visitor) override;

    // The factory's resource for another shading object.
    GOResource* CreateFromObject(const GAObject& object) const override;
    // Stands for another shading: the implementation is made anew.
    void SetObject(const GAObject& object) override;

    // Whether a shading type gave an implementation.
    bool HasImp() const { return fImp != nullptr; }
    GOShadingImp* GetImp() const { return fImp.get(); }

    // The implementation's answers (see GOShadingImp).
    virtual int32_t GetShadingType() const;
    virtual bool GetColorAtPoint(const GPointBase<double>& point, GOColorNValue& color, bool extend);
    virtual GOColorSpaceResource* GetColorSpace();
    virtual void SetColorSpace(GOColorSpaceResource* space);
    virtual const GTable<double>& GetBackground();
    virtual GRectBase<double> GetBBox(GRectBase<double>& out);

    // The implementation of the shading type that `object` declares; null
    // for a type outside 1 to 7 and for no object or the null object.
    static GOShadingImp* CreateImp(const GAObject& object);

private:
    // The implementation, or the object-model exception `id` without one.
    GOShadingImp& Imp(int32_t id) const;

    std::unique_ptr<GOShadingImp> fImp;
};
