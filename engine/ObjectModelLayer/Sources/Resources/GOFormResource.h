#pragma once
// A form XObject stream, shared by every placement of it: typed access to
// the entries of the form dictionary and to its transparency group.
#include <cstdint>

#include "GDate.h"
#include "GMatrixBase.h"
#include "GOTransparencyGroup.h"
#include "GOXObjectResource.h"
#include "GRectBase.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GTable.h"

class GOColorSpaceResource;

class GOFormResource : public GOXObjectResource, public GOTransparencyGroup {
public:
    // Over an existing form stream.
    explicit GOFormResource(const GAObject& stream);
    // A new empty form in the document: Subtype Form, FormType 1, empty
    // Resources and the bounding box.
    GOFormResource(const GADoc& document, const GRectBase<double>& box);
    ~GOFormResource() override;

    static constexpr int32_t kKind = 44;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    // The stream cloned under the strategy's PDF strategy into its target
    // document, cached under the copy; the group colour space is read again.
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    // The BBox mapped by the Matrix (1115000, 1115003).
    virtual void GetBoundingBox(GRectBase<double>& out) const;
    // BBox as stored (1115000).
    virtual void GetBBox(GRectBase<double>& out) const;
    virtual void SetBBox(const GRectBase<double>& box);
    // Matrix, the identity when it is no array (1115003).
    virtual void GetMatrix(GMatrixBase<double>& out) const;
    virtual void SetMatrix(const GMatrixBase<double>& matrix);
    // OPI whatever it is, the null object without.
    virtual GAObject GetOPI() const;
    virtual void SetOPI(const GAObject& opi);
    virtual void RemoveOPI();
    // StructParent when it is an integer, else -1 (1115004).
    virtual int32_t GetStructParent() const;
    // LastModified, the current time when it is no string (1115005).
    virtual void GetLastModified(GDate& out) const;
    void SetLastModified();
    bool HasPieceInfo() const;
    void GetPieceInfoNames(GTable<GString>& out) const;
    GAObject GetPieceInfoEntry(const GBuffer& name) const;
    void RemovePieceInfoEntry(const GBuffer& name);

    bool IsTransparencyGroup() const override;
    void RemoveTransparencyGroup() override;
    GOColorSpaceResource* GetGroupColorSpace() override;
    void SetGroupColorSpace(GOColorSpaceResource* space) override;
    bool IsKnockout() const override;
    void SetKnockout(bool knockout) override;
    bool IsIsolated() const override;
    void SetIsolated(bool isolated) override;
    // Group made a transparency group, made when missing.
    GADict GetGroupDict();

    // The form dictionary.
    GADict GetDict() const;

    // A clip its content leaves pending at its end ("W" or "W*" with no
    // path left to paint): 2 for the nonzero rule, 1 for even-odd, 0 for
    // none. Other readers apply it to the next path painted after the
    // form's use. Read once from the stream's tokens and kept; content
    // that cannot be read, or holds an inline image, leaves none.
    int32_t GetTrailingClipRule() const;

protected:
    GOFormResource(const GOFormResource& other, const GAObject& stream);

private:
    bool GroupFlag(const char* key) const;

    GSharedObject<GOColorSpaceResource> fGroupSpace;
    mutable int32_t fTrailingClip = -1;  // -1 until read
};
