package com.tovu.quarnel.zek;

import java.util.ArrayList;
import java.util.List;

/** A host activity that lacks the request method. */
public class Vorelund {
    private static final Vorelund instance = new Vorelund();
    public static final List<int[]> calls = new ArrayList<>();

    public static Object rtnActivity() {
        return instance;
    }

    public static native void BuySuccess(int success, int item, int third);
}
