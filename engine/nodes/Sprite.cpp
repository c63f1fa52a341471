/*
 * Shows a rectangle of a texture, possibly trimmed, turned or flipped, as one quad. The factories
 * go through an init method that sets the texture, rectangle and offset; changes to these mark the
 * quad dirty instead of rebuilding it. The next draw calls refreshQuad once, which caches the
 * local corners and texture coordinates, and later draws only apply the world transform. Vertex
 * colour is cached apart from the quad, whenever the displayed colour changes.
 */
#include "engine/nodes/Sprite.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace eng {

// A change of fields that alters the object's size stops the build here, so the layout has to be
// looked at again with it.
static_assert(sizeof(Sprite) == 256, "a sprite's drawing fields share one line right after Node's two");

RefPtr<Sprite> Sprite::create() {
    RefPtr<Sprite> obj(new Sprite());
    return obj->init() ? obj : nullptr;
}

RefPtr<Sprite> Sprite::create(const std::string& file) {
    RefPtr<Sprite> s(new Sprite());
    return s->initWithFile(file) ? s : nullptr;
}

RefPtr<Sprite> Sprite::create(const std::string& file, const Rect& rect) {
    RefPtr<Texture2D> tex = TextureCache::getInstance()->addImage(file);
    if (!tex) return nullptr;
    return createWithTexture(tex, rect);
}

RefPtr<Sprite> Sprite::createWithTexture(RefPtr<Texture2D> texture) { return createWithTexture(texture, {}); }

RefPtr<Sprite> Sprite::createWithTexture(RefPtr<Texture2D> texture, const Rect& rect, bool rotated) {
    RefPtr<Sprite> s(new Sprite());
    return s->initWithTexture(std::move(texture), rect, rotated) ? s : nullptr;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(RefPtr<SpriteFrame> frame) {
    RefPtr<Sprite> s(new Sprite());
    return s->initWithSpriteFrame(std::move(frame)) ? s : nullptr;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return Node::init();
}

bool Sprite::initWithFile(const std::string& file) {
    RefPtr<Texture2D> tex = TextureCache::getInstance()->addImage(file);
    // A failed load stops before initWithTexture, leaving the sprite without a texture.
    return tex && initWithTexture(tex);
}

bool Sprite::initWithTexture(RefPtr<Texture2D> texture, const Rect& rect, bool rotated) {
    if (!texture) return false;
    init();
    texture_ = std::move(texture);
    frameName_.clear();
    // Flips and offset are cleared before setTextureRect, because it computes the offset position
    // from them.
    flipX_ = flipY_ = false;
    unflippedOffset_ = {};
    // An empty rectangle stands for the whole texture.
    Rect r = rect.isEmpty() ? Rect({}, texture_->getContentSize()) : rect;
    setTextureRect(r, rotated, r.size);
    return true;
}

bool Sprite::initWithSpriteFrame(RefPtr<SpriteFrame> frame) {
    if (!frame) return false;
    init();
    setSpriteFrame(std::move(frame));
    return true;
}

void Sprite::setTexture(RefPtr<Texture2D> texture) {
    texture_ = std::move(texture);
    quadDirty_ = true;
    // The picture no longer comes from the named frame. The current rectangle is kept, and only an
    // empty one is widened to the whole texture.
    frameName_.clear();
    if (texture_ && rect_.isEmpty()) setTextureRect(Rect({}, texture_->getContentSize()));
}

void Sprite::setTexture(const std::string& file) {
    RefPtr<Texture2D> tex = TextureCache::getInstance()->addImage(file);
    // When the image cannot be loaded the sprite keeps the texture it has.
    if (tex) setTexture(tex);
}

void Sprite::setSpriteFrame(RefPtr<SpriteFrame> frame) {
    if (!frame) return;
    texture_ = frame->getTextureRef();
    // Set ahead of setTextureRect, whose call to updateOffset reads it.
    unflippedOffset_ = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    unflippedOffset_ = frame->getOffset();
    updateOffset();
    // The name goes in last and is what getSpriteFrame and dumpFields report; setTexture and
    // initWithTexture clear it.
    frameName_ = frame->getName();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    if (SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)) setSpriteFrame(f);
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Compares the texture by pointer plus the rectangle and rotation. Name, trim offset and
    // untrimmed size are ignored, so two frames over the same pixels both count as displayed.
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
           frame->isRotated() == rotated_;
}

