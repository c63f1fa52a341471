/*
 * Takes the size from the director when init runs; a later change there is not followed here.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace eng {

Scene::Scene() {
    ignoreAnchor_ = true;
    anchor_ = {0.5f, 0.5f};
}

RefPtr<Scene> Scene::create() { return createWithInit<Scene>(); }

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace eng
