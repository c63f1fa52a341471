package com.tovu.quarnel.zek;

/** The GL surface renderer's native side, as the host calls it. */
public class VorelundRenderer {
    public native void nativeInit(int width, int height);
    public native void nativeRender();
    public native void nativeOnPause();
    public native void nativeOnResume();
}
