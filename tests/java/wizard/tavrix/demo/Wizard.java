package tavrix.demo;

import java.io.BufferedReader;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.InputStreamReader;
import java.io.OutputStreamWriter;
import java.io.PrintWriter;
import java.util.ArrayList;
import java.util.Date;
import java.util.List;

/**
 * A small console install wizard that keeps the bootstrapper's contract:
 * it proves its start by creating "__qivwizard.sem" in its current folder
 * (the unpack folder), reads the JVM location record "native.properties",
 * and reports what it received into "wizard.log" (which the bootstrapper's
 * clean-up appends to the folder the install was started from) and to its
 * standard output. It installs nothing.
 *
 * Arguments are whatever the package's "loaderJavaCommand" adds, then "-q" or
 * "-s" with the install details when the bootstrapper was given them.
 * "--fail-start" skips the proof of start (a wizard that did not start).
 */
public class Wizard {
    public static void main(String[] args) throws Exception {
        boolean proveStart = true;
        for (String arg : args)
            if (arg.equals("--fail-start"))
                proveStart = false;

        if (proveStart)
            new FileOutputStream("__qivwizard.sem").close();

        List<String> report = new ArrayList<String>();
        report.add("Tavrix demo wizard, " + new Date());
        report.add("java.version: " + System.getProperty("java.version"));
        report.add("current folder: " + new File(".").getCanonicalPath());
        report.add("CLASSPATH variable: " + (System.getenv("CLASSPATH") == null ? "not set" : "set"));
        report.add("arguments: " + args.length);
        for (int i = 0; i < args.length; i++)
            report.add("  [" + i + "] " + args[i]);
        report.add("native.properties:");
        File record = new File("native.properties");
        if (record.exists()) {
            BufferedReader reader = new BufferedReader(new InputStreamReader(new FileInputStream(record), "ISO-8859-1"));
            try {
                for (String line = reader.readLine(); line != null; line = reader.readLine())
                    report.add("  " + line);
            } finally {
                reader.close();
            }
        } else {
            report.add("  (missing)");
        }
        report.add("start proved: " + proveStart);

        PrintWriter log = new PrintWriter(new OutputStreamWriter(new FileOutputStream("wizard.log", true), "UTF-8"));
        try {
            for (String line : report) {
                log.print(line + "\r\n");
                System.out.println(line);
            }
        } finally {
            log.close();
        }
    }
}
