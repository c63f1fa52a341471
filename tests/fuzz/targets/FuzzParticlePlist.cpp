// Particle designer .plist files: build the emitter, run it for a second and draw it.
#include "FuzzSupport.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/render/null/NullRenderer.h"

VORELUND_FUZZ_ENTRY {
    fuzz::setUp();
    fuzz::writeFile("fx.plist", data, size);
    eng::ParticleSystem::seedRandom(7);
    if (auto fx = eng::ParticleSystem::create("fx.plist")) {
        eng::NullRenderer renderer;
        eng::RenderContext ctx{renderer};
        for (int step = 0; step < 60; ++step) {
            fx->update(1.0f / 60);
            if (step % 20 == 0) fx->visit(ctx, eng::AffineTransform::identity(), true);
        }
    }
    eng::TextureCache::getInstance()->removeAll();
    return 0;
}