RefPtr<SpriteFrame> Sprite::getSpriteFrame() const {
    // The unflipped offset is passed, so the frame describes the image itself and not this
    // sprite's flips. The content size stands in as the untrimmed size.
    RefPtr<SpriteFrame> f = SpriteFrame::create(texture_, rect_, rotated_, unflippedOffset_, contentSize_);
    if (f) f->setName(frameName_);
    return f;
}

void Sprite::setTextureRect(const Rect& rect) {
    // A plain rectangle has no trimming, so an offset left by an earlier frame must not shift it.
    unflippedOffset_ = {};
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    // Both the rectangle and the content size must be set before updateOffset, which centres one
    // in the other.
    setContentSize(untrimmedSize);
    updateOffset();
}

// The pixels' bottom-left inside the untrimmed box; flipping mirrors the offset too so a
// trimmed frame flips about the untrimmed centre.
void Sprite::updateOffset() {
    // For a 60 wide rectangle in a 100 wide box with offset 5, x is 20 + 5 = 25, leaving 15 on the
    // right. Flipped, it is 20 - 5 = 15, so the two margins change sides.
    Vec2 off = unflippedOffset_;
    if (flipX_) off.x = -off.x;
    if (flipY_) off.y = -off.y;
    offsetPosition_ = {(contentSize_.width - rect_.size.width) * 0.5f + off.x,
                       (contentSize_.height - rect_.size.height) * 0.5f + off.y};
    quadDirty_ = true;
}

void Sprite::setFlipX(bool flip) {
    flipX_ = flip;
    updateOffset();
}

void Sprite::setFlipY(bool flip) {
    flipY_ = flip;
    updateOffset();
}

void Sprite::localQuad(Vec2 pos[4], Vec2 uv[4]) const {
    // Fills both arrays in the order bottom-left, bottom-right, top-left, top-right; refreshQuad
    // here and ProgressTimer's vertexAt rely on that order.
    float x0 = offsetPosition_.x, y0 = offsetPosition_.y;
    float x1 = x0 + rect_.size.width, y1 = y0 + rect_.size.height;
    pos[0] = {x0, y0};
    pos[1] = {x1, y0};
    pos[2] = {x0, y1};
    pos[3] = {x1, y1};
    Size ts = texture_ ? texture_->getContentSize() : Size(1, 1);
    float w = rect_.size.width, h = rect_.size.height;
    // Upright frame points from its top-left: BL (0,h), BR (w,h), TL (0,0), TR (w,0).
    float left = flipX_ ? w : 0, right = flipX_ ? 0 : w;
    // Flipping swaps which side of the frame a corner samples. The positions stay ordered, and
    // their shift for trimmed frames is already in offsetPosition_.
    float bottom = flipY_ ? 0 : h, top = flipY_ ? h : 0;
    uv[0] = SpriteFrame::texCoord(rect_, rotated_, ts, {left, bottom});
    uv[1] = SpriteFrame::texCoord(rect_, rotated_, ts, {right, bottom});
    uv[2] = SpriteFrame::texCoord(rect_, rotated_, ts, {left, top});
    uv[3] = SpriteFrame::texCoord(rect_, rotated_, ts, {right, top});
}

// Upright frames vary u along x and v along y; a frame turned into its sheet swaps
// them, which decides which of BL's and TR's coordinates the other two corners take.
void Sprite::refreshQuad() {
    quadDirty_ = false;
    // Without a texture or with an empty rectangle there is nothing to draw, and draw returns
    // early until something marks the quad dirty again.
    hasQuad_ = texture_ && !rect_.isEmpty();
    if (!hasQuad_) return;
    Vec2 pos[4], uv[4];
    localQuad(pos, uv);
    // Two opposite corners are enough to keep, since the quad is a rectangle in local space; draw
    // derives the other two.
    quadX0_ = pos[0].x;
    quadY0_ = pos[0].y;
    quadX1_ = pos[3].x;
    quadY1_ = pos[3].y;
    uvBL_ = uv[0];
    uvTR_ = uv[3];
    uvTurned_ = rotated_;
}

