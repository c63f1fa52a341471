/*
 * Fits the design area to the frame's shape by widening one side of 480 x 720, and records half
 * the extra as the offset that centres the content.
 */
#include "app/ScreenLayout.h"

#include <algorithm>

#include "app/Globals.h"

ScreenLayout ScreenLayout::compute(float frameWidth, float frameHeight) {
    ScreenLayout layout;
    if (frameWidth <= 0 || frameHeight <= 0) return layout;
    if (frameHeight / frameWidth >= 1.5f) {
        // A 1080 x 1920 frame gives 853.3, capped to 852, and offsetH 66.
        layout.designHeight = std::min(frameHeight * 480.0f / frameWidth, 852.0f);
        layout.offsetH = static_cast<int>((layout.designHeight - 720.0f) * 0.5f);
    } else {
        // A 768 x 1024 frame gives a width of 540 and offsetW 30.
        layout.designWidth = std::min(frameWidth * 720.0f / frameHeight, 567.0f);
        layout.offsetW = static_cast<int>((layout.designWidth - 480.0f) * 0.5f);
    }
    return layout;
}

void ScreenLayout::applyToGlobals() const {
    com_w = 480;
    com_h = 720;
    offset_w = offsetW;
    offset_h = offsetH;
    scaleNumber = 1.0f;
}
