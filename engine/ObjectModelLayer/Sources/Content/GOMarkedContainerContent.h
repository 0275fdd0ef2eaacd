#pragma once
// The content inside a marked container. Its changes and its tracking
// switch belong to the content that holds the container (and so on out to
// the page or form), so that the outermost content learns of every change.
#include "GOContent.h"

class GOMarkedContainer;

class GOMarkedContainerContent : public GOContent {
public:
    using GOContent::GOContent;
    GOMarkedContainerContent(const GOMarkedContainerContent& other, GOCloneStrategy& strategy)
        : GOContent(other, strategy) {}

    static constexpr int32_t kKind = 55;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    // A copy with copies of the objects; no owner until one is set.
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;
    // Passed on to the outermost content around the container; nothing
    // while the container is in no content.
    void MarkModified() override;
    void EnableTracking() override;
    void DisableTracking() override;

    using GOContent::SetOwner;
    void SetOwner(GOMarkedContainer* container);
    // The marked container that owns the content, or none.
    GOMarkedContainer* GetContainer() const;

private:
    // The first content around the owning container that is no marked
    // content; none when the chain breaks off.
    GOContent* OuterContent() const;
};
