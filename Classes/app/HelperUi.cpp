/*
 * Builds buttons, labels and stretchable sprites, fits labels and figures into a given space, and
 * starts sounds. Both button builders make separate normal and pressed images, scale the pressed
 * one and hand the pair to MenuItemSprite. The label fitting works from unscaled content sizes,
 * while fitInside measures a skeleton's drawing in its parent's space. Sounds start only while the
 * global switches musicon and soundon allow them.
 */
#include <algorithm>

#include "app/Globals.h"
#include "app/Helper.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/MenuItemSprite.h"

namespace {
const eng::Size kMissingButtonSize{80, 80};

// Null when the picture fails; a failed label merely leaves the button without text.
eng::RefPtr<eng::Scale9Sprite> textButtonImage(eng::Size size, float textScale, const char* text) {
    eng::Rect insets(20 * scaleNumber, 28 * scaleNumber, 1, 1);
    auto image = Helper::get9sprite("common/btn_0.png", insets, size);
    if (!image) return nullptr;
    auto label = eng::LabelBMFont::create(Helper::GbkToUtf8(text), fontBMG1);
    if (label) {
        eng::Size s = image->getContentSize();
        // On an image of 100 by 50 the label is placed at (50, 30).
        label->setPosition(0.5f * s.width, 0.6f * s.height);
        label->setScale(textScale * 0.6f);
        image->addChild(label, 0, 0);
    }
    return image;
}
} // namespace

// Looks at direct children only and takes the first skeleton. With none, the empty rect makes
// fitInside do nothing.
eng::Rect Helper::figureDrawing(const eng::Node* figure) {
    for (const auto& child : figure->getChildren())
        if (auto* skeleton = dynamic_cast<const eng::SkeletonAnimation*>(child.get()))
            return skeleton->getBoundingBox();
    return {};
}

// Shrinks but never enlarges: a label 200 wide gets 0.5 for a width of 100, one 80 wide gets 1.
float Helper::fitScale(const eng::Node* label, float width) {
    const float w = label->getContentSize().width;
    return w > width && w > 0 ? width / w : 1.0f;
}

// Squeezes the width fully but tries to keep the height at 11 * scaleNumber. With scaleNumber 1, a
// label of 100 by 20 fitted to 50 gets x 0.5 and y 0.55 (11 / 20). The cap of 1 keeps a lower
// label from being stretched.
void Helper::fitCount(eng::Node* label, float width) {
    const float fit = fitScale(label, width), h = label->getContentSize().height;
    const float tallest = h > 0 ? 11 * scaleNumber / h : fit;
    label->setScale(fit, std::min(1.0f, std::max(fit, tallest)));
}

// box is in the coordinates of the figure's parent, as the transformed drawing is.
void Helper::fitInside(eng::Node* figure, const eng::Rect& box) {
    const eng::Rect drawing = figureDrawing(figure);
    if (drawing.size.width <= 0 || drawing.size.height <= 0) return;
    eng::Rect now = figure->getNodeToParentTransform().applyRect(drawing);
    if (now.minX() >= box.minX() && now.maxX() <= box.maxX() && now.minY() >= box.minY() &&
        now.maxY() <= box.maxY())
        return;
    // A drawing of 200 by 100 in a box of 100 by 100 gives 0.5; one that is small enough but out
    // of place keeps its scale and is just moved.
    const float fit = std::min({1.0f, box.size.width / now.size.width, box.size.height / now.size.height});
    figure->setScale(figure->getScaleX() * fit, figure->getScaleY() * fit);
    // Scaling can shift the drawing relative to the box, so it is measured again before its centre
    // is moved onto the box's centre.
    now = figure->getNodeToParentTransform().applyRect(drawing);
    figure->setPosition(figure->getPosition() + eng::Vec2(box.midX() - now.midX(), box.midY() - now.midY()));
}

// The texture is loaded first because its pixel size gives the source rect; without it the result
// is null.
eng::RefPtr<eng::Scale9Sprite> Helper::get9sprite(const std::string& file, const eng::Rect& insets,
                                                  eng::Size size) {
    auto texture = eng::TextureCache::getInstance()->addImage(file);
    if (!texture) return nullptr;
    eng::Rect whole(0, 0, float(texture->pixelsWide()), float(texture->pixelsHigh()));
    auto sprite = eng::Scale9Sprite::create(file, whole, insets);
    if (sprite) sprite->setContentSize(size);
    return sprite;
}

eng::RefPtr<eng::MenuItemSprite> Helper::get9ScaleMenu0(eng::Size size, float pressScale, float textScale,
                                                        const char* text, MenuHandler handler) {
    auto normal = textButtonImage(size, textScale, text);
    auto pressed = textButtonImage(size, textScale, text);
    if (!normal || !pressed) return nullptr;
    // The label scales with its pressed image, so the pressed text is textScale * 0.6 * pressScale.
    pressed->setScale(pressScale);
    return eng::MenuItemSprite::create(normal, pressed, std::move(handler));
}

eng::RefPtr<eng::MenuItemSprite> Helper::getNormalSpriteMenu(const std::string& normalFile,
                                                             const std::string& pressedFile, float pressScale,
                                                             MenuHandler handler) {
    auto normal = eng::Sprite::create(normalFile);
    auto pressed = eng::Sprite::create(pressedFile);
    // A button without its pictures keeps an empty touch area, so its screen still works.
    for (auto* image : {&normal, &pressed}) {
        if (*image) continue;
        *image = eng::Sprite::create();
        if (!*image) return nullptr;
        (*image)->setContentSize(kMissingButtonSize);
    }
    pressed->setScale(pressScale);
    return eng::MenuItemSprite::create(normal, pressed, std::move(handler));
}

// ScaleTo aims at absolute values, so the node pulses between 1 and 1.02 once a second whatever
// its scale was before.
void Helper::playScaleAnimation(eng::Node* node) {
    if (!node) return;
    node->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(0.5f, 1.02f), eng::ScaleTo::create(0.5f, 1.0f))));
}

// ':' and ';' follow '9' in ASCII, so the twelve glyphs form one run counted from '0'. The cell
// size is cut to whole numbers.
eng::RefPtr<eng::LabelAtlas> Helper::getAthlas0() {
    return eng::LabelAtlas::create("0123456789:;", "atlas0.png", float(int(atlasWidth)),
                                   float(int(atlasHeight)), '0');
}

// The switch is read only when music is started; clearing it later does not stop a track from
// here.
void Helper::playMusic(const std::string& file, bool loop) {
    if (musicon) eng::AudioEngine::getInstance()->playBackgroundMusic(file, loop);
}

void Helper::playEffect(const std::string& file) {
    if (soundon) eng::AudioEngine::getInstance()->playEffect(file);
}
