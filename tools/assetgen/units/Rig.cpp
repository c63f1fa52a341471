/*
 * Holds a skeleton as lists of named bones, slots and animations and exports it as Spine 3.8 JSON,
 * an atlas and a PNG page. Bones are added first, then the slots on them, then animations; settle
 * belongs after the last animation and write at the end. Names link these lists, and bone, slot
 * and settle throw when a bone is missing. Bone and part lengths stay in design units until write
 * scales them by unitScale_, and pixel sizes also take density_.
 */
#include "units/Rig.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "units/RegionPacker.h"
#include "units/RigPoser.h"

namespace assetgen::units {
namespace {
using Json = nlohmann::ordered_json;

void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Leaves out a value that rounds to 0, such as 0.004, because Spine takes 0 for these keys when
// they are absent.
void putIf(Json& j, const char* key, double v, double step = 0.01) {
    const double r = rounded(v, step);
    if (r != 0) j[key] = r;
}
} // namespace

Rig::Rig(std::string name, double unitScale, double density)
    : name_(std::move(name)), unitScale_(unitScale), density_(density) {
    // The root sits at index 0 with an empty parent, so the first call to bone has something to
    // attach to and the parent check can hold for every added bone.
    bones_.push_back({"root", "", 0, 0, 0, 0});
}

Rig& Rig::bone(const std::string& name, const std::string& parent, double x, double y, double rotation,
               double length) {
    if (boneIndex(parent) < 0)
        throw std::logic_error(name_ + ": bone " + name + " before its parent " + parent);
    bones_.push_back({name, parent, x, y, rotation, length});
    return *this;
}

Rig& Rig::slot(const std::string& name, const std::string& bone, std::vector<RigPart> parts) {
    // The name is copied before parts is moved from on the next line. An empty one means the slot
    // starts without an attachment.
    std::string setup = parts.empty() ? "" : parts.front().name;
    return slot(name, bone, std::move(parts), std::move(setup));
}

Rig& Rig::slot(const std::string& name, const std::string& bone, std::vector<RigPart> parts,
               std::string setup) {
    if (boneIndex(bone) < 0) throw std::logic_error(name_ + ": slot " + name + " on unknown bone " + bone);
    slots_.push_back({name, bone, std::move(setup), std::move(parts)});
    return *this;
}

RigAnimation& Rig::animation(const std::string& name) {
    for (auto& a : animations_)
        if (a.name() == name) return a;
    animations_.emplace_back(name);
    return animations_.back();
}

void Rig::alias(const std::string& name, const std::string& of) {
    const RigAnimation* src = findAnimation(of);
    if (!src) throw std::logic_error(name_ + ": alias of unknown animation " + of);
    // The copy is a snapshot: keys added to the source afterwards do not reach the alias.
    RigAnimation copy = *src;
    copy.rename(name);
    animations_.push_back(std::move(copy));
}

// Spine leaves a channel as the previous animation set it when the next one does not key it. The
// first pass therefore notes which channels are keyed anywhere, and the second gives each
// animation a setup key at time 0 for those it lacks: if walking rotates t1 and another animation
// does not, that one gets a rotation of 0. Animations in keep get no keys added but still count in
// the first pass. Animations added later are not covered.
void Rig::settle(const std::vector<std::string>& keep) {
    struct Used {
        bool rotate = false, translate = false, scale = false;
    };
    std::vector<Used> bones(bones_.size());
    std::vector<std::pair<bool, bool>> slots(slots_.size()); // colour, attachment
    for (auto& a : animations_) {
        for (auto& t : a.bones()) {
            const int i = boneIndex(t.bone);
            if (i < 0) throw std::logic_error(name_ + ": " + a.name() + " keys unknown bone " + t.bone);
            bones[i].rotate |= !t.rotate.empty();
            bones[i].translate |= !t.translate.empty();
            bones[i].scale |= !t.scale.empty();
        }
        for (auto& t : a.slots())
            for (size_t i = 0; i < slots_.size(); ++i)
                if (slots_[i].name == t.slot) {
                    slots[i].first |= !t.color.empty();
                    slots[i].second |= !t.attachment.empty();
                }
    }
    auto has = [](const RigAnimation& a, const std::string& bone, int kind) {
        for (auto& t : a.bones())
            if (t.bone == bone)
                return kind == 0 ? !t.rotate.empty() : kind == 1 ? !t.translate.empty() : !t.scale.empty();
        return false;
    };
    auto hasSlot = [](const RigAnimation& a, const std::string& slot, bool color) {
        for (auto& t : a.slots())
            if (t.slot == slot) return color ? !t.color.empty() : !t.attachment.empty();
        return false;
    };
    for (auto& a : animations_) {
        if (std::find(keep.begin(), keep.end(), a.name()) != keep.end()) continue;
        for (size_t i = 0; i < bones_.size(); ++i) {
            const auto& n = bones_[i].name;
            // Bone keys are relative to the setup pose: 0 adds nothing to rotation or position,
            // and a scale of 1 multiplies by one.
            if (bones[i].rotate && !has(a, n, 0)) a.rotate(n, {{0, 0}});
            if (bones[i].translate && !has(a, n, 1)) a.translate(n, {{0, 0, 0}});
            if (bones[i].scale && !has(a, n, 2)) a.scale(n, {{0, 1, 1}});
        }
        for (size_t i = 0; i < slots_.size(); ++i) {
            const auto& n = slots_[i].name;
            // White is the setup colour, because write puts no colour on a slot.
            if (slots[i].first && !hasSlot(a, n, true)) a.color(n, {{0, tone::white}});
            if (slots[i].second && !hasSlot(a, n, false)) a.attachment(n, {{0, slots_[i].setup}});
        }
    }
}

const RigAnimation* Rig::findAnimation(const std::string& name) const {
    for (auto& a : animations_)
        if (a.name() == name) return &a;
    return nullptr;
}

const RigPart* Rig::findPart(const RigSlot& slot, const std::string& name) const {
    for (auto& p : slot.parts)
        if (p.name == name) return &p;
    return nullptr;
}

int Rig::boneIndex(const std::string& name) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return static_cast<int>(i);
    return -1;
}

