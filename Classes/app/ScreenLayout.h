#pragma once
// The launch-time layout: a portrait design area around the 480 x 720 content area.

struct ScreenLayout {
    float designWidth = 480;
    float designHeight = 720;
    int offsetW = 0;
    int offsetH = 0;

    /// From the view's frame size in pixels. A degenerate frame gives the plain 480 x 720.
    static ScreenLayout compute(float frameWidth, float frameHeight);
    /// Writes com_w, com_h, offset_w, offset_h and scaleNumber.
    void applyToGlobals() const;
};
