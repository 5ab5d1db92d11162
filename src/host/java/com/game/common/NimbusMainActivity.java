package com.game.common;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import pe.host.EnginePlayer;

/**
 * A small host for the JNI bridge's tests: it has the advert layer's static
 * methods and the activity's queries, records every call it receives in the
 * same text form as the scripted host ("showNative(int:1,int:2,int:3)"), and
 * answers calls with reports when told to, on the calling thread or on a
 * thread of its own. The methods named test* drive it and are not recorded.
 */
public class NimbusMainActivity {
    private static final List<String> record = new ArrayList<>();
    private static final Map<String, List<String[]>> answers = new HashMap<>();
    private static final Set<String> failing = new HashSet<>();
    private static final List<Thread> threads = new ArrayList<>();
    private static int ggtype = 1;
    private static int languageType = 2;

    // --- the activity's queries ---------------------------------------------

    public int getGGtype() {
        call("activity.getGGtype()", "getGGtype");
        return ggtype;
    }

    public int getLanguageType() {
        call("activity.getLanguageType()", "getLanguageType");
        return languageType;
    }

    // --- the advert layer ------------------------------------------------------

    public static void showBanner() { call("showBanner()", "showBanner"); }
    public static void hideBanner() { call("hideBanner()", "hideBanner"); }
    public static void showInsert() { call("showInsert()", "showInsert"); }
    public static void showInsertId(String id) { call("showInsertId(String:" + id + ")", "showInsertId"); }
    public static void showInsertSzie(int size) { call("showInsertSzie(int:" + size + ")", "showInsertSzie"); }
    public static void FullScreenVideo() { call("FullScreenVideo()", "FullScreenVideo"); }
    public static void showVideo() { call("showVideo()", "showVideo"); }
    public static void showNative(int x, int y, int size) {
        call("showNative(int:" + x + ",int:" + y + ",int:" + size + ")", "showNative");
    }
    public static void hideNative() { call("hideNative()", "hideNative"); }
    public static void showNativeImage_self() { call("showNativeImage_self()", "showNativeImage_self"); }
    public static void showNativeImage_selfId(String id) {
        call("showNativeImage_selfId(String:" + id + ")", "showNativeImage_selfId");
    }
    public static void nativeImageBtnClicked_self() {
        call("nativeImageBtnClicked_self()", "nativeImageBtnClicked_self");
    }
    public static void more() { call("more()", "more"); }
    public static void yszc() { call("yszc()", "yszc"); }
    public static void slts(int age, String content) { call("slts(int:" + age + ",String:" + content + ")", "slts"); }
    public static void onEvent(String name) { call("onEvent(String:" + name + ")", "onEvent"); }
    public static void androidToast(String text) { call("androidToast(String:" + text + ")", "androidToast"); }
    public static void exitGame() { call("exitGame()", "exitGame"); }
    public static void enterLumoGameCenter() { call("enterLumoGameCenter()", "enterLumoGameCenter"); }

    // --- test controls ---------------------------------------------------------

    /** Forgets everything and publishes a fresh activity answering these values. */
    public static synchronized void testReset(int mode, int language) {
        testJoinThreads();
        record.clear();
        answers.clear();
        failing.clear();
        ggtype = mode;
        languageType = language;
        EnginePlayer.currentActivity = new NimbusMainActivity();
    }

    /** Removes the activity, as before the host has started. */
    public static synchronized void testClearActivity() { EnginePlayer.currentActivity = null; }

    /** Each later call of {@code method} sends this report (argument may be null). */
    public static synchronized void testAnswer(String method, String report, String argument, int fromThread) {
        answers.computeIfAbsent(method, k -> new ArrayList<>())
                .add(new String[] {report, argument, fromThread != 0 ? "thread" : "now"});
    }

    /** Each later call of {@code method} throws. */
    public static synchronized void testFail(String method) { failing.add(method); }

    /** Sends a report now from a thread of its own, and waits until it has been sent. */
    public static void testReportFromThread(String object, String method, String argument) throws InterruptedException {
        Thread t = new Thread(() -> EnginePlayer.sendReport(object, method, argument), "host-report");
        t.start();
        t.join();
    }

    /** The calls received since the last take, one a line, oldest first. */
    public static synchronized String testTakeRecord() {
        String out = String.join("\n", record);
        record.clear();
        return out;
    }

    /** Waits for the answering threads started so far. */
    public static void testJoinThreads() {
        List<Thread> started;
        synchronized (NimbusMainActivity.class) {
            started = new ArrayList<>(threads);
            threads.clear();
        }
        for (Thread t : started) {
            try {
                t.join();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
    }

    // --- recording and answering -----------------------------------------------

    private static void call(String line, String method) {
        List<String[]> todo;
        synchronized (NimbusMainActivity.class) {
            record.add(line);
            if (failing.contains(method)) throw new IllegalStateException("host refused " + method);
            todo = new ArrayList<>(answers.getOrDefault(method, List.of()));
        }
        // Answers on the calling thread go out at once; the others go out in
        // their order from one thread of the host's, as a real host sends them.
        List<String[]> later = new ArrayList<>();
        for (String[] a : todo) {
            if (a[2].equals("thread")) later.add(a);
            else EnginePlayer.sendReport("ADManager", a[0], a[1]);
        }
        if (later.isEmpty()) return;
        Thread t = new Thread(() -> {
            for (String[] a : later) EnginePlayer.sendReport("ADManager", a[0], a[1]);
        }, "host-answer");
        synchronized (NimbusMainActivity.class) {
            threads.add(t);
        }
        t.start();
    }
}
