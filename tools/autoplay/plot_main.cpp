// balance_plot: draws a campaign's JSON table (vorelund_autoplay --json) as a PNG:
// difficulty across the levels above (monsters in the table, battle time, tries; lost
// levels in red), earnings below (coins and gems picked up, and their running totals).
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

struct Row {
    int level, tries, monsters, coins, gems, stars;
    double seconds;
    bool won;
};

struct Panel {
    double x, y, w, h, maxY;
    double px(double level) const { return x + (level - 0.5) / 60.0 * w; }
    double py(double v) const { return y + h - v / maxY * h; }
};

void axes(cairo_t* cr, const Panel& p, const char* title, double step) {
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, p.x, p.y, p.w, p.h);
    cairo_stroke(cr);
    cairo_set_font_size(cr, 11);
    for (double v = 0; v <= p.maxY + 1e-9; v += step) {
        char t[32];
        std::snprintf(t, sizeof t, "%.0f", v);
        cairo_move_to(cr, p.x - 38, p.py(v) + 4);
        cairo_show_text(cr, t);
        cairo_set_source_rgba(cr, 0.3, 0.3, 0.3, 0.15);
        cairo_move_to(cr, p.x, p.py(v));
        cairo_line_to(cr, p.x + p.w, p.py(v));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    }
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

void line(cairo_t* cr, const Panel& p, const std::vector<Row>& rows, double (*value)(const Row&), double r,
          double g, double b) {
    cairo_set_source_rgb(cr, r, g, b);
    cairo_set_line_width(cr, 2);
    for (size_t i = 0; i < rows.size(); ++i) {
        const double x = p.px(rows[i].level), y = p.py(std::min(value(rows[i]), p.maxY));
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
}

void legend(cairo_t* cr, double x, double y, const char* text, double r, double g, double b) {
    cairo_set_source_rgb(cr, r, g, b);
    cairo_rectangle(cr, x, y - 8, 14, 8);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_font_size(cr, 11);
    cairo_move_to(cr, x + 18, y);
    cairo_show_text(cr, text);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: balance_plot CAMPAIGN.json OUT.png\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1]);
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    if (!table.is_array() || table.empty()) {
        std::fprintf(stderr, "balance_plot: %s is not a campaign table\n", argv[1]);
        return 1;
    }
    std::vector<Row> rows;
    for (const auto& r : table)
        rows.push_back({r.value("level", 0), r.value("tries", 0), r.value("monsters", 0), r.value("coins", 0),
                        r.value("gems", 0), r.value("stars", 0), r.value("gameSeconds", 0.0),
                        r.value("won", false)});
    const int W = 900, H = 640;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    Panel top{60, 40, 800, 240, 450};
    axes(cr, top, "Difficulty: monsters in the level, battle seconds per try, tries x 20", 50);
    line(
        cr, top, rows, [](const Row& r) { return double(r.monsters); }, 0.2, 0.4, 0.8);
    line(
        cr, top, rows, [](const Row& r) { return r.seconds / std::max(1, r.tries); }, 0.5, 0.5, 0.5);
    for (const Row& r : rows) {
        cairo_set_source_rgb(cr, r.won ? 0.1 : 0.85, r.won ? 0.6 : 0.1, 0.1);
        cairo_arc(cr, top.px(r.level), top.py(20.0 * r.tries), 4, 0, 6.2832);
        cairo_fill(cr);
    }
    legend(cr, 80, 60, "monsters", 0.2, 0.4, 0.8);
    legend(cr, 80, 75, "seconds per try", 0.5, 0.5, 0.5);
    legend(cr, 80, 90, "tries (green won, red lost)", 0.1, 0.6, 0.1);

    double coinSum = 0, gemSum = 0, maxCoin = 0;
    for (const Row& r : rows) {
        coinSum += r.coins;
        maxCoin = std::max(maxCoin, double(r.coins));
    }
    Panel bottom{60, 340, 800, 240, std::max(100.0, std::ceil(coinSum / 10.0 / 100.0) * 100.0)};
    axes(cr, bottom, "Earnings: coins and gems per level (bars); running totals (coins / 10, gems)",
         bottom.maxY / 5);
    const double bw = bottom.w / 60.0 * 0.4;
    coinSum = 0;
    for (const Row& r : rows) {
        cairo_set_source_rgb(cr, 0.95, 0.7, 0.1);
        cairo_rectangle(cr, bottom.px(r.level) - bw, bottom.py(std::min<double>(r.coins, bottom.maxY)), bw,
                        bottom.py(0) - bottom.py(std::min<double>(r.coins, bottom.maxY)));
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.6, 0.2, 0.8);
        cairo_rectangle(cr, bottom.px(r.level), bottom.py(r.gems), bw, bottom.py(0) - bottom.py(r.gems));
        cairo_fill(cr);
    }
    std::vector<Row> totals = rows;
    for (Row& r : totals) {
        coinSum += r.coins;
        gemSum += r.gems;
        r.coins = int(coinSum / 10.0);
        r.gems = int(gemSum);
    }
    line(
        cr, bottom, totals, [](const Row& r) { return double(r.coins); }, 0.8, 0.5, 0.0);
    line(
        cr, bottom, totals, [](const Row& r) { return double(r.gems); }, 0.45, 0.1, 0.6);
    legend(cr, 80, 360, "coins per level", 0.95, 0.7, 0.1);
    legend(cr, 80, 375, "gems per level", 0.6, 0.2, 0.8);
    legend(cr, 80, 390, "total coins / 10", 0.8, 0.5, 0.0);
    legend(cr, 80, 405, "total gems", 0.45, 0.1, 0.6);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_font_size(cr, 12);
    cairo_move_to(cr, 400, 625);
    cairo_show_text(cr, "level");

    const cairo_status_t status = cairo_surface_write_to_png(surface, argv[2]);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS ? 0 : 1;
}
