; The test class of an install package, in the Java assembler's notation, so
; that it is written as class-file version 45.3, which every JVM since Java
; 1.1 loads (javac 17 writes 51 at the lowest).
;
; The bootstrapper runs it as "java -cp . TestJvm <folder>" and reads the
; first line of "<folder>\jvmGood.txt": the version of the JVM that ran it.
; Given anything but one argument, it writes nothing and exits with 2, as a
; JVM that cannot run it would leave no answer.
;
; Only calls that Java 1.1 has: File(String, String), FileOutputStream(File),
; String.getBytes() (the platform encoding: a version text is ASCII).

.class public TestJvm
.super java/lang/Object

.method public <init>()V
    aload_0
    invokespecial java/lang/Object/<init>()V
    return
.end method

.method public static main([Ljava/lang/String;)V
    .limit stack 6
    .limit locals 2
    aload_0
    arraylength
    iconst_1
    if_icmpeq OneFolder
    getstatic java/lang/System/err Ljava/io/PrintStream;
    ldc "TestJvm: expected one folder, got "
    invokevirtual java/io/PrintStream/print(Ljava/lang/String;)V
    getstatic java/lang/System/err Ljava/io/PrintStream;
    aload_0
    arraylength
    invokevirtual java/io/PrintStream/println(I)V
    iconst_2
    invokestatic java/lang/System/exit(I)V
    return
OneFolder:
    ; out = new FileOutputStream(new File(args[0], "jvmGood.txt"))
    new java/io/FileOutputStream
    dup
    new java/io/File
    dup
    aload_0
    iconst_0
    aaload
    ldc "jvmGood.txt"
    invokespecial java/io/File/<init>(Ljava/lang/String;Ljava/lang/String;)V
    invokespecial java/io/FileOutputStream/<init>(Ljava/io/File;)V
    astore_1
    ; out.write(System.getProperty("java.version").getBytes()); then CR LF
    aload_1
    ldc "java.version"
    invokestatic java/lang/System/getProperty(Ljava/lang/String;)Ljava/lang/String;
    invokevirtual java/lang/String/getBytes()[B
    invokevirtual java/io/FileOutputStream/write([B)V
    aload_1
    bipush 13
    invokevirtual java/io/FileOutputStream/write(I)V
    aload_1
    bipush 10
    invokevirtual java/io/FileOutputStream/write(I)V
    aload_1
    invokevirtual java/io/FileOutputStream/close()V
    return
.end method
