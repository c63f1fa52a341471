// PNG and JPEG bytes through the image decoder: whatever it accepts is within the size
// limit and holds every pixel it claims.
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/render/ImageDecoder.h"

VORELUND_FUZZ_ENTRY {
    fuzz::setUp();
    eng::Image img = eng::ImageDecoder::decode(data, size, "fuzz input");
    if (img.empty()) return 0;
    if (img.width > eng::ImageDecoder::kMaxSide || img.height > eng::ImageDecoder::kMaxSide ||
        img.pixels.size() != size_t(img.width) * size_t(img.height) * 4)
        std::abort();
    return 0;
}
