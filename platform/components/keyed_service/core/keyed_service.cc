/*
 * Defines KeyedService's constructor and virtual destructor, both defaulted, out of line.
 */
#include "components/keyed_service/core/keyed_service.h"

KeyedService::KeyedService() = default;

KeyedService::~KeyedService() = default;
