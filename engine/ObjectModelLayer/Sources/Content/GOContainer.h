#pragma once
// The owner side of a content: pages, forms, patterns, glyphs, soft masks,
// appearances and marked containers. A part of the classes that contain
// it, not an object of its own: its kind is added to their sets. It keeps
// the default colour spaces of the owner's resources and says from which
// graphics state the owner's content starts.
#include "GSharedObject.h"
#include "GOTypeSet.h"

class GOCloneStrategy;
class GOColorSpaceResource;
class GOContent;
class GOGraphicsState;
class GOResourceManager;

class GOContainer {
public:
    static constexpr int32_t kKind = 4;
    static const GOTypeSet& ClassTypeSet();

    GOContainer();
    // The defaults as the strategy copies resources.
    GOContainer(const GOContainer& other, GOCloneStrategy& strategy);
    GOContainer(const GOContainer& other);
    GOContainer& operator=(const GOContainer&) = delete;
    virtual ~GOContainer();

    // The owner's content (an owner may make it on the first call); none by default.
    virtual GOContent* GetContent();
    // The manager of the owner's resources; none by default.
    virtual GOResourceManager* GetResourceManager();
    // The graphics state the owner's content starts from: the default state
    // unless the owner inherits one.
    virtual void GetInitialGraphicsState(GOGraphicsState& out);

    // Reads DefaultCMYK, DefaultGray and DefaultRGB of the owner's resources.
    void LoadDefaultColorSpaces();
    GOColorSpaceResource* GetDefaultGray() const { return fDefaultGray.Get(); }
    GOColorSpaceResource* GetDefaultRGB() const { return fDefaultRGB.Get(); }
    GOColorSpaceResource* GetDefaultCMYK() const { return fDefaultCMYK.Get(); }
    // Keeps the space and writes it into the resources (none removes it).
    void SetDefaultGray(GOColorSpaceResource* space);
    void SetDefaultRGB(GOColorSpaceResource* space);
    void SetDefaultCMYK(GOColorSpaceResource* space);

private:
    GSharedObject<GOColorSpaceResource> fDefaultCMYK;
    GSharedObject<GOColorSpaceResource> fDefaultGray;
    GSharedObject<GOColorSpaceResource> fDefaultRGB;
};
