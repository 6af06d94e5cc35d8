package org.tavrix.maven;

import java.io.BufferedReader;
import java.io.File;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.FileVisitResult;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.SimpleFileVisitor;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.BasicFileAttributes;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

import org.apache.maven.artifact.Artifact;
import org.apache.maven.plugin.AbstractMojo;
import org.apache.maven.plugin.MojoExecutionException;
import org.apache.maven.plugin.MojoFailureException;
import org.apache.maven.plugins.annotations.LifecyclePhase;
import org.apache.maven.plugins.annotations.Mojo;
import org.apache.maven.plugins.annotations.Parameter;
import org.apache.maven.plugins.annotations.ResolutionScope;
import org.apache.maven.project.MavenProject;

/**
 * Builds the project's Windows setup program with tavrix-pack: the package
 * folder (qiv.control and the package's other files) is copied to
 * target/tavrix/&lt;artifactId&gt;/, the project's jar goes in as install.jar
 * (and, when asked, its runtime dependencies into lib/), and tavrix-pack
 * packs the copy. The parameters are tavrix-pack's options; the identity of
 * the setup program comes from the project's name, version and organisation
 * unless given. A failing tavrix-pack (a package check with errors, a signer
 * that fails) fails the build with its own message.
 */
@Mojo(name = "pack", defaultPhase = LifecyclePhase.PACKAGE, threadSafe = true,
      requiresDependencyResolution = ResolutionScope.RUNTIME)
public class PackMojo extends AbstractMojo {
    /** The tavrix-pack to run: a path, or a name looked up on the PATH. */
    @Parameter(property = "tavrix.pack", defaultValue = "tavrix-pack")
    String tavrixPack;

    /** The package folder: qiv.control and the package's other files. */
    @Parameter(property = "tavrix.packageFolder", defaultValue = "${project.basedir}/src/main/tavrix")
    File packageFolder;

    /** Copy the project's jar into the package as install.jar (replacing one the folder holds). */
    @Parameter(property = "tavrix.projectJar", defaultValue = "true")
    boolean projectJar;

    /**
     * Copy the project's runtime dependencies into the package's dependencyFolder
     * (the jar's manifest then names them: maven-jar-plugin's addClasspath with
     * classpathPrefix lib/, for a jar started with -jar).
     */
    @Parameter(property = "tavrix.dependencies", defaultValue = "false")
    boolean dependencies;

    /** The package's folder for the dependencies. */
    @Parameter(property = "tavrix.dependencyFolder", defaultValue = "lib")
    String dependencyFolder;

    @Parameter(defaultValue = "${project}", readonly = true, required = true)
    MavenProject project;

    /** The project's jar, the one copied as install.jar. */
    @Parameter(defaultValue = "${project.build.directory}/${project.build.finalName}.jar", readonly = true)
    File jarFile;

    /** The project's artifactId: the name of the package folder's copy. */
    @Parameter(defaultValue = "${project.artifactId}", readonly = true)
    String artifactId;

    /** Where the package folder is copied to before packing. */
    @Parameter(defaultValue = "${project.build.directory}/tavrix", readonly = true)
    File stagingFolder;

    /** --out: the setup program to write. */
    @Parameter(property = "tavrix.out", defaultValue = "${project.build.directory}/${project.build.finalName}-setup.exe")
    File out;

    /** --arch: x86 (tavrix-pack's default, what ships) or x64. */
    @Parameter(property = "tavrix.arch")
    String arch;

    /** --programs: the folder of installer.exe and cleanup.exe. */
    @Parameter(property = "tavrix.programs")
    File programs;

    /** --runtime: a Windows runtime folder packed as the package's own JVM. */
    @Parameter(property = "tavrix.runtime")
    File runtime;

    /** --run-as: admin, user or highest. */
    @Parameter(property = "tavrix.runAs")
    String runAs;

    /** --nsi-only: write the NSIS script instead of building. */
    @Parameter(property = "tavrix.nsiOnly", defaultValue = "false")
    boolean nsiOnly;

    /** --follow-links: pack the files that symbolic links point to. */
    @Parameter(property = "tavrix.followLinks", defaultValue = "false")
    boolean followLinks;

