#pragma once
// A marked-content section (BMC/BDC ... EMC): a mark whose children live in
// a content of its own. The section continues the graphics state around it
// and uses the resources of the content that holds it.
//
// Sections nest as deep as a file says: copies and destruction go through
// work lists, not one call per level, and a walk enters at most
// kMaxWalkDepth sections one inside another (deeper ones are refused with
// an engine exception handed to the visitor's handler). That is as deep as
// the content parser builds them, so that whatever was read can be walked
// and written back; a walk that deep takes a few megabytes of stack under
// the sanitizers, well within a thread's.
#include "GOContainer.h"
#include "GOMark.h"

class GOMarkedContainerContent;

class GOMarkedContainer : public GOMark, public GOContainer {
public:
    // How many sections a walk enters one inside another: the content
    // parser's bound on marked nesting.
    static constexpr int32_t kMaxWalkDepth = 4096;

    explicit GOMarkedContainer(const GBuffer& tag = GBuffer());
    GOMarkedContainer(const GBuffer& tag, GOPropertiesResource* properties);
    GOMarkedContainer(const GBuffer& tag, const GADict& properties);
    // The copy of a clone: the mark and the defaults copied, the content
    // cloned for the strategy.
    GOMarkedContainer(const GOMarkedContainer& other, GOCloneStrategy& strategy);
    GOMarkedContainer(const GOMarkedContainer&) = delete;
    GOMarkedContainer& operator=(const GOMarkedContainer&) = delete;
    // Deletes the content.
    ~GOMarkedContainer() override;

    static constexpr int32_t kKind = 54;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    // BeginMarkedContainer, the content's walk when the strategy wants
    // marked contents, EndMarkedContainer. The properties resource is not
    // handed to the strategy.
    void Accept(GOVisitor& visitor) override;
    // Made on the first request.
    GOContent* GetContent() override;
    GOMarkedContainerContent* GetMarkedContent();
    // The manager of the content that holds the section (found once and
    // kept); none while the section is in no content.
    GOResourceManager* GetResourceManager() override;
    // A marked container's content goes on from the state in force around it.
    void GetInitialGraphicsState(GOGraphicsState& out) override;

private:
    // Deletes a content of a section, the contents of nested sections in a loop.
    static void DeleteContent(GOMarkedContainerContent* content);

    GOMarkedContainerContent* fContent = nullptr;  // owned
    GOResourceManager* fManager = nullptr;          // found once
};
