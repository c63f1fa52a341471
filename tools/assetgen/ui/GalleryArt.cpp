// A review sheet of the generated tree (docs/gallery.png). Runs only when the environment
// names the output file (VORELUND_GALLERY), so the normal build never pays for it.
// Figures are the still atlas pictures of fruits and monsters; interface pieces follow.
#include <algorithm>
#include <cairo.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <jpeglib.h>
#include <string>
#include <vector>

#include "AssetGen.h"
#include "core/Canvas.h"
#include "ui/Widgets.h"

namespace assetgen::ui {
namespace {
using namespace palette;
namespace fs = std::filesystem;

// A JPEG as a cairo surface (cairo reads PNG only).
cairo_surface_t* loadJpeg(const fs::path& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    int w = int(cinfo.output_width), h = int(cinfo.output_height);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    std::vector<unsigned char> row(size_t(w) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        int y = int(cinfo.output_scanline);
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&cinfo, &r, 1);
        auto* px = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) px[x] = 0xff000000u | (row[x * 3] << 16) | (row[x * 3 + 1] << 8) | row[x * 3 + 2];
    }
    cairo_surface_mark_dirty(s);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return s;
}

cairo_surface_t* load(const fs::path& path) {
    if (path.extension() == ".jpg") return loadJpeg(path);
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

class Sheet {
public:
    explicit Sheet(int width) : width_(width) {}
    void heading(const std::string& text) {
        newRow();
        items_.push_back({text, {}, 0, y_, 0, 0, 1});
        y_ += 40;
    }
    void add(const fs::path& file, double maxSide, const std::string& label) {
        cairo_surface_t* s = load(file);
        if (!s) return;
        double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        double k = std::min(1.0, maxSide / std::max(w, h));
        double cw = std::max(w * k, 70.0) + 12, ch = h * k + 22;
        if (x_ + cw > width_) newRow();
        items_.push_back({label, file, x_, y_, w * k, h * k, k});
        cairo_surface_destroy(s);
        x_ += cw;
        row_ = std::max(row_, ch);
    }
    void render(const std::string& out) {
        newRow();
        Canvas c(width_, int(y_) + 10);
        for (int y = 0; y < c.height(); y += 16)
            for (int x = 0; x < width_; x += 16) c.rect(x, y, 16, 16).fill(((x + y) / 16) % 2 ? Rgba::hex(0xc8ccd4) : Rgba::hex(0xdde0e6));
        for (auto& it : items_) {
            if (it.file.empty()) {
                c.text(it.label, 14, it.y + 18, [] { auto s = title(24); s.align = Align::Left; return s; }());
                continue;
            }
            cairo_surface_t* s = load(it.file);
            c.save().translate(it.x, it.y).scale(it.k, it.k);
            cairo_set_source_surface(c.cr(), s, 0, 0);
            cairo_paint(c.cr());
            c.restore();
            cairo_surface_destroy(s);
            Canvas::TextStyle st;
            st.size = 10, st.fill = ink, st.outlineWidth = 0, st.align = Align::Left, st.middle = false;
            c.text(it.label, it.x, it.y + it.h + 12, st);
        }
        c.writePng(out);
    }

private:
    struct Item {
        std::string label;
        fs::path file;
        double x, y, w, h, k;
    };
    void newRow() {
        if (x_ > 10) y_ += row_;
        x_ = 10, row_ = 0;
    }
    int width_;
    double x_ = 10, y_ = 10, row_ = 0;
    std::vector<Item> items_;
};

std::vector<fs::path> filesIn(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> out;
    if (!fs::is_directory(dir)) return out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

void generate(const Context& ctx) {
    const char* out = std::getenv("VORELUND_GALLERY");
    if (!out || !*out) return;
    Sheet sheet(1600);
    sheet.heading("Fruits (types 0-19)");
    for (int t = 0; t < 20; ++t) sheet.add(ctx.out / ("atlas/f" + std::to_string(t) + ".png"), 120, "f" + std::to_string(t));
    sheet.heading("Monsters (types 0-19)");
    for (int t = 0; t < 20; ++t) sheet.add(ctx.out / ("atlas/atlas_m" + std::to_string(t) + "_0.png"), 120, "m" + std::to_string(t));
    sheet.heading("Battle fields and level map (6 pictures, top to bottom)");
    for (int i = 0; i < 5; ++i) sheet.add(ctx.out / ("game/gamebg" + std::to_string(i) + ".jpg"), 260, "gamebg" + std::to_string(i));
    for (int i = 5; i >= 0; --i) sheet.add(ctx.out / ("Level/Level_Map_" + std::to_string(i) + ".jpg"), 180, "Level_Map_" + std::to_string(i));
    sheet.add(ctx.out / "main/main_bg.jpg", 260, "main_bg");
    for (const char* folder : {"", "game", "main", "Level", "common", "daily", "fruits", "ziti", "monster"}) {
        auto files = filesIn(ctx.out / folder, ".png");
        if (files.empty()) continue;
        sheet.heading(std::string(*folder ? folder : "root") + "/");
        for (auto& f : files) sheet.add(f, 130, f.filename().string());
    }
    sheet.render(out);
    std::printf("assetgen: gallery written to %s\n", out);
}
} // namespace
} // namespace assetgen::ui

ASSETGEN_MODULE(zz_gallery, assetgen::ui::generate);
