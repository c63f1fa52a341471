#pragma once
// The fruit tab of the store.
// PLACEHOLDER: an empty tab that keeps the store frame whole; the fruit carousel, the
// information panel and the ascend/evolution purchases are not built yet.
#include "engine/scene/Layer.h"

class StoreFruits : public eng::Layer {
public:
    static eng::RefPtr<StoreFruits> create();

private:
    StoreFruits() = default;
    ENG_ALLOW_CREATE
};
