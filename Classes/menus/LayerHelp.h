#pragma once
// The help dialog: a fixed page explaining the game, over a veil the opener adds. Modal:
// it claims every touch and hands it to its own menu. Close, OK and the back key close it.
#include "app/ModalLayer.h"
#include "engine/ui/Menu.h"

class LayerHelp : public ModalLayer {
public:
    static constexpr int kTouchPriority = -131;

    static eng::RefPtr<LayerHelp> create();
    bool init() override;
    void onExit() override;

    void closeCallback(eng::Ref* sender);

    eng::Menu* getMenu() const { return menu_.get(); }
    const char* typeName() const override { return "LayerHelp"; }

private:
    /// The main menu's veil.
    void removeVeil() override;
    void addTexts();
    void addLabel(const char* text, const std::string& font, float scale, eng::Vec2 anchor,
                  eng::Vec2 position);

    eng::Size winSize_;
    eng::RefPtr<eng::Menu> menu_;
};
