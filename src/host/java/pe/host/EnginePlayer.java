package pe.host;

/**
 * The engine's Java side. The host application publishes its activity in
 * {@link #currentActivity} when it starts, and sends its reports to the game
 * through {@link #sendReport}, from any thread: the game queues them and
 * delivers them on its main thread between frames.
 */
public final class EnginePlayer {
    /** The current activity; the game asks it for the advert mode and the language. */
    public static volatile Object currentActivity;

    private EnginePlayer() {}

    /**
     * Sends a report to the scene object {@code object}: the host method name
     * {@code method} and an optional text ({@code null} for none).
     */
    public static native void sendReport(String object, String method, String argument);
}
