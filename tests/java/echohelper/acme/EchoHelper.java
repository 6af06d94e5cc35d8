package acme;

// A class of another jar: found when the launcher's class path holds it.
public class EchoHelper {
}
