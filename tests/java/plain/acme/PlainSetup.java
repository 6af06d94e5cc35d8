// An installer jar that knows nothing of the bootstrapper, as jars made by
// other installer builders or by hand are: it does its work and ends. The
// end-to-end tests start it through TavrixStart.
//
// Each run appends one line to "plainsetup.log" in the current folder: its
// arguments between "[" and "]". A top-level *.log of the unpack folder is
// copied to the folder the install was started from, so a test reads how
// often it ran and with what.
//
// Two arguments make it end as a failing or rebooting installer does, after
// its line is written: "exit=N" ends the JVM with System.exit(N), "throw"
// throws an exception that nothing catches.
package acme;

import java.io.FileOutputStream;
import java.io.IOException;

public class PlainSetup {
    public static void main(String[] args) throws IOException {
        StringBuilder line = new StringBuilder("run:");
        for (String arg : args)
            line.append(" [").append(arg).append(']');
        line.append("\r\n");
        try (FileOutputStream out = new FileOutputStream("plainsetup.log", true)) {
            out.write(line.toString().getBytes("UTF-8"));
        }
        for (String arg : args) {
            if (arg.startsWith("exit="))
                System.exit(Integer.parseInt(arg.substring(5)));
            if (arg.equals("throw"))
                throw new IllegalStateException("PlainSetup was asked to fail");
        }
    }
}
