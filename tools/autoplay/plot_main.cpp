// balance_plot: draws a balance run's summary (tools/autoplay/balance.py) as a PNG: the
// curve above (per profile, the lowest tap rate that wins each level; boss levels shaded,
// their rate with a full laser charge as rings, the plan's target dashed), the earnings
// below (coins and gems per level of the first average campaign, running totals of every
// profile's first campaign).
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

struct Colour {
    double r, g, b;
};

struct Profile {
    const char* name;
    Colour colour;
};

// The names double as lookup keys: main finds a profile's curve under this exact name in "curves",
// and firstCampaign finds its runs as the name, a dash and a seed. Array order is drawing order,
// so later profiles paint over earlier ones.
const Profile kProfiles[] = {
    {"expert", {0.15, 0.35, 0.8}}, {"average", {0.1, 0.6, 0.2}}, {"novice", {0.9, 0.45, 0.05}}};

// Maps levels and values to pixels inside one framed plot. maxY must be above zero because py
// divides by it.
struct Panel {
    double x, y, w, h, maxY;
    // Each of the 60 levels owns a slot w / 60 wide and is placed at the slot's centre. With x =
    // 60 and w = 800, level 1 lands at 66.7 and level 60 at 853.3.
    double px(double level) const { return x + (level - 0.5) / 60.0 * w; }
    // Pixel y grows downward, so a value is subtracted from the bottom edge. Values above maxY are
    // clamped to the top edge: with y = 40, h = 300 and maxY = 4, 2 gives 190, while 4 and 1e9
    // both give 40. Nothing clamps negative values.
    double py(double v) const { return y + h - std::min(v, maxY) / maxY * h; }
};

void setColour(cairo_t* cr, Colour c, double alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// The step must be positive or the grid loop never ends. The format is handed to snprintf with one
// double, so it needs exactly one floating-point conversion.
void axes(cairo_t* cr, const Panel& p, const char* title, double step, const char* format) {
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, p.x, p.y, p.w, p.h);
    cairo_stroke(cr);
    cairo_set_font_size(cr, 11);
    // The small tolerance keeps the top grid line when repeated addition of step drifts slightly
    // past maxY.
    for (double v = 0; v <= p.maxY + 1e-9; v += step) {
        char t[32];
        std::snprintf(t, sizeof t, format, v);
        cairo_move_to(cr, p.x - 40, p.py(v) + 4);
        cairo_show_text(cr, t);
        cairo_set_source_rgba(cr, 0.3, 0.3, 0.3, 0.15);
        cairo_move_to(cr, p.x, p.py(v));
        cairo_line_to(cr, p.x + p.w, p.py(v));
        cairo_stroke(cr);
        // Restores full opacity, otherwise the next label would be as faint as the grid line just
        // drawn.
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    }
    // The first step of 9 goes from 1 to 10, then steps of 10 give 20, 30 and so on up to 60.
    for (int l = 1; l <= 60; l += (l == 1 ? 9 : 10)) {
        char t[16];
        std::snprintf(t, sizeof t, "%d", l);
        cairo_move_to(cr, p.px(l) - 6, p.y + p.h + 14);
        cairo_show_text(cr, t);
    }
    cairo_set_font_size(cr, 13);
    cairo_move_to(cr, p.x, p.y - 8);
    cairo_show_text(cr, title);
}

void legend(cairo_t* cr, double x, double y, const char* text, Colour c) {
    setColour(cr, c);
    cairo_rectangle(cr, x, y - 8, 14, 8);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_font_size(cr, 11);
    cairo_move_to(cr, x + 18, y);
    cairo_show_text(cr, text);
}

// A curve's value per level: the rate, or none when not measured; beyond the grid is drawn
// at the panel's top.
using Series = std::map<int, std::optional<double>>;

// Turns a JSON object keyed by level number into a Series. Keys that are not numbers become 0
// through atoi and fall out with the range check; levels without the requested key are left out,
// which later shows as a gap.
Series curveOf(const json& curve, const char* key) {
    Series out;
    if (!curve.is_object()) return out;
    for (auto it = curve.begin(); it != curve.end(); ++it) {
        const int level = std::atoi(it.key().c_str());
        const json& v = it.value();
        if (level < 1 || level > 60 || !v.is_object() || !v.contains(key)) continue;
        if (!v.value("measured", true)) continue; // the campaigns did not get there
        if (v[key].is_number()) out[level] = v[key].get<double>();
        else if (v[key].is_null() && std::string(key) == "rate") out[level] = 1e9;
    }
    return out;
}

