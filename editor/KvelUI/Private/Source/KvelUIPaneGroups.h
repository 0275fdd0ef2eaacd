#pragma once
// Groups of controls: an etched frame around panes, a titled group box,
// and a hyperlink, an underlined text in the link colour that opens its
// URL when clicked. A group made from a description builds the panes of
// its nested description inside itself, on the window's guides moved in by
// its insets, so that its content lines up with the rest of the dialog.
#include <memory>
#include <string>

#include "KvelUIDrawingImage.h"
#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"

namespace KvelUI {

class KvelUIPaneGroupImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneGroupImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame) = 0;
};

class KvelUIPaneLabelledGroupImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneLabelledGroupImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame) = 0;
};

class KvelUIPaneHyperlinkImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneHyperlinkImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame) = 0;
    // Shown again whole (the colour changed).
    virtual void Refresh() = 0;
};

class KvelUIPaneGroup : public KvelUIPane {
public:
    KvelUIPaneGroup(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    uint32_t GetKind() override;
    void Enabled() override { Invalidate(); }
    void Disabled() override { Invalidate(); }
};

class KvelUIPaneLabelledGroup : public KvelUIPane {
public:
    KvelUIPaneLabelledGroup(KvelUIPane* parent, uint32_t id, const KvelSys::Core::uni16string& title);
    // The title from "titl", "tits" or "titu".
    KvelUIPaneLabelledGroup(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    uint32_t GetKind() override;

protected:
    // The insets depend on whether there is a title: laid out again.
    bool DoSetText(const KvelSys::Core::uni16string& text) override;

private:
    void CreateImp();
};

class KvelUIPaneHyperlink : public KvelUIPane {
public:
    KvelUIPaneHyperlink(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    KvelUIPaneHyperlink(KvelUIPane* parent, uint32_t id, const KvelSys::Core::uni16string& text);
    uint32_t GetKind() override;

    void SetURL(const std::string& url) { fURL = url; }
    const std::string& GetURL() const { return fURL; }
    // Null: the platform's link colour.
    void SetLinkColor(const KvelUIRGBColor* color);
    const KvelUIRGBColor* GetLinkColor() const { return fLinkColor.get(); }

protected:
    // A click: the URL goes to the desktop's opener (an empty or refused
    // one fails quietly), then the hit is announced.
    void HitAction(const KvelUIHitRecord& hit) override;

private:
    void CreateImp();

    std::unique_ptr<KvelUIRGBColor> fLinkColor;
    std::string fURL;
};

// The panes of the group's nested description ("pane"), inside the group,
// on the guides of the group's own edges moved in by its insets.
void BuildGroupContent(KvelUIPane* group, KvelUIDescription description);

}  // namespace KvelUI
