#include "GADocFactory.h"

namespace {

GADocFactory* gDocFactory = nullptr;

}  // namespace

GADocFactory::~GADocFactory() {}

GADocFactory* GetDocFactory() { return gDocFactory; }

void SetDocFactory(GADocFactory* factory) {
    GADocFactory* old = gDocFactory;
    gDocFactory = factory;
    delete old;
}