void drawSeries(cairo_t* cr, const Panel& p, const Series& s, Colour c) {
    setColour(cr, c);
    cairo_set_line_width(cr, 2);
    bool open = false;
    int last = -1;
    for (const auto& [level, v] : s) {
        if (!v) continue;
        const double x = p.px(level), y = p.py(*v);
        // Only neighbouring levels are joined. With values at 3, 4 and 6, a line runs from 3 to 4
        // and a new subpath starts at 6, so a gap is never bridged.
        if (open && level == last + 1) cairo_line_to(cr, x, y);
        else cairo_move_to(cr, x, y);
        open = true;
        last = level;
    }
    cairo_stroke(cr);
    // The dots come after the stroke has cleared the path, so no arc gets joined to the curve.
    // They also make an isolated level visible, which has no line of its own. Every third level,
    // the boss levels, gets the larger dot.
    for (const auto& [level, v] : s) {
        if (!v) continue;
        cairo_arc(cr, p.px(level), p.py(*v), level % 3 == 0 ? 3.5 : 2, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void drawRings(cairo_t* cr, const Panel& p, const Series& s, Colour c) {
    setColour(cr, c);
    cairo_set_line_width(cr, 1.5);
    for (const auto& [level, v] : s) {
        if (!v) continue;
        // Without a fresh subpath, cairo_arc would draw a line from any current point to the start
        // of the ring.
        cairo_new_sub_path(cr);
        cairo_arc(cr, p.px(level), p.py(*v), 6, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
}

// The first campaign of a profile (lowest seed) in the summary.
const json* firstCampaign(const json& campaigns, const std::string& profile) {
    const json* best = nullptr;
    int bestSeed = 1 << 30;
    for (auto it = campaigns.begin(); it != campaigns.end(); ++it) {
        const std::string& k = it.key();
        if (k.rfind(profile + "-", 0) != 0) continue;
        const std::string rest = k.substr(profile.size() + 1);
        // Only a pure run of digits counts as a seed, so a key such as "average-3-b" is passed
        // over.
        if (rest.empty() || rest.find_first_not_of("0123456789") != std::string::npos) continue;
        const int seed = std::atoi(rest.c_str());
        // Seeds are compared as numbers because the keys iterate in text order, where "average-10"
        // comes before "average-9".
        if (seed < bestSeed && it.value().is_array()) {
            bestSeed = seed;
            best = &it.value();
        }
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: balance_plot SUMMARY.json OUT.png\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1]);
    // Exceptions are off, so unreadable or malformed input yields a discarded value, which fails
    // the is_object test below and ends in the same message.
    const json summary = json::parse(in, nullptr, false);
    if (!summary.is_object() || !summary.contains("campaigns") || !summary["campaigns"].is_object()) {
        std::fprintf(stderr, "balance_plot: %s is not a balance summary\n", argv[1]);
        return 1;
    }
    const json& campaigns = summary["campaigns"];
    const json curves = summary.value("curves", json::object());
    const int W = 900, H = 700;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    Panel top{60, 40, 800, 300, 4.0};
    // Shading is painted first so that the grid and curves lie on top. Passing level - 0.5 to px
    // gives the slot's left edge: level 3 covers 86.7 to 100.
    for (int level = 3; level <= 60; level += 3) {
        cairo_set_source_rgba(cr, 0.5, 0.3, 0.6, 0.1);
        cairo_rectangle(cr, top.px(level - 0.5), top.y, top.w / 60.0, top.h);
        cairo_fill(cr);
    }
    axes(cr, top,
         "Lowest tap rate that wins the level (taps/s; boss levels shaded, drawn at the top: beyond 4)", 0.5,
         "%.1f");
    if (summary.contains("target") && summary["target"].is_array()) {
        const json& t = summary["target"];
        cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
        cairo_set_line_width(cr, 1);
        const double dash[] = {4, 3};
        cairo_set_dash(cr, dash, 2, 0);
        // The array is indexed from 0 while levels start at 1, hence i + 1. Entries past 60 are
        // ignored.
        for (size_t i = 0; i < t.size() && i < 60; ++i) {
            if (!t[i].is_number()) continue;
            const double x = top.px(double(i + 1)), y = top.py(t[i].get<double>());
            if (i == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
        // The dash pattern stays set on the context, so it is cleared here to keep the profile
        // curves solid.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    // The legend row moves down only for profiles that have a curve, so the two fixed entries
    // follow directly after the last one.
    double ly = 62;
    for (const Profile& prof : kProfiles) {
        if (!curves.contains(prof.name)) continue;
        drawSeries(cr, top, curveOf(curves[prof.name], "rate"), prof.colour);
        drawRings(cr, top, curveOf(curves[prof.name], "rateFullCharge"), prof.colour);
        legend(cr, 80, ly, (std::string(prof.name) + " limits").c_str(), prof.colour);
        ly += 15;
    }
    legend(cr, 80, ly, "ring: boss level with a full laser charge", {0.5, 0.5, 0.5});
    legend(cr, 80, ly + 15, "dashed: the plan's target", {0.45, 0.45, 0.45});

    // Earnings of the first average campaign, and every profile's running totals.
    const json* avg = firstCampaign(campaigns, "average");
    // The floor of 100 keeps the lower panel's maxY and grid step above zero even when no campaign
    // earned anything.
    double maxTotal = 100;
    for (const Profile& prof : kProfiles)
        if (const json* c = firstCampaign(campaigns, prof.name)) {
            double coins = 0;
            for (const json& r : *c) coins += r.value("coins", 0);
            maxTotal = std::max(maxTotal, coins / 10.0);
        }
    // Rounds the scale up to a full hundred: 12340 coins give 1234, then 1300 and a grid step of
    // 260. Only coin totals set the scale, so a larger gem total is drawn flat along the top.
    Panel bottom{60, 400, 800, 250, std::ceil(maxTotal / 100.0) * 100.0};
    axes(cr, bottom,
         "Earnings: coins and gems per level of the average campaign (bars); totals (coins / 10, gems)",
         bottom.maxY / 5, "%.0f");
    // Each bar takes 40% of a slot, about 5.3 of 13.3 pixels. Coins sit left of the slot's centre
    // and gems right of it, leaving a small gap between levels.
    const double bw = bottom.w / 60.0 * 0.4;
    if (avg)
        for (const json& r : *avg) {
            const int level = r.value("level", 0);
            const double coins = r.value("coins", 0), gems = r.value("gems", 0);
            cairo_set_source_rgb(cr, 0.95, 0.75, 0.2);
            // The rectangle starts at the bar's top, which has the smaller y, and reaches down to
            // the zero line.
            cairo_rectangle(cr, bottom.px(level) - bw, bottom.py(coins), bw, bottom.py(0) - bottom.py(coins));
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0.7, 0.45, 0.9);
            cairo_rectangle(cr, bottom.px(level), bottom.py(gems), bw, bottom.py(0) - bottom.py(gems));
            cairo_fill(cr);
        }
    for (const Profile& prof : kProfiles) {
        const json* c = firstCampaign(campaigns, prof.name);
        if (!c) continue;
        Series coins, gems;
        double sc = 0, sg = 0;
        for (const json& r : *c) {
            sc += r.value("coins", 0);
            sg += r.value("gems", 0);
            // Totals add up in the order of the campaign's entries, but the map keeps one point
            // per level; a level that appears again overwrites its point with the later total.
            coins[r.value("level", 0)] = sc / 10.0;
            gems[r.value("level", 0)] = sg;
        }
        setColour(cr, prof.colour);
        cairo_set_line_width(cr, 2);
        for (const Series* s : {&coins, &gems}) {
            bool first = true;
            for (const auto& [level, v] : *s) {
                if (first) cairo_move_to(cr, bottom.px(level), bottom.py(*v));
                else cairo_line_to(cr, bottom.px(level), bottom.py(*v));
                first = false;
            }
            // Coins are stroked first and solid, then gems dashed. The reset after each stroke
            // keeps the next profile's coin line solid.
            if (s == &gems) {
                const double dash[] = {5, 3};
                cairo_set_dash(cr, dash, 2, 0);
            }
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
        }
    }
    legend(cr, 80, 422, "coins per level", {0.95, 0.75, 0.2});
    legend(cr, 80, 437, "gems per level", {0.7, 0.45, 0.9});
    legend(cr, 80, 452, "total coins / 10 (solid), total gems (dashed), per profile", {0.3, 0.3, 0.3});
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_font_size(cr, 12);
    cairo_move_to(cr, 440, 685);
    cairo_show_text(cr, "level");

    // The status is taken before the context and surface are released, and a failed write becomes
    // exit code 1.
    const cairo_status_t status = cairo_surface_write_to_png(surface, argv[2]);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS ? 0 : 1;
}