void Sprite::onDisplayedColorChanged() {
    // Premultiplied colour is worked out here so that draw only copies it. With opacity 128 a
    // channel of 200 becomes 200 * 128 / 255 = 100.
    unsigned a = displayedOpacity_;
    vertexColor_[0] = uint8_t(displayedColor_.r * a / 255);
    vertexColor_[1] = uint8_t(displayedColor_.g * a / 255);
    vertexColor_[2] = uint8_t(displayedColor_.b * a / 255);
    vertexColor_[3] = uint8_t(a);
}

void Sprite::draw(RenderContext& ctx) {
    // This must come before the test of hasQuad_, which is only current once the refresh has run.
    if (quadDirty_) refreshQuad();
    if (!hasQuad_) return;
    Vertex* v = ctx.renderer.reserveQuad(texture_->id(ctx.renderer), blend_);
    if (!v) return;
    const AffineTransform& m = world_;
    const uint8_t r = vertexColor_[0], g = vertexColor_[1], b = vertexColor_[2], a = vertexColor_[3];
    // The four corners share two x and two y terms each.
    float ax0 = m.a * quadX0_ + m.tx, ax1 = m.a * quadX1_ + m.tx;
    // The translation is added in the ax and bx terms only; adding it to the cy and dy terms as
    // well would count it twice in each corner.
    float bx0 = m.b * quadX0_ + m.ty, bx1 = m.b * quadX1_ + m.ty;
    float cy0 = m.c * quadY0_, cy1 = m.c * quadY1_;
    float dy0 = m.d * quadY0_, dy1 = m.d * quadY1_;
    // An upright bottom-right corner takes u from the top-right and v from the bottom-left; in a
    // turned frame the two sources change places.
    Vec2 uvBR = uvTurned_ ? Vec2(uvBL_.x, uvTR_.y) : Vec2(uvTR_.x, uvBL_.y);
    Vec2 uvTL = uvTurned_ ? Vec2(uvTR_.x, uvBL_.y) : Vec2(uvBL_.x, uvTR_.y);
    v[0] = {ax0 + cy0, bx0 + dy0, r, g, b, a, uvBL_.x, uvBL_.y};
    v[1] = {ax1 + cy0, bx1 + dy0, r, g, b, a, uvBR.x, uvBR.y};
    v[2] = {ax0 + cy1, bx0 + dy1, r, g, b, a, uvTL.x, uvTL.y};
    v[3] = {ax1 + cy1, bx1 + dy1, r, g, b, a, uvTR_.x, uvTR_.y};
}

std::string Sprite::textureFileName() const {
    if (!texture_) return {};
    const std::string& key = texture_->key();
    // Report the name under the resource root, as the game spelled it.
    const std::string& root = FileUtils::getInstance()->getResourceRoot();
    std::string name = key;
    // rfind with position 0 matches only at the start, so it serves as a prefix test. With root
    // "/res" and search path "hd", the key "/res/hd/a.png" becomes "/hd/a.png", then "hd/a.png"
    // and finally "a.png".
    if (!root.empty() && name.rfind(root, 0) == 0) name = name.substr(root.size());
    while (!name.empty() && name[0] == '/') name.erase(0, 1);
    for (const std::string& sp : FileUtils::getInstance()->getSearchPaths()) {
        std::string prefix = sp;
        // The slash makes the prefix end at a folder, so "hd" does not cut into "hdx/a.png".
        if (!prefix.empty() && prefix.back() != '/') prefix += '/';
        if (!prefix.empty() && name.rfind(prefix, 0) == 0) {
            name = name.substr(prefix.size());
            // Only the first matching search path is removed, so their order decides when several
            // fit.
            break;
        }
    }
    return name;
}

void Sprite::dumpFields(nlohmann::json& out) const {
    out["texture"] = textureFileName();
    if (!frameName_.empty()) out["frame"] = frameName_;
    out["rect"] = {rect_.origin.x, rect_.origin.y, rect_.size.width, rect_.size.height};
    // Flips appear in the dump only when set, while texture and rect are written even for a sprite
    // without a texture.
    if (flipX_) out["flipX"] = true;
    if (flipY_) out["flipY"] = true;
}

} // namespace eng
