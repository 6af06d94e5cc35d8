// The names every part of the bootstrapper agrees on, in one place: the files
// of the unpack folder, the package's programs, a JVM's launchers, the keys of the JVM location record
// "native.properties", and the JavaSoft registry keys a JVM is found under
// and registered in. A .cpp that uses one of these names includes this header
// instead of spelling the name again. Of the headers only
// jvm/find/JvmRegistryWalk.h (the JavaSoft keys) includes it.
//
// Each name is a const array (internal linkage, sizeof is its length plus
// one). Free of <windows.h>.
#ifndef TAVRIX_PACKAGE_PACKAGEFILENAMES_H
#define TAVRIX_PACKAGE_PACKAGEFILENAMES_H

// The unpack folder's files.
const char QivControlFilename[] = "qiv.control";             // the control file
const char NativePropertiesFilename[] = "native.properties"; // the JVM location record
const char TraceFilename[] = "jinstall.log";                 // the trace, kept when present at start
const char TempTraceFilename[] = "jinstall.sem";             // the trace's temporary twin
const char ErrorsFilename[] = "errors.log";                  // the visible failures
const char DebugFilename[] = "jdebug.log";                   // the JVM's own output when debugging
const char TempLogFilename[] = "__temp.log";                 // a JVM installer's output, read back
const char EchoFilename[] = "term.log";                      // the trace's echo when present at start
const char LocaleLogFilename[] = "locale.log";               // the language choice's log
const char QivpandLogFilename[] = "qivpand.log";             // the unpacker's log
const char WaitInstallFilename[] = "__qivinstall.sem";       // present while the install runs
const char ShowDialogFilename[] = "__qivshow.sem";           // present while the status window should stay
const char WizardStartedFilename[] = "__qivwizard.sem";      // created by the wizard once it has started
const char StartDirFilename[] = "startdir.txt";              // names the folder the user started from
const char TempControlFilename[] = "__qiv.control";          // the control file with its line endings mended
const char SystemLogFilename[] = "changes.txt";              // the changes the install made to the machine
const char InstallJarFilename[] = "install.jar";             // the wizard's archive
const char ManifestFolderName[] = "META-INF";                // the package manifest's folder
const char ManifestFilename[] = "META-INF\\MANIFEST.MF";     // the package manifest ("Name: " entries)

// The package's programs and classes.
const char InstallerFilename[] = "installer.exe";            // the bootstrapper
const char CleanupProgramFilename[] = "cleanup.exe";         // the clean-up program
const char CleanupCopyFilename[] = "__cleanup.exe";          // its copy, started when the installer ends
const char TestJvmFilename[] = "TestJvm.class";              // the class a JVM found must run
const char StarterClassFilename[] = "TavrixStart.class";     // starts a jar that does not prove its start

// A JVM's launchers (in its bin folder): with and without a console.
const char JavaLauncherFilename[] = "java.exe";
const char JavawLauncherFilename[] = "javaw.exe";

// The keys of "native.properties" (case-sensitive, at the start of a line).
const char NativeJvmHomeDirKey[] = "nativeJvmHomeDir";
const char NativeJvmInstalledInTempKey[] = "nativeJvmInstalledInTemp";
const char NativeTempJvmDirKey[] = "nativeTempJvmDir";
// Also a key of "qiv.control".
const char ConfigureRegistryKey[] = "configureWinRegistry";

// The control file's folder variable for the unpack folder itself (a JVM
// installed there is temporary: never registered, removed at the end).
const char AppDirVariable[] = "[$AppDir]";

// The JavaSoft registry keys (under HKEY_LOCAL_MACHINE) and their values.
const char JavaSoftJreKey[] = "SOFTWARE\\JavaSoft\\Java Runtime Environment";
const char JavaSoftJdkKey[] = "SOFTWARE\\JavaSoft\\Java Development Kit";
const char JavaSoftPluginKey[] = "SOFTWARE\\JavaSoft\\Java Plug-in";
const char JavaHomeValue[] = "JavaHome";

#endif
