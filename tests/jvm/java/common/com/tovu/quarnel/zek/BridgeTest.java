package com.tovu.quarnel.zek;

/** Loads the game library on a real JVM and exercises the purchase bridge both ways. */
public class BridgeTest {
    static native void nativeConfigure(String assets, String data);
    static native void nativeStep(int steps);
    static native void nativeRequest(int item, int a, int b, boolean pause);
    static native int nativeProfile(String what);
    static native boolean nativePaused();
    static native boolean nativeLogged(String line);

    static int failures = 0;

    static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    static boolean lastCallIs(int item, int a, int b) {
        synchronized (Vorelund.calls) {
            if (Vorelund.calls.isEmpty()) return false;
            int[] c = Vorelund.calls.get(Vorelund.calls.size() - 1);
            return c[0] == item && c[1] == a && c[2] == b;
        }
    }

    static void withHostMethod() throws Exception {
        int coins = nativeProfile("coins");
        nativeRequest('5', 0, 0, false);
        check(lastCallIs('5', 0, 0), "bb received item '5' with 0, 0");
        nativeRequest('P', 12, 1, false);
        check(lastCallIs('P', 12, 1), "bb received the level notice with its arguments");

        Vorelund.BuySuccess(1, '5', 0);
        nativeStep(1);
        check(nativeProfile("coins") == coins + 800, "a bought '5' credits 800 coins");

        Vorelund.BuySuccess(1, 'P', 0);
        nativeStep(1);
        check(nativeProfile("coins") == coins + 800, "an answered notice credits nothing");

        int frozen = nativeProfile("frozen");
        nativeRequest('7', 0, 0, false);
        Thread host = new Thread(() -> Vorelund.BuySuccess(1, '7', 0));
        host.start();
        host.join();
        nativeStep(1);
        check(nativeProfile("frozen") == frozen + 6, "an answer from another thread is credited on the next step");

        int gems = nativeProfile("gems");
        nativeRequest('6', 0, 0, false);
        Vorelund.BuySuccess(0, '6', 0);
        nativeStep(1);
        check(nativeProfile("gems") == gems, "a failed purchase credits nothing");
    }

    static void withoutHostMethod() {
        int gems = nativeProfile("gems");
        nativeRequest('6', 0, 0, true);
        check(nativeLogged("jni:Erro"), "a missing bb logs jni:Erro");
        nativeStep(2);
        check(nativeProfile("gems") == gems, "the undelivered request credits nothing");
    }

    public static void main(String[] args) throws Exception {
        System.loadLibrary("vorelund_jni");
        nativeConfigure(args[0], args[1]);
        new VorelundRenderer().nativeInit(480, 720);
        nativeStep(5);
        if (args[2].equals("bb")) withHostMethod();
        else withoutHostMethod();
        System.out.println(failures == 0 ? "1 passed, 0 failed" : "0 passed, 1 failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
