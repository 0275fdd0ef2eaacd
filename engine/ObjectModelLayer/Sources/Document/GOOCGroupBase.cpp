/*
 * Fetches the properties resource through the factory, or gives null when no factory exists.
 */
#include "GOOCGroupBase.h"

#include "GOObjectFactory.h"

GOOCGroupBase::~GOOCGroupBase() = default;

GOResource* GOOCGroupBase::GetPropertiesResource() const {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    return factory ? factory->CreatePropertiesResource(fDict) : nullptr;
}
