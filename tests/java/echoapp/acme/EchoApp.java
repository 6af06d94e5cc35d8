package acme;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;

// An application started by the application launcher in the tests: writes
// what it received into "echo-run.txt" in its current folder (the folder
// the user started the launcher from) and ends with the code of an
// argument "exit=N".
public class EchoApp {
    public static void main(String[] args) throws IOException {
        StringBuilder report = new StringBuilder();
        report.append("appdir=").append(System.getProperty("tavrix.app.dir")).append('\n');
        report.append("option=").append(System.getProperty("echo.option")).append('\n');
        String helper;
        try {
            Class.forName("acme.EchoHelper");
            helper = "found";
        } catch (ClassNotFoundException e) {
            helper = "missing";
        }
        report.append("helper=").append(helper).append('\n');
        int code = 0;
        for (String arg : args) {
            report.append("arg=").append(arg).append('\n');
            if (arg.startsWith("exit="))
                code = Integer.parseInt(arg.substring(5));
        }
        Files.write(Paths.get("echo-run.txt"), report.toString().getBytes(StandardCharsets.UTF_8));
        System.exit(code);
    }
}
