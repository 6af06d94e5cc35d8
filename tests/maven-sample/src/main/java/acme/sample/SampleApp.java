// The sample's installer: it proves its start by creating "__qivwizard.sem"
// in its current folder (the unpack folder), then appends one line to
// "sample.log" there with its arguments between "[" and "]". A top-level
// *.log of the unpack folder reaches the folder the install was started
// from, so a test reads what ran. The line is joined by the project's
// dependency (commons-lang3, in lib/ through the jar's Class-Path): a
// dependency that did not reach the install leaves no line.
package acme.sample;

import java.io.FileOutputStream;
import java.io.IOException;

import org.apache.commons.lang3.StringUtils;

public class SampleApp {
    public static void main(String[] args) throws IOException {
        new FileOutputStream("__qivwizard.sem").close();
        String line = "sample ran:" + (args.length == 0 ? "" : " [" + StringUtils.join(args, "] [") + "]") + "\r\n";
        try (FileOutputStream out = new FileOutputStream("sample.log", true)) {
            out.write(line.getBytes("UTF-8"));
        }
    }
}
