import java.io.File;
import java.io.FileOutputStream;
import java.io.OutputStreamWriter;
import java.io.Writer;

/**
 * The test class of an install package. The bootstrapper runs it as
 * "java -cp . TestJvm <folder>" and reads the first line of
 * "<folder>/jvmGood.txt": the version of the JVM that ran it. Given anything
 * but one folder, it writes nothing, as a JVM that cannot run it would.
 */
public class TestJvm {
    public static void main(String[] args) throws Exception {
        if (args.length != 1) {
            System.err.println("TestJvm: expected one folder, got " + args.length + " arguments");
            System.exit(2);
        }
        File results = new File(args[0], "jvmGood.txt");
        Writer writer = new OutputStreamWriter(new FileOutputStream(results), "US-ASCII");
        try {
            writer.write(System.getProperty("java.version") + "\r\n");
        } finally {
            writer.close();
        }
    }
}
