/*
 * Turns a rig and a time into bone matrices and slot states, then draws or measures them. pose()
 * starts again from the setup pose, lays sampled keys over it and builds the world matrices;
 * draw() and bounds() read that state until the next pose(). The poser keeps a reference, so the
 * rig has to outlive it.
 */
#include "units/RigPoser.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace assetgen::units {
namespace {
// Passes apply the two keys around t and the eased progress between them; outside the key range
// the nearest end key holds. Keys must ascend in time. With keys at 0 and 2, t = 0.5 gives the
// fraction 0.25, which the earlier key's ease then bends.
template <class K, class F> void sample(const std::vector<K>& keys, double t, F&& apply) {
    if (keys.empty()) return;
    if (t <= keys.front().t) return apply(keys.front(), keys.front(), 0.0);
    if (t >= keys.back().t) return apply(keys.back(), keys.back(), 0.0);
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].t <= t) ++i;
    const auto& a = keys[i];
    const auto& b = keys[i + 1];
    apply(a, b, easeAt(a.ease, (t - a.t) / std::max(1e-9, b.t - a.t)));
}

double lerp(double a, double b, double p) { return a + (b - a) * p; }
} // namespace

// Posed at once, so that draw() and bounds() work before any pose() call.
RigPoser::RigPoser(const Rig& rig) : rig_(rig) { pose(nullptr, 0); }

void RigPoser::pose(const RigAnimation* anim, double t) {
    const double us = rig_.unitScale();
    bones_.assign(rig_.bones().size(), {});
    for (size_t i = 0; i < bones_.size(); ++i) {
        const auto& b = rig_.bones()[i];
        bones_[i].x = b.x * us;
        bones_[i].y = b.y * us;
        bones_[i].rotation = b.rotation;
    }
    slots_.assign(rig_.slots().size(), {});
    for (size_t i = 0; i < slots_.size(); ++i) slots_[i].attachment = rig_.slots()[i].setup;

    if (anim) {
        for (auto& track : anim->bones()) {
            const int bi = rig_.boneIndex(track.bone);
            if (bi < 0) continue;
            auto& st = bones_[bi];
            const auto& setup = rig_.bones()[bi];
            // Angles interpolate without wrapping: 350 to 10 turns back through 180.
            sample(track.rotate, t, [&](auto& a, auto& b, double p) {
                st.rotation = setup.rotation + lerp(a.angle, b.angle, p);
            });
            sample(track.translate, t, [&](auto& a, auto& b, double p) {
                st.x = (setup.x + lerp(a.x, b.x, p)) * us;
                st.y = (setup.y + lerp(a.y, b.y, p)) * us;
            });
            // Bones have no setup scale, so the keys replace the factor instead of adding to it.
            sample(track.scale, t, [&](auto& a, auto& b, double p) {
                st.sx = lerp(a.x, b.x, p);
                st.sy = lerp(a.y, b.y, p);
            });
        }
        for (auto& track : anim->slots()) {
            size_t si = 0;
            while (si < slots_.size() && rig_.slots()[si].name != track.slot) ++si;
            if (si == slots_.size()) continue;
            sample(track.color, t,
                   [&](auto& a, auto& b, double p) { slots_[si].color = a.color.mix(b.color, p); });
            // Swaps do not blend: the last key reached wins, and before the first one the setup
            // attachment stays.
            for (auto& k : track.attachment)
                if (k.t <= t + 1e-9) slots_[si].attachment = k.attachment;
        }
    }

    // Parents must stand before their children in the bone list, because a child multiplies by its
    // parent's finished world matrix.
    for (size_t i = 0; i < bones_.size(); ++i) {
        auto& st = bones_[i];
        const double r = st.rotation * M_PI / 180.0, c = std::cos(r), s = std::sin(r);
        cairo_matrix_t local;
        cairo_matrix_init(&local, c * st.sx, s * st.sx, -s * st.sy, c * st.sy, st.x, st.y);
        const int parent = rig_.boneIndex(rig_.bones()[i].parent);
        if (parent >= 0) cairo_matrix_multiply(&st.world, &local, &bones_[parent].world);
        else st.world = local;
    }
}

// Maps the painter's box to skeleton units: centre it and flip y up, turn it, move it to its
// offset, then apply the bone. The order matters, since each step works in the space of the one
// before. A part 10 wide with W = 20 puts x = 0 at -10 and x = 10 at +10. The slot's bone must
// exist.
void RigPoser::partMatrix(const RigSlot& slot, const RigPart& part, cairo_matrix_t& m) const {
    const double us = rig_.unitScale();
    const double W = rig_.pixelsW(part) / rig_.density(), H = rig_.pixelsH(part) / rig_.density();
    cairo_matrix_t box, att, both;
    cairo_matrix_init(&box, W / part.w, 0, 0, -H / part.h, -W / 2, H / 2);
    cairo_matrix_init_rotate(&att, part.rotation * M_PI / 180.0);
    att.x0 = part.x * us;
    att.y0 = part.y * us;
    cairo_matrix_multiply(&both, &box, &att);
    cairo_matrix_multiply(&m, &both, &bones_[rig_.boneIndex(slot.bone)].world);
}

void RigPoser::draw(cairo_t* cr) const {
    for (size_t i = 0; i < slots_.size(); ++i) {
        const auto& slot = rig_.slots()[i];
        const RigPart* part = rig_.findPart(slot, slots_[i].attachment);
        if (!part || slots_[i].color.a <= 0.001) continue;
        cairo_matrix_t m;
        partMatrix(slot, *part, m);
        cairo_save(cr);
        cairo_transform(cr, &m);
        const bool faded = slots_[i].color.a < 0.999;
        // Overlapping shapes of a part have to fade as one picture; fading each alone would let
        // the lower ones show through.
        if (faded) cairo_push_group(cr);
        PartPainter painter(cr);
        part->paint(painter);
        if (faded) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, slots_[i].color.a);
        }
        cairo_restore(cr);
    }
}

void RigPoser::bounds(double& x0, double& y0, double& x1, double& y1) const {
    x0 = y0 = std::numeric_limits<double>::max();
    x1 = y1 = -std::numeric_limits<double>::max();
    for (size_t i = 0; i < slots_.size(); ++i) {
        const auto& slot = rig_.slots()[i];
        const RigPart* part = rig_.findPart(slot, slots_[i].attachment);
        if (!part) continue;
        cairo_matrix_t m;
        partMatrix(slot, *part, m);
        // A turned box can reach furthest with any corner, so all four are tested. Faded-out slots
        // count here, although draw() skips them.
        const double cx[4] = {0, part->w, part->w, 0}, cy[4] = {0, 0, part->h, part->h};
        for (int k = 0; k < 4; ++k) {
            double x = cx[k], y = cy[k];
            cairo_matrix_transform_point(&m, &x, &y);
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    // With no attachment shown the limits are still crossed, so report an empty box at the origin.
    if (x0 > x1) x0 = y0 = x1 = y1 = 0;
}

cairo_surface_t* RigPoser::render(int w, int h, double zoom, double originY) const {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, w / 2.0, originY);
    // With w = 100, originY = 80 and zoom = 2, the skeleton point (10, 20) lands on pixel (70,
    // 40).
    cairo_scale(cr, zoom, -zoom);
    draw(cr);
    cairo_destroy(cr);
    return surface;
}

} // namespace assetgen::units