    /** --name (default: the project's name). */
    @Parameter(property = "tavrix.name", defaultValue = "${project.name}")
    String name;

    /** --version (default: the project's version; tavrix-pack wants numbers such as 1.2.3). */
    @Parameter(property = "tavrix.version", defaultValue = "${project.version}")
    String version;

    /** --publisher (default: the project's organisation). */
    @Parameter(property = "tavrix.publisher", defaultValue = "${project.organization.name}")
    String publisher;

    /** --copyright. */
    @Parameter(property = "tavrix.copyright")
    String copyright;

    /** --icon: an .ico file. */
    @Parameter(property = "tavrix.icon")
    File icon;

    /** --sign-pkcs12: a PKCS#12 file (its password from TAVRIX_SIGN_PASSWORD or signPasswordFile). */
    @Parameter(property = "tavrix.signPkcs12")
    File signPkcs12;

    /** --sign-pkcs11-module, with signKey and signCert. */
    @Parameter(property = "tavrix.signPkcs11Module")
    String signPkcs11Module;

    /** --sign-key: the key's id on the PKCS#11 token. */
    @Parameter(property = "tavrix.signKey")
    String signKey;

    /** --sign-cert: the certificate (PEM) of the PKCS#11 key. */
    @Parameter(property = "tavrix.signCert")
    File signCert;

    /** --sign-command: any signer, {} becomes the file to sign. */
    @Parameter(property = "tavrix.signCommand")
    String signCommand;

    /** --sign-password-file: the password or PIN in a file. */
    @Parameter(property = "tavrix.signPasswordFile")
    File signPasswordFile;

    /** --timestamp: an RFC 3161 time-stamp server. */
    @Parameter(property = "tavrix.timestamp")
    String timestamp;

    /** --winget-manifest: the folder for the three winget manifest files. */
    @Parameter(property = "tavrix.wingetManifest")
    File wingetManifest;

    /** --id: the winget package identifier (Publisher.Package). */
    @Parameter(property = "tavrix.wingetId")
    String wingetId;

    /** --url: where the setup program is downloaded from (for winget). */
    @Parameter(property = "tavrix.wingetUrl")
    String wingetUrl;

    /** --license (for winget). */
    @Parameter(property = "tavrix.license")
    String license;

    /** --description (for winget; default: the project's description). */
    @Parameter(property = "tavrix.description", defaultValue = "${project.description}")
    String description;

    /** Skip the goal. */
    @Parameter(property = "tavrix.skip", defaultValue = "false")
    boolean skip;

    @Override
    public void execute() throws MojoExecutionException, MojoFailureException {
        if (skip) {
            getLog().info("tavrix:pack skipped");
            return;
        }
        if (!packageFolder.isDirectory())
            throw new MojoFailureException("the package folder " + packageFolder
                    + " does not exist: it holds qiv.control and the package's files (packageFolder)");
        Path staged = stagingFolder.toPath().resolve(artifactId);
        try {
            deleteTree(staged);
            copyTree(packageFolder.toPath(), staged);
            if (projectJar) {
                if (!jarFile.isFile())
                    throw new MojoFailureException("the project's jar " + jarFile + " does not exist: run tavrix:pack "
                            + "in the package phase, after jar:jar (or set projectJar to false)");
                Files.copy(jarFile.toPath(), staged.resolve("install.jar"), StandardCopyOption.REPLACE_EXISTING);
            }
            if (dependencies)
                copyDependencies(staged.resolve(dependencyFolder));
            Files.createDirectories(out.getAbsoluteFile().getParentFile().toPath());
        } catch (IOException e) {
            throw new MojoExecutionException("cannot copy the package folder to " + staged + ": " + e.getMessage(), e);
        }
        List<String> command = command(staged.toString());
        getLog().info("running " + String.join(" ", command));
        int exit = run(command);
        if (exit != 0)
            throw new MojoFailureException("tavrix-pack ended with exit code " + exit + " (its messages are above)");
    }

