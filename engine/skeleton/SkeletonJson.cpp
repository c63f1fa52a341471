/*
 * Converts the text of a Spine JSON export into SkeletonData, with names resolved to indices and
 * region quads already computed. The parse entry point builds the JSON tree and hands it to a
 * Reader, which goes through bones, slots, skins, events and animations in that order, because
 * each stage looks up names stored by earlier ones. Faults in the structure of bones or slots
 * throw and end in an error string. Unsupported or unmatched content is mostly counted as notes
 * while reading goes on. The load scale is applied here to lengths and positions, and not to
 * angles or scale factors.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/skeleton/Atlas.h"

namespace eng::skel {
namespace {

using json = nlohmann::json;

// Parsing throws this internally for faults that make the file unusable; parse() turns
// it into the error string.
struct BadSkeleton : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A value of the wrong type counts as missing. When j is not an object, find() gives end(), so the
// default comes back in that case too.
float num(const json& j, const char* key, float def) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : def;
}

std::string str(const json& j, const char* key, const std::string& def = {}) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : def;
}

// Each channel is a pair of hex digits, and a pair that is absent or not fully hex becomes 255. So
// "ff8000" gives 1, 128/255, 0 and, with no alpha pair, an alpha of 1.
Color4F parseColor(const std::string& hex) {
    auto byteAt = [&](size_t i) {
        if (hex.size() < i + 2) return 255;
        char* end = nullptr;
        std::string part = hex.substr(i, 2);
        long v = std::strtol(part.c_str(), &end, 16);
        return end == part.c_str() + 2 ? int(v) : 255;
    };
    return {byteAt(0) / 255.0f, byteAt(2) / 255.0f, byteAt(4) / 255.0f, byteAt(6) / 255.0f};
}

Color4F colorField(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? parseColor(it->get<std::string>()) : Color4F{};
}

Curve readCurve(const json& key) {
    auto it = key.find("curve");
    if (it == key.end()) return Curve::linear();
    if (it->is_string()) return it->get<std::string>() == "stepped" ? Curve::stepped() : Curve::linear();
    if (it->is_number())
        return Curve::bezier(it->get<float>(), num(key, "c2", 0), num(key, "c3", 1), num(key, "c4", 1));
    if (it->is_array() && it->size() >= 4 && (*it)[0].is_number() && (*it)[1].is_number() &&
        (*it)[2].is_number() && (*it)[3].is_number())
        return Curve::bezier((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                             (*it)[3].get<float>());
    return Curve::linear();
}

// Returns a reference into the document, or to a static empty array that outlives the call, so
// callers can loop over the result without checking that the field exists. The document must
// outlive the reference.
const json& arrayField(const json& j, const char* key) {
    static const json empty = json::array();
    auto it = j.find(key);
    return it != j.end() && it->is_array() ? *it : empty;
}

const json& objectField(const json& j, const char* key) {
    static const json empty = json::object();
    auto it = j.find(key);
    return it != j.end() && it->is_object() ? *it : empty;
}

// Holds the state of one parse: the skeleton being built and a count of skipped things by
// description. The atlas may be null, in which case no region gets a page. It is not owned and
// must stay alive during read().
class Reader {
public:
    Reader(const Atlas* atlas, float scale) : atlas_(atlas), scale_(scale) {}

    std::shared_ptr<SkeletonData> read(const json& root);
    std::string notes() const;

private:
    void readMeta(const json& root);
    void readBones(const json& root);
    void readSlots(const json& root);
    void readSkins(const json& root);
    void readSkin(const json& slotsMap);
    void readRegion(SlotData& slot, const std::string& name, const json& att);
    void readEvents(const json& root);
    void readAnimation(const std::string& name, const json& anim);
    void readBoneTimelines(Animation& a, const json& bones);
    void readSlotTimelines(Animation& a, const json& slots);
    void readDrawOrder(Animation& a, const json& keys);
    void readEventKeys(Animation& a, const json& keys);
    void note(const std::string& what) { ++skipped_[what]; }

    const Atlas* atlas_;
    float scale_;
    std::shared_ptr<SkeletonData> data_ = std::make_shared<SkeletonData>();
    std::map<std::string, int> skipped_;
};

// The order matters. Slots look up bones, skins look up slots, and animations look up bones,
// slots, their attachments and events; a stage moved ahead of its source would find no names.
std::shared_ptr<SkeletonData> Reader::read(const json& root) {
    if (!root.is_object()) throw BadSkeleton("the document is not a JSON object");
    readMeta(root);
    readBones(root);
    readSlots(root);
    readSkins(root);
    readEvents(root);
    for (const auto& [name, anim] : objectField(root, "animations").items())
        if (anim.is_object()) readAnimation(name, anim);
    // Counts one note per kind of constraint, however many the array lists.
    for (const char* key : {"ik", "transform", "path"})
        if (!arrayField(root, key).empty()) note(std::string(key) + " constraints");
    return data_;
}

// Joins the counts in alphabetical order of their text, for example "skipped mesh attachments (3),
// skin red (1)". The result is empty when nothing was noted.
std::string Reader::notes() const {
    std::string out;
    for (const auto& [what, count] : skipped_)
        out += (out.empty() ? "" : ", ") + what + " (" + std::to_string(count) + ")";
    return out.empty() ? out : "skipped " + out;
}

void Reader::readMeta(const json& root) {
    const json& meta = objectField(root, "skeleton");
    data_->version = str(meta, "spine");
    data_->hash = str(meta, "hash");
    data_->x = num(meta, "x", 0) * scale_;
    data_->y = num(meta, "y", 0) * scale_;
    data_->width = num(meta, "width", 0) * scale_;
    data_->height = num(meta, "height", 0) * scale_;
    // rfind with position 0 tests only the start of the string. A different major version adds a
    // note but does not stop the read, and a missing version adds none.
    if (!data_->version.empty() && data_->version.rfind("3.", 0) != 0)
        note("version " + data_->version + " read as 3.8");
}

void Reader::readBones(const json& root) {
    for (const auto& b : arrayField(root, "bones")) {
        BoneData bone;
        bone.name = str(b, "name");
        if (bone.name.empty()) throw BadSkeleton("a bone has no name");
        std::string parent = str(b, "parent");
        if (!parent.empty()) {
            // Only bones already stored can be found, so a parent listed after its child, or a
            // bone naming itself, is rejected. As a result a parent's index is lower than its
            // child's, and one forward pass can compute parents first.
            bone.parent = data_->findBone(parent);
            if (bone.parent < 0) throw BadSkeleton("bone " + bone.name + " has unknown parent " + parent);
        }
        bone.length = num(b, "length", 0) * scale_;
        bone.x = num(b, "x", 0) * scale_;
        bone.y = num(b, "y", 0) * scale_;
        bone.rotation = num(b, "rotation", 0);
        bone.scaleX = num(b, "scaleX", 1);
        bone.scaleY = num(b, "scaleY", 1);
        bone.shearX = num(b, "shearX", 0);
        bone.shearY = num(b, "shearY", 0);
        static const std::map<std::string, TransformMode> modes = {
            {"normal", TransformMode::Normal},
            {"onlyTranslation", TransformMode::OnlyTranslation},
            {"noRotationOrReflection", TransformMode::NoRotationOrReflection},
            {"noScale", TransformMode::NoScale},
            {"noScaleOrReflection", TransformMode::NoScaleOrReflection}};
        std::string mode = str(b, "transform", "normal");
        // An unknown mode leaves the bone at Normal and is noted.
        auto found = modes.find(mode);
        if (found != modes.end()) bone.transform = found->second;
        else note("transform mode " + mode);
        data_->bones.push_back(std::move(bone));
    }
    if (data_->bones.empty()) throw BadSkeleton("no bones");
}

void Reader::readSlots(const json& root) {
    static const std::map<std::string, BlendMode> blends = {{"normal", BlendMode::Normal},
                                                            {"additive", BlendMode::Additive},
                                                            {"multiply", BlendMode::Multiply},
                                                            {"screen", BlendMode::Screen}};
    for (const auto& s : arrayField(root, "slots")) {
        SlotData slot;
        slot.name = str(s, "name");
        std::string bone = str(s, "bone");
        slot.bone = data_->findBone(bone);
        // A slot without a valid bone has no place to be drawn, so the whole file is rejected. An
        // unknown blend name, in contrast, quietly becomes Normal.
        if (slot.name.empty() || slot.bone < 0)
            throw BadSkeleton("slot " + slot.name + " has unknown bone " + bone);
        slot.color = colorField(s, "color");
        slot.attachmentName = str(s, "attachment");
        auto blend = blends.find(str(s, "blend", "normal"));
        slot.blend = blend != blends.end() ? blend->second : BlendMode::Normal;
        if (s.contains("dark")) note("two-colour tint");
        data_->slots.push_back(std::move(slot));
    }
}

// 3.8 writes skins as an array of {name, attachments}; earlier exports as an object keyed
// by skin name.
void Reader::readSkins(const json& root) {
    auto it = root.find("skins");
    if (it != root.end() && it->is_array()) {
        for (const auto& skin : *it) {
            if (str(skin, "name") == "default") readSkin(objectField(skin, "attachments"));
            else note("skin " + str(skin, "name"));
        }
    } else if (it != root.end() && it->is_object()) {
        for (const auto& [name, slots] : it->items()) {
            if (name == "default" && slots.is_object()) readSkin(slots);
            else note("skin " + name);
        }
    }
    // Setup attachments can be resolved only now, since the slots' attachment lists were empty
    // until the skins were read. A name that matches no stored region, such as that of a skipped
    // mesh, gives -1.
    for (auto& slot : data_->slots)
        if (!slot.attachmentName.empty()) slot.attachment = slot.findAttachment(slot.attachmentName);
}

void Reader::readSkin(const json& slotsMap) {
    for (const auto& [slotName, atts] : slotsMap.items()) {
        int slot = data_->findSlot(slotName);
        if (slot < 0 || !atts.is_object()) {
            note("skin entries of unknown slots");
            continue;
        }
        for (const auto& [name, att] : atts.items()) {
            if (!att.is_object()) continue;
            // The exporter may omit the type for plain regions, so a missing one means "region".
            std::string type = str(att, "type", "region");
            if (type == "region") readRegion(data_->slots[size_t(slot)], name, att);
            else note(type + " attachments");
        }
    }
}

// Places the packed (trimmed) part of the region inside the attachment's width x height
// box, then rotates, scales and moves the box into bone space.
void computeQuad(RegionAttachment& r, const AtlasRegion* region) {
    // Trimming example: with r.width 100, originalWidth 200, offsetX 20 and a packed width of 120,
    // sx is 0.5, left becomes -50 + 10 = -40 and right -40 + 60 = 20. r.width already includes the
    // load scale, so sx carries it to the offsets. With no region or no original size the full box
    // is used, which also avoids dividing by zero.
    float left = -r.width / 2, bottom = -r.height / 2, right = r.width / 2, top = r.height / 2;
    if (region && region->originalWidth > 0 && region->originalHeight > 0) {
        float sx = r.width / float(region->originalWidth), sy = r.height / float(region->originalHeight);
        left += float(region->offsetX) * sx;
        bottom += float(region->offsetY) * sy;
        right = left + float(region->width) * sx;
        top = bottom + float(region->height) * sy;
    }
    float rad = r.rotation * 3.14159265358979323846f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
    const float corners[4][2] = {{left, bottom}, {right, bottom}, {left, top}, {right, top}};
    // Scale comes first, then rotation, then the move. A corner at (10, 0) with scaleX 2, rotation
    // 90 and position (5, 0) goes to (20, 0), then (0, 20), then (5, 20).
    for (int i = 0; i < 4; ++i) {
        float lx = corners[i][0] * r.scaleX, ly = corners[i][1] * r.scaleY;
        r.offset[i * 2] = lx * cs - ly * sn + r.x;
        r.offset[i * 2 + 1] = lx * sn + ly * cs + r.y;
    }
    if (!region) return;
    float u = region->u, v = region->v, u2 = region->u2, v2 = region->v2;
    // A rotated region lies turned a quarter counter-clockwise on the page: the image's
    // top edge runs down the left side of the packed rectangle.
    const float upright[8] = {u, v2, u2, v2, u, v, u2, v};
    // Pairs follow the corner order of offset. Here the top-left corner takes (u, v2) and the
    // top-right (u, v), so the image's top edge runs up the left side of the packed rectangle.
    // Changing the corner order means changing both tables and the corners array together.
    const float rotated[8] = {u2, v2, u2, v, u, v2, u, v};
    std::copy_n(region->rotate ? rotated : upright, 8, r.uvs);
}

void Reader::readRegion(SlotData& slot, const std::string& name, const json& att) {
    RegionAttachment r;
    r.name = name;
    // The region name falls back from "path" to "name" to the key in the skin.
    r.path = str(att, "path", str(att, "name", name));
    r.x = num(att, "x", 0) * scale_;
    r.y = num(att, "y", 0) * scale_;
    r.rotation = num(att, "rotation", 0);
    r.scaleX = num(att, "scaleX", 1);
    r.scaleY = num(att, "scaleY", 1);
    // The default of 32 is in file units, so it is multiplied by the load scale like a written
    // size.
    r.width = num(att, "width", 32) * scale_;
    r.height = num(att, "height", 32) * scale_;
    r.color = colorField(att, "color");
    // A region missing from the atlas is still stored, with page -1 and a full-size quad. Its name
    // therefore still resolves for the setup pose and for attachment keys.
    const AtlasRegion* region = atlas_ ? atlas_->findRegion(r.path) : nullptr;
    if (region) r.page = region->page;
    else note("regions missing from the atlas");
    computeQuad(r, region);
    slot.attachments.push_back(std::move(r));
}

void Reader::readEvents(const json& root) {
    for (const auto& [name, e] : objectField(root, "events").items()) {
        EventData ev;
        ev.name = name;
        // An event whose value is not an object is kept with default values, so that keys naming
        // it still resolve.
        if (e.is_object()) {
            ev.intValue = int(std::lround(num(e, "int", 0)));
            ev.floatValue = num(e, "float", 0);
            ev.stringValue = str(e, "string");
        }
        data_->events.push_back(std::move(ev));
    }
}

void Reader::readAnimation(const std::string& name, const json& anim) {
    Animation a;
    a.name = name;
    readBoneTimelines(a, objectField(anim, "bones"));
    readSlotTimelines(a, objectField(anim, "slots"));
    // Both spellings of the field are accepted, and "drawOrder" wins if the two are present.
    readDrawOrder(a,
                  anim.contains("drawOrder") ? arrayField(anim, "drawOrder") : arrayField(anim, "draworder"));
    readEventKeys(a, arrayField(anim, "events"));
    for (const char* key : {"deform", "ik", "transform", "paths"})
        if (anim.contains(key)) note(std::string(key) + " timelines");
    data_->animations.push_back(std::move(a));
}

// Key lists are sorted by time (stable), as the exporter writes them; a hand-written file
// out of order still plays in time order.
std::vector<const json*> sortedKeys(const json& keys) {
    // Holds pointers to the keys rather than copies, so the list must not outlive the document.
    // Entries that are not objects are dropped, and a key without a time counts as time 0.
    std::vector<const json*> out;
    for (const auto& k : keys)
        if (k.is_object()) out.push_back(&k);
    std::stable_sort(out.begin(), out.end(),
                     [](const json* a, const json* b) { return num(*a, "time", 0) < num(*b, "time", 0); });
    return out;
}

void Reader::readBoneTimelines(Animation& a, const json& bones) {
    using Kind = BoneTimeline::Kind;
    static const std::map<std::string, Kind> kinds = {{"rotate", Kind::Rotate},
                                                      {"translate", Kind::Translate},
                                                      {"scale", Kind::Scale},
                                                      {"shear", Kind::Shear}};
    for (const auto& [boneName, timelines] : bones.items()) {
        int bone = data_->findBone(boneName);
        if (bone < 0 || !timelines.is_object()) {
            note("timelines of unknown bones");
            continue;
        }
        for (const auto& [type, keys] : timelines.items()) {
            auto kind = kinds.find(type);
            if (kind == kinds.end() || !keys.is_array()) {
                note("bone timeline " + type);
                continue;
            }
            BoneTimeline tl;
            tl.bone = bone;
            tl.kind = kind->second;
            // A missing axis must leave the setup pose unchanged: 1 for scale, 0 for the rest.
            // Only translations are lengths, so only they take the load scale.
            float def = tl.kind == Kind::Scale ? 1.0f : 0.0f;
            float unit = tl.kind == Kind::Translate ? scale_ : 1.0f;
            for (const json* k : sortedKeys(keys)) {
                tl.times.push_back(num(*k, "time", 0));
                // Every kind stores two values per key, so key i is at values[2 * i] and values[2
                // * i + 1]. Rotation has one number and fills the second place with 0 to keep that
                // layout.
                if (tl.kind == Kind::Rotate) {
                    tl.values.push_back(num(*k, "angle", num(*k, "value", 0)));
                    tl.values.push_back(0);
                } else {
                    tl.values.push_back(num(*k, "x", def) * unit);
                    tl.values.push_back(num(*k, "y", def) * unit);
                }
                tl.curves.push_back(readCurve(*k));
            }
            // An empty timeline is dropped before back() is called on it, which would be
            // undefined. As the keys are sorted, back() is the latest time, and the animation
            // lasts until the latest one among its timelines.
            if (tl.times.empty()) continue;
            a.duration = std::max(a.duration, tl.times.back());
            a.boneTimelines.push_back(std::move(tl));
        }
    }
}

void Reader::readSlotTimelines(Animation& a, const json& slots) {
    for (const auto& [slotName, timelines] : slots.items()) {
        int slot = data_->findSlot(slotName);
        if (slot < 0 || !timelines.is_object()) {
            note("timelines of unknown slots");
            continue;
        }
        // The slot list no longer grows once animations are read, so this reference stays valid
        // through the loop.
        const SlotData& sd = data_->slots[size_t(slot)];
        for (const auto& [type, keys] : timelines.items()) {
            if (!keys.is_array()) continue;
            if (type == "attachment") {
                AttachmentTimeline tl;
                tl.slot = slot;
                for (const json* k : sortedKeys(keys)) {
                    tl.times.push_back(num(*k, "time", 0));
                    std::string name = str(*k, "name");
                    // A key with no name clears the slot. A name that is not among the slot's
                    // stored regions gives -1 as well, so a switch to an unsupported attachment
                    // shows nothing instead of keeping the old image.
                    tl.attachments.push_back(name.empty() ? -1 : sd.findAttachment(name));
                }
                if (tl.times.empty()) continue;
                a.duration = std::max(a.duration, tl.times.back());
                a.attachmentTimelines.push_back(std::move(tl));
            } else if (type == "color") {
                ColorTimeline tl;
                tl.slot = slot;
                for (const json* k : sortedKeys(keys)) {
                    tl.times.push_back(num(*k, "time", 0));
                    tl.colors.push_back(colorField(*k, "color"));
                    tl.curves.push_back(readCurve(*k));
                }
                if (tl.times.empty()) continue;
                a.duration = std::max(a.duration, tl.times.back());
                a.colorTimelines.push_back(std::move(tl));
            } else {
                note("slot timeline " + type);
            }
        }
    }
}

// Each key lists the slots that move and by how much; the rest keep their relative order
// and fill the places left free.
void Reader::readDrawOrder(Animation& a, const json& keys) {
    // Slot indices are the base order that offsets refer to. With four slots and slot 0 moved by
    // 2, order[2] becomes 0, the unchanged slots are 1, 2, 3, and filling the gaps from the back
    // gives 1, 2, 0, 3.
    const int n = int(data_->slots.size());
    for (const json* k : sortedKeys(keys)) {
        std::vector<std::pair<int, int>> moves;
        for (const auto& o : arrayField(*k, "offsets")) {
            int slot = data_->findSlot(str(o, "slot"));
            if (slot >= 0) moves.emplace_back(slot, int(std::lround(num(o, "offset", 0))));
        }
        // The walk below counts only upward through the slots, so the moves are first put in slot
        // order.
        std::sort(moves.begin(), moves.end());
        std::vector<int> order;
        if (!moves.empty()) {
            order.assign(size_t(n), -1);
            std::vector<int> unchanged;
            int original = 0;
            bool ok = true;
            for (auto [slot, offset] : moves) {
                while (original != slot) unchanged.push_back(original++);
                int to = original + offset;
                // A target outside the slot range, or one already taken, makes the whole key
                // invalid. With four slots, moving slot 3 by 1 gives target 4 and is refused.
                if (to < 0 || to >= n || order[size_t(to)] != -1) {
                    ok = false;
                    break;
                }
                order[size_t(to)] = original++;
            }
            while (ok && original < n) unchanged.push_back(original++);
            for (int i = n - 1, u = int(unchanged.size()); ok && i >= 0; --i)
                if (order[size_t(i)] == -1)
                    order[size_t(i)] = u > 0 ? unchanged[size_t(--u)] : (ok = false, 0);
            if (!ok) {
                note("invalid draw-order keys");
                order.clear();
            }
        }
        // The time is stored even when the order is empty, whether because no slot moves or
        // because the key was invalid. This keeps times and orders the same length and lets the
        // key count toward the duration.
        a.drawOrder.times.push_back(num(*k, "time", 0));
        a.drawOrder.orders.push_back(std::move(order));
        a.duration = std::max(a.duration, a.drawOrder.times.back());
    }
}

void Reader::readEventKeys(Animation& a, const json& keys) {
    for (const json* k : sortedKeys(keys)) {
        // Keys of unknown events are skipped before the duration is updated, so they do not
        // lengthen the animation.
        int ev = data_->findEvent(str(*k, "name"));
        if (ev < 0) {
            note("keys of unknown events");
            continue;
        }
        const EventData& d = data_->events[size_t(ev)];
        EventKey key;
        key.time = num(*k, "time", 0);
        key.event = ev;
        // Values the key leaves out are copied from the event's definition, so a fired key needs
        // no second lookup for its defaults.
        key.intValue = int(std::lround(num(*k, "int", float(d.intValue))));
        key.floatValue = num(*k, "float", d.floatValue);
        key.stringValue = str(*k, "string", d.stringValue);
        a.duration = std::max(a.duration, key.time);
        a.events.push_back(std::move(key));
    }
}

} // namespace

std::shared_ptr<SkeletonData> SkeletonJson::parse(const std::string& text, const Atlas* atlas, float scale,
                                                  std::string* error, std::string* notes) {
    // With exceptions turned off, a syntax error comes back as a discarded value, which is checked
    // before any field is read.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        if (error) *error = "not valid JSON";
        return nullptr;
    }
    // Catches BadSkeleton and any other standard exception, so a failed read reaches the caller as
    // null with a message. Notes are written only on success. Names and texture coordinates are
    // copied into the data, so the JSON tree can go when this returns.
    try {
        Reader reader(atlas, scale);
        auto data = reader.read(root);
        if (notes) *notes = reader.notes();
        return data;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

} // namespace eng::skel
