#pragma once
// A pane that holds other panes inside a native container window,
// optionally with a sunken border: the base of content panes, the window's
// root pane, scroll, split and tab views.
#include <memory>

#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"

namespace KvelUI {

class KvelUIImpFactory;

class KvelUIPaneContainingImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneContainingImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    // Makes the native container under the parent's native window.
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame) = 0;
    // 1: sunken client edge.
    virtual void SetBorderStyle(int32_t style) = 0;
};

// What a subclass may attach to a container; deleted with it.
class KvelUIPaneExtension {
public:
    virtual ~KvelUIPaneExtension() = default;
};

class KvelUIPaneContaining : public KvelUIPane {
public:
    KvelUIPaneContaining(KvelUIPane* parent, const KvelUIRect& frame);
    // The root form: no native control is made here.
    KvelUIPaneContaining(const KvelUIRect& frame, KvelUIPaneImp* imp);
    KvelUIPaneContaining(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPaneContaining() override;

    uint32_t GetKind() override;
    void Draw(const KvelUIRect& update) override;
    void Enabled() override { Invalidate(); }
    void Disabled() override { Invalidate(); }

    void SetBorderStyle(int32_t style);
    int32_t GetBorderStyle() const { return fBorderStyle; }
    void SetExtension(KvelUIPaneExtension* extension) { fExtension.reset(extension); }
    KvelUIPaneExtension* GetExtension() const { return fExtension.get(); }

protected:
    // The same with the imp another operation of the factory makes (its
    // container interface is what the pane asks of it).
    KvelUIPaneContaining(KvelUIPane* parent, uint32_t id, KvelUIDescription description,
                         KvelUIPaneImp* (KvelUIImpFactory::*operation)(KvelUIPane*));
    KvelUIPaneContainingImp* GetContainingImp() const { return fContainingImp; }
    // Takes the imp and its container interface.
    void AdoptImp(KvelUIPaneImp* imp);

private:
    int32_t fBorderStyle = 0;
    std::unique_ptr<KvelUIPaneExtension> fExtension;
    KvelUIPaneContainingImp* fContainingImp = nullptr;
};

}  // namespace KvelUI
