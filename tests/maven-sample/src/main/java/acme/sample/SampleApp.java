// The sample's installer: it proves its start by creating "__qivwizard.sem"
// in its current folder (the unpack folder), then appends one line to
// "sample.log" there with its arguments between "[" and "]". A top-level
// *.log of the unpack folder reaches the folder the install was started
// from, so a test reads what ran.
package acme.sample;

import java.io.FileOutputStream;
import java.io.IOException;

public class SampleApp {
    public static void main(String[] args) throws IOException {
        new FileOutputStream("__qivwizard.sem").close();
        StringBuilder line = new StringBuilder("sample ran:");
        for (String arg : args)
            line.append(" [").append(arg).append(']');
        line.append("\r\n");
        try (FileOutputStream out = new FileOutputStream("sample.log", true)) {
            out.write(line.toString().getBytes("UTF-8"));
        }
    }
}
