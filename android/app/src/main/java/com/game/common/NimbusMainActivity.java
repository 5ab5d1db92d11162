package com.game.common;

import android.os.Bundle;

import org.libsdl.app.SDLActivity;

/**
 * The activity of the Android build: SDL's activity, plus the host methods the
 * game calls by name through JNI and the native report method through which the
 * host answers. The advert SDK's calls go where the comments say; reports are
 * sent with sendReport("ADManager", method, argument) from any thread.
 */
public class NimbusMainActivity extends SDLActivity {
    private static NimbusMainActivity current;

    /** Bound by the game's JNI host when it starts; queues a report for the game's main thread. */
    public static native void sendReport(String object, String method, String argument);

    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "main"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        current = this;
    }

    // Asked of the current activity: the advert mode (0: no adverts) and the language (1 Chinese, 2 English).
    public int getGGtype() { return 1; }
    public int getLanguageType() { return java.util.Locale.getDefault().getLanguage().equals("zh") ? 1 : 2; }

    // Adverts: each opens the SDK's advert and reports its outcome.
    public static void showBanner() {}
    public static void hideBanner() {}
    public static void showInsert() {}
    public static void showInsertId(String id) {}
    public static void showInsertSzie(int size) {}
    public static void FullScreenVideo() {}
    public static void showVideo() {
        // On the SDK's callbacks: sendReport("ADManager", "onVideoShow", null), then
        // "onVideoComplete" (watched to the end), "onVideoClose" (closed early) or "onVideoFailed".
    }
    public static void showNative(int x, int y, int size) {}
    public static void hideNative() {}
    public static void showNativeImage_self() {
        // The native image advert's data: sendReport("ADManager", "onRetrurnBtnStr", "clickBnText,...;logo,...;img,...;icon,...").
    }
    public static void showNativeImage_selfId(String id) { showNativeImage_self(); }
    public static void nativeImageBtnClicked_self() {}

    // Host pages, events and the store.
    public static void more() {}
    public static void yszc() {}
    public static void slts(int age, String content) {}
    public static void onEvent(String name) {}
    public static void androidToast(final String text) {
        if (current == null) return;
        current.runOnUiThread(() -> android.widget.Toast.makeText(current, text, android.widget.Toast.LENGTH_SHORT).show());
    }
    public static void exitGame() { if (current != null) current.finish(); }
    public static void enterLumoGameCenter() { sendReport("ADManager", "enterLumoGameCenterSucccess", null); }
}
