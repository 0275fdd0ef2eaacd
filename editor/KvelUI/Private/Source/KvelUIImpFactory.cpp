/*
 * Keeps the one process-wide platform factory and creates it lazily through the installed maker.
 * Constructors and destructors count the live factories, and the last one to go also clears the
 * shared pointer.
 */
#include "KvelUIImpFactory.h"

#include <atomic>

namespace KvelUI {

namespace {

// The factories are used on the UI thread; the pointers are atomic only so
// that a worker's look never tears.
std::atomic<KvelUIImpFactory*> gFactory{nullptr};
std::atomic<KvelUIImpFactoryMaker> gMaker{nullptr};
std::atomic<int32_t> gLiveFactories{0};

}  // namespace

KvelUIImpFactory::KvelUIImpFactory() { ++gLiveFactories; }

KvelUIImpFactory::~KvelUIImpFactory() {
    if (--gLiveFactories != 0) return;
    // Clearing the pointer keeps GetImpFactory from returning a destroyed factory; its next call
    // runs the maker again.
    KvelUIImpFactory* current = gFactory.exchange(nullptr);
    if (current != this) delete current;
}

int32_t KvelUIImpFactory::GetLiveCount() { return gLiveFactories; }

void SetDefaultImpFactoryMaker(KvelUIImpFactoryMaker maker) { gMaker = maker; }

KvelUIImpFactory* GetImpFactory() {
    KvelUIImpFactory* factory = gFactory;
    if (factory) return factory;
    const KvelUIImpFactoryMaker maker = gMaker;
    if (!maker) return nullptr;
    factory = maker();
    KvelUIImpFactory* expected = nullptr;
    // If another thread stored its factory first, the exchange fails and puts that one in
    // expected; ours is deleted.
    if (!gFactory.compare_exchange_strong(expected, factory)) {
        delete factory;
        return expected;
    }
    return factory;
}

KvelUIDialogImpFactory::~KvelUIDialogImpFactory() = default;

KvelUIDialogImpFactory& GetDialogImpFactory() {
    static KvelUIDialogImpFactory factory;
    return factory;
}

}  // namespace KvelUI