int Rig::pixelsW(const RigPart& p) const {
    // Rounds up so that no part loses a fraction of a pixel. The 1e-6 absorbs floating-point
    // noise, so 20.0000001 stays 20 instead of becoming 21, and the minimum of 1 keeps a tiny part
    // from getting an empty region.
    return std::max(1, static_cast<int>(std::ceil(p.w * unitScale_ * density_ - 1e-6)));
}
int Rig::pixelsH(const RigPart& p) const {
    return std::max(1, static_cast<int>(std::ceil(p.h * unitScale_ * density_ - 1e-6)));
}

void Rig::write(const Context& ctx, const std::string& stem) const {
    // Regions in slot order; names are unique across the rig.
    std::vector<const RigPart*> parts;
    std::set<std::string> names;
    for (auto& s : slots_)
        for (auto& p : s.parts) {
            // The atlas has one flat list of region names, so two slots may not use the same part
            // name.
            if (!names.insert(p.name).second) throw std::logic_error(name_ + ": duplicate part " + p.name);
            parts.push_back(&p);
        }
    std::vector<PackedRect> sizes, placed;
    // Sizes are listed in the order of parts, so placed[i] is the region of parts[i] in both loops
    // below.
    for (auto* p : parts) sizes.push_back({0, 0, pixelsW(*p), pixelsH(*p)});
    int pageW = 0, pageH = 0;
    // The 2 pixels of padding keep linear filtering from picking up colour from a neighbouring
    // region.
    if (!RegionPacker::pack(sizes, 2, pageW, pageH, placed))
        throw std::runtime_error(name_ + ": page overflow");

    const std::string file = std::filesystem::path(stem).filename().string() + ".png";
    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW, pageH);
    cairo_t* cr = cairo_create(page);
    for (size_t i = 0; i < parts.size(); ++i) {
        const auto& r = placed[i];
        cairo_save(cr);
        cairo_translate(cr, r.x, r.y);
        cairo_rectangle(cr, 0, 0, r.w, r.h);
        cairo_clip(cr);
        // Stretches part units to fill the rounded-up region exactly, so the two axes can differ
        // slightly: 10.2 units in 11 pixels scale by about 1.08. Painting outside the part's box
        // is cut by the clip.
        cairo_scale(cr, r.w / parts[i]->w, r.h / parts[i]->h);
        PartPainter painter(cr);
        parts[i]->paint(painter);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(page);
    const auto pngPath = prepare(ctx, stem + ".png");
    const cairo_status_t status = cairo_surface_write_to_png(page, pngPath.c_str());
    // The surface is released before the status is tested, so the throw does not leak it.
    cairo_surface_destroy(page);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + pngPath.string());

    std::ostringstream atlas;
    atlas << "\n"
          << file << "\nsize: " << pageW << "," << pageH
          << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (size_t i = 0; i < parts.size(); ++i) {
        const auto& r = placed[i];
        // orig equals size and the offset is 0 because regions are stored whole, without trimmed
        // borders.
        atlas << parts[i]->name << "\n  rotate: false\n  xy: " << r.x << ", " << r.y << "\n  size: " << r.w
              << ", " << r.h << "\n  orig: " << r.w << ", " << r.h << "\n  offset: 0, 0\n  index: -1\n";
    }
    writeText(prepare(ctx, stem + ".atlas"), atlas.str());

    Json root;
    RigPoser poser(*this);
    double x0, y0, x1, y1;
    poser.bounds(x0, y0, x1, y1);
    Json skel;
    skel["hash"] = name_;
    skel["spine"] = "3.8.99";
    skel["x"] = rounded(x0);
    skel["y"] = rounded(y0);
    skel["width"] = rounded(x1 - x0);
    skel["height"] = rounded(y1 - y0);
    skel["images"] = "./";
    skel["audio"] = "";
    root["skeleton"] = skel;

    Json bones = Json::array();
    // Bones go out in the order they were added, which puts parents before children as Spine
    // requires.
    for (auto& b : bones_) {
        Json jb;
        jb["name"] = b.name;
        if (!b.parent.empty()) jb["parent"] = b.parent;
        putIf(jb, "length", b.length * unitScale_);
        putIf(jb, "rotation", b.rotation);
        putIf(jb, "x", b.x * unitScale_);
        putIf(jb, "y", b.y * unitScale_);
        bones.push_back(jb);
    }
    root["bones"] = bones;

    Json slots = Json::array();
    Json attachments = Json::object();
    for (auto& s : slots_) {
        Json js;
        js["name"] = s.name;
        js["bone"] = s.bone;
        // Without this key the slot shows nothing in the setup pose.
        if (!s.setup.empty()) js["attachment"] = s.setup;
        slots.push_back(js);
        Json forSlot = Json::object();
        for (auto& p : s.parts) {
            Json a;
            putIf(a, "x", p.x * unitScale_);
            putIf(a, "y", p.y * unitScale_);
            putIf(a, "rotation", p.rotation);
            // The size comes from the rounded pixels, not from p.w, so that the image is shown at
            // its drawn scale: 10.2 units at unit scale 1 and density 2 take 21 pixels and are
            // written as 10.5.
            a["width"] = rounded(pixelsW(p) / density_);
            a["height"] = rounded(pixelsH(p) / density_);
            forSlot[p.name] = a;
        }
        if (!forSlot.empty()) attachments[s.name] = forSlot;
    }
    root["slots"] = slots;
    Json skin;
    skin["name"] = "default";
    skin["attachments"] = attachments;
    root["skins"] = Json::array({skin});

    Json events = Json::object();
    // Several animations may fire the same event, aliases for instance, but it is declared once,
    // with neutral defaults.
    for (auto& a : animations_)
        for (auto& e : a.events())
            if (!events.contains(e.name)) events[e.name] = Json{{"int", 0}, {"float", 0}, {"string", ""}};
    root["events"] = events;

    Json anims = Json::object();
    // Animation keys are still in design units, so the unit scale is passed on to match the scaled
    // bones.
    for (auto& a : animations_) anims[a.name()] = a.toJson(unitScale_);
    root["animations"] = anims;
    writeText(prepare(ctx, stem + ".json"), root.dump(1, '\t') + "\n");
}

} // namespace assetgen::units
