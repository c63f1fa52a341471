// BMFont text .fnt files: parse, then lay a label out with the font (wrapping, kerning,
// missing glyphs) and draw it.
#include "FuzzSupport.h"
#include "engine/nodes/BMFont.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/render/TextureCache.h"
#include "engine/render/null/NullRenderer.h"

VORELUND_FUZZ_ENTRY {
    fuzz::setUp();
    fuzz::writeFile("font.fnt", data, size);
    eng::BMFont::purgeCache();
    if (auto label = eng::LabelBMFont::create("Wave 12/60\nAB ab 09 \xe7\x81\xab!", "font.fnt", 60)) {
        eng::NullRenderer renderer;
        eng::RenderContext ctx{renderer};
        label->visit(ctx, eng::AffineTransform::identity(), true);
        label->setString("x");
        label->visit(ctx, eng::AffineTransform::identity(), true);
    }
    eng::BMFont::purgeCache();
    eng::TextureCache::getInstance()->removeAll();
    return 0;
}
