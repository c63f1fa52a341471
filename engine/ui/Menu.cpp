/*
 * Turns the began, moved, ended sequence of one touch into selection and activation of menu items,
 * and spaces items in a column or row. An accepted began sets tracking_, without which moves and
 * releases are ignored; ended or onExit() clears it. The highlight changes through select(), which
 * pairs unselected() on the old item with selected() on the new.
 */
#include "engine/ui/Menu.h"

#include <nlohmann/json.hpp>

#include "engine/scene/Director.h"

namespace eng {

Menu::Menu() {
    touchPriority_ = kMenuHandlerPriority;
    swallowsTouches_ = true;
    touchEnabled_ = true;
}

RefPtr<Menu> Menu::create() { return create(std::vector<RefPtr<MenuItem>>{}); }

RefPtr<Menu> Menu::create(const std::vector<RefPtr<MenuItem>>& items) {
    RefPtr<Menu> menu(new Menu());
    return menu->initWithItems(items) ? menu : nullptr;
}

bool Menu::initWithItems(const std::vector<RefPtr<MenuItem>>& items) {
    Layer::init();
    Size win = Director::getInstance()->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    int z = 0;
    for (auto& item : items)
        if (item) addChild(item, z++);
    return true;
}

bool Menu::visibleUpToRoot() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemForTouch(const Touch& touch) const {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(touch.getLocation()))
            return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    RefPtr<MenuItem> old = selectedItem_;
    // Moves within one item stop here, so its press effect is not restarted by every move.
    if (old == item) return;
    if (old) old->unselected();
    selectedItem_ = item;
    if (item) item->selected();
}

bool Menu::onTouchBegan(Touch* touch) {
    // A second finger is refused while one is tracked, since there is only one selectedItem_.
    if (tracking_ || !enabled_ || !visibleUpToRoot()) return false;
    MenuItem* item = itemForTouch(*touch);
    if (!item) return false;
    tracking_ = true;
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_) return;
    select(enabled_ ? itemForTouch(*touch) : nullptr);
}

// The item under the finger is activated even when moves were not passed on; the menu
// and the item stay alive through the callback, which may remove either.
void Menu::onTouchEnded(Touch* touch) {
    if (!tracking_) return;
    tracking_ = false;
    RefPtr<Menu> keep(this);
    RefPtr<MenuItem> target = enabled_ ? itemForTouch(*touch) : nullptr;
    // tracking_ and the selection are cleared before activate(), so a callback that removes the
    // menu leaves onExit() nothing to undo.
    select(nullptr);
    if (target) target->activate();
}

void Menu::onExit() {
    // A touch cut off here activates nothing; left set, tracking_ would make onTouchBegan() refuse
    // every later touch.
    if (tracking_) {
        tracking_ = false;
        select(nullptr);
    }
    Layer::onExit();
}

void Menu::alignItemsVertically(float padding) {
    // Starting at -padding leaves one gap fewer than items: heights 40 and 20 with padding 5 give
    // 65, so y starts at 32.5 and the centres land at 12.5 and -22.5.
    float height = -padding;
    for (auto& c : children_) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2;
    for (auto& c : children_) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (auto& c : children_) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2;
    for (auto& c : children_) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::dumpFields(nlohmann::json& out) const {
    Layer::dumpFields(out);
    out["enabled"] = enabled_;
}

} // namespace eng