    /** The runtime dependencies' jars into folder, under their file names. */
    private void copyDependencies(Path folder) throws IOException, MojoFailureException {
        Files.createDirectories(folder);
        for (Artifact artifact : project.getArtifacts()) {
            String scope = artifact.getScope();
            if (!Artifact.SCOPE_COMPILE.equals(scope) && !Artifact.SCOPE_RUNTIME.equals(scope))
                continue;
            File file = artifact.getFile();
            if (file == null || !file.isFile())
                throw new MojoFailureException("the dependency " + artifact + " has no file to pack");
            getLog().info("packing " + artifact + " as " + dependencyFolder + "/" + file.getName());
            Files.copy(file.toPath(), folder.resolve(file.getName()), StandardCopyOption.REPLACE_EXISTING);
        }
    }

    /** tavrix-pack's command line for the staged package folder. */
    List<String> command(String folder) {
        List<String> command = new ArrayList<>();
        command.add(tavrixPack);
        option(command, "--arch", arch);
        option(command, "--out", out);
        if (nsiOnly)
            command.add("--nsi-only");
        if (followLinks)
            command.add("--follow-links");
        option(command, "--programs", programs);
        option(command, "--runtime", runtime);
        option(command, "--run-as", runAs);
        option(command, "--name", name);
        option(command, "--version", version);
        option(command, "--publisher", publisher);
        option(command, "--copyright", copyright);
        option(command, "--icon", icon);
        option(command, "--sign-pkcs12", signPkcs12);
        option(command, "--sign-pkcs11-module", signPkcs11Module);
        option(command, "--sign-key", signKey);
        option(command, "--sign-cert", signCert);
        option(command, "--sign-command", signCommand);
        option(command, "--sign-password-file", signPasswordFile);
        option(command, "--timestamp", timestamp);
        if (wingetManifest != null) {
            option(command, "--winget-manifest", wingetManifest);
            option(command, "--id", wingetId);
            option(command, "--url", wingetUrl);
            option(command, "--license", license);
            option(command, "--description", description);
        }
        command.add(folder);
        return command;
    }

    private static void option(List<String> command, String option, String value) {
        if (value != null && !value.trim().isEmpty()) {
            command.add(option);
            command.add(value);
        }
    }

    private static void option(List<String> command, String option, File value) {
        if (value != null)
            option(command, option, value.getAbsolutePath());
    }

    /** Runs the command, its output line by line into the build's log. */
    private int run(List<String> command) throws MojoExecutionException {
        ProcessBuilder builder = new ProcessBuilder(command).redirectErrorStream(true);
        try {
            Process process = builder.start();
            try (BufferedReader reader = new BufferedReader(
                    new InputStreamReader(process.getInputStream(), StandardCharsets.UTF_8))) {
                for (String line; (line = reader.readLine()) != null;)
                    getLog().info(line);
            }
            return process.waitFor();
        } catch (IOException e) {
            throw new MojoExecutionException("cannot run " + tavrixPack + ": " + e.getMessage()
                    + " (install it with scripts/install, or set tavrixPack to its path)", e);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            throw new MojoExecutionException("interrupted while " + tavrixPack + " ran", e);
        }
    }

    private static void copyTree(Path from, Path to) throws IOException {
        Files.walkFileTree(from, new SimpleFileVisitor<Path>() {
            @Override
            public FileVisitResult preVisitDirectory(Path dir, BasicFileAttributes attrs) throws IOException {
                Files.createDirectories(to.resolve(from.relativize(dir).toString()));
                return FileVisitResult.CONTINUE;
            }

            @Override
            public FileVisitResult visitFile(Path file, BasicFileAttributes attrs) throws IOException {
                // a link is copied as a link: tavrix-pack decides (--follow-links)
                Files.copy(file, to.resolve(from.relativize(file).toString()), LinkOption.NOFOLLOW_LINKS,
                        StandardCopyOption.COPY_ATTRIBUTES);
                return FileVisitResult.CONTINUE;
            }
        });
    }

    private static void deleteTree(Path root) throws IOException {
        if (!Files.exists(root, LinkOption.NOFOLLOW_LINKS))
            return;
        try (Stream<Path> paths = Files.walk(root)) {
            List<Path> all = new ArrayList<>();
            paths.forEach(all::add);
            all.sort(Comparator.reverseOrder());
            for (Path path : all)
                Files.delete(path);
        }
    }
}
