#pragma once
// Per-path extras of the browser's tree items: custom images (from a
// provider asked first, then from a dictionary) and callbacks, a link text
// with an action that the tree shows as a hyperlink item under the path.
#include <cstdint>
#include <functional>
#include <memory>

#include "GDict.h"
#include "GPathName.h"
#include "GString.h"
#include "GSubjectT.h"
#include "GfmtToolBase.h"

// An item's image and the second image the tree uses for it.
struct GfmtImagePair {
    GString image;
    GString secondImage;
};

class GfmtImageManager : public GfmtToolBase, public GSubjectT<GPathName> {
public:
    // True with the pair for the path, false for none.
    typedef bool (*Provider)(const GPathName& path, GfmtImagePair& out);

    GfmtImageManager();

    bool ShowsImages() const { return fShowImages; }
    void SetShowImages(bool show) { fShowImages = show; }
    void SetProvider(Provider provider) { fProvider = provider; }
    void SetImages(const GPathName& path, const GfmtImagePair& images) { fImages.Set(path, images); }
    // The provider's answer, else the stored pair; false when neither has one.
    bool GetImages(const GPathName& path, GfmtImagePair& out) const;

private:
    bool fShowImages;
    GDict<GPathName, GfmtImagePair> fImages;
    Provider fProvider;
};

class GfmtCallBacks : public GfmtToolBase {
public:
    typedef std::shared_ptr<std::function<void()>> Action;

    GfmtCallBacks();

    void SetCallBack(const GPathName& path, const GString& text, const Action& action);
    bool HasCallBack(const GPathName& path) const { return fCallBacks.Contains(path); }
    // The link text; empty for a path without a callback.
    const GString& GetText(const GPathName& path) const;
    void Invoke(const GPathName& path) const;

private:
    struct Entry {
        GString text;
        Action action;
    };
    GDict<GPathName, Entry> fCallBacks;
};
