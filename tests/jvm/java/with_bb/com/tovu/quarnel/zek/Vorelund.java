package com.tovu.quarnel.zek;

import java.util.ArrayList;
import java.util.List;

/** Stand-in for the host activity: records every request the game makes. */
public class Vorelund {
    private static final Vorelund instance = new Vorelund();
    public static final List<int[]> calls = new ArrayList<>();

    public static Object rtnActivity() {
        return instance;
    }

    public void bb(int item, int a, int b) {
        synchronized (calls) {
            calls.add(new int[] {item, a, b});
        }
    }

    public static native void BuySuccess(int success, int item, int third);
}
