; The starter class of the toolkit, in the Java assembler's notation, so that
; it is written as class-file version 45.3, which every JVM since Java 1.1
; loads. It lets an installer jar that knows nothing of the bootstrapper
; prove its start:
;
;     loaderJavaCommand=TavrixStart com.acme.Setup arg ...
;
; It loads the named class and finds its public static void main(String[]);
; only then does it create "__qivwizard.sem" in the current folder (the
; unpack folder, where the bootstrapper looks for it) and call that main with
; the arguments after the class name, unchanged (the bootstrapper's -q/-s and
; details among them).
;
; A class that does not load (not found, a class file newer than this JVM, a
; missing class it needs, a failing static initialiser: any Throwable while
; loading), one without such a main, one that is not public, or a semaphore
; file that cannot be created: nothing is proved, a line on the error stream
; says why, and the JVM ends with exit code 1, as the java launcher does for
; a main class it cannot load. The bootstrapper then sees a failed start.
;
; The JVM ends with the started program's own result: System.exit in it ends
; the JVM with that code, and a main that returns ends it with 0 once its
; other threads are done. An exception thrown by the started main and caught
; by nobody is printed as the JVM prints an uncaught one ("Exception in
; thread "main"" and the stack trace), and the JVM then ends with 70, the
; starter's own code for it (the code of "internal software error" of
; sysexits.h: small, so that no 8-bit status cuts it, and none of the
; bootstrapper's codes, nor the JVM's 1). With
; "wizardResult=exitcode" in qiv.control that code becomes installer.exe's.
;
; Only calls that Java 1.1 has: Class.forName, Class.getMethod,
; Method.invoke, InvocationTargetException.getTargetException,
; Throwable.printStackTrace.

.class public TavrixStart
.super java/lang/Object

.method public <init>()V
    aload_0
    invokespecial java/lang/Object/<init>()V
    return
.end method

; locals: 0 args, 1 the main Method, 2 the remaining arguments, 3 the class,
; 4 what was thrown
.method public static main([Ljava/lang/String;)V
    .limit stack 8
    .limit locals 5
    aload_0
    arraylength
    ifgt Named
    getstatic java/lang/System/err Ljava/io/PrintStream;
    ldc "TavrixStart: usage: TavrixStart <main class> [argument ...]"
    invokevirtual java/io/PrintStream/println(Ljava/lang/String;)V
    iconst_1
    invokestatic java/lang/System/exit(I)V
    return
Named:
    ; the class and its main(String[]); any Throwable here proves nothing
LoadBegin:
    aload_0
    iconst_0
    aaload
    invokestatic java/lang/Class/forName(Ljava/lang/String;)Ljava/lang/Class;
    astore_3
    aload_3
    ldc "main"
    iconst_1
    anewarray java/lang/Class
    dup
    iconst_0
    ldc "[Ljava.lang.String;"
    invokestatic java/lang/Class/forName(Ljava/lang/String;)Ljava/lang/Class;
    aastore
    invokevirtual java/lang/Class/getMethod(Ljava/lang/String;[Ljava/lang/Class;)Ljava/lang/reflect/Method;
    astore_1
LoadEnd:
    ; static, void, in a public class (else invoke could not reach it)
    aload_1
    invokevirtual java/lang/reflect/Method/getModifiers()I
    invokestatic java/lang/reflect/Modifier/isStatic(I)Z
    ifeq NotMain
    aload_1
    invokevirtual java/lang/reflect/Method/getReturnType()Ljava/lang/Class;
    getstatic java/lang/Void/TYPE Ljava/lang/Class;
    if_acmpne NotMain
    aload_3
    invokevirtual java/lang/Class/getModifiers()I
    invokestatic java/lang/reflect/Modifier/isPublic(I)Z
    ifeq NotPublic
    ; rest = the arguments after the class name
    aload_0
    arraylength
    iconst_1
    isub
    anewarray java/lang/String
    astore_2
    aload_0
    iconst_1
    aload_2
    iconst_0
    aload_2
    arraylength
    invokestatic java/lang/System/arraycopy(Ljava/lang/Object;ILjava/lang/Object;II)V
    ; the start is proved: new FileOutputStream("__qivwizard.sem").close()
ProveBegin:
    new java/io/FileOutputStream
    dup
    ldc "__qivwizard.sem"
    invokespecial java/io/FileOutputStream/<init>(Ljava/lang/String;)V
    invokevirtual java/io/FileOutputStream/close()V
ProveEnd:
    ; main.invoke(null, new Object[] {rest})
InvokeBegin:
    aload_1
    aconst_null
    iconst_1
    anewarray java/lang/Object
    dup
    iconst_0
    aload_2
    aastore
    invokevirtual java/lang/reflect/Method/invoke(Ljava/lang/Object;[Ljava/lang/Object;)Ljava/lang/Object;
    pop
InvokeEnd:
    return

Thrown:
    ; what the started main threw, printed as the JVM prints an uncaught
    ; exception; then the starter's own code
    invokevirtual java/lang/reflect/InvocationTargetException/getTargetException()Ljava/lang/Throwable;
    astore 4
    getstatic java/lang/System/err Ljava/io/PrintStream;
    ldc "Exception in thread \"main\" "
    invokevirtual java/io/PrintStream/print(Ljava/lang/String;)V
    aload 4
    invokevirtual java/lang/Throwable/printStackTrace()V
    bipush 70
    invokestatic java/lang/System/exit(I)V
    return

NotLoaded:
    astore 4
    getstatic java/lang/System/err Ljava/io/PrintStream;
    ldc "TavrixStart: cannot load "
    invokevirtual java/io/PrintStream/print(Ljava/lang/String;)V
    getstatic java/lang/System/err Ljava/io/PrintStream;
    aload_0
    iconst_0
    aaload
    invokevirtual java/io/PrintStream/print(Ljava/lang/String;)V
    getstatic java/lang/System/err Ljava/io/PrintStream;
    ldc " or its main(String[]), so the start is not proved: "
    invokevirtual java/io/PrintStream/print(Ljava/lang/String;)V
    getstatic java/lang/System/err Ljava/io/PrintStream;
    aload 4
    invokevirtual java/lang/Object/toString()Ljava/lang/String;
    invokevirtual java/io/PrintStream/println(Ljava/lang/String;)V
    iconst_1
    invokestatic java/lang/System/exit(I)V
    return

NotMain:
    getstatic java/lang/System/err Ljava/io/PrintStream;
    aload_0
    iconst_0
    aaload
    invokevirtual java/io/PrintStream/print(Ljava/lang/String;)V
    getstatic java/lang/System/err Ljava/io/PrintStream;
    ldc ": no public static void main(String[]), so the start is not proved (TavrixStart)"
    invokevirtual java/io/PrintStream/println(Ljava/lang/String;)V
    iconst_1
    invokestatic java/lang/System/exit(I)V
    return

NotPublic:
    getstatic java/lang/System/err Ljava/io/PrintStream;
    aload_0
    iconst_0
    aaload
    invokevirtual java/io/PrintStream/print(Ljava/lang/String;)V
    getstatic java/lang/System/err Ljava/io/PrintStream;
    ldc ": the class is not public, so its main cannot be called; the start is not proved (TavrixStart)"
    invokevirtual java/io/PrintStream/println(Ljava/lang/String;)V
    iconst_1
    invokestatic java/lang/System/exit(I)V
    return

NotProved:
    astore 4
    getstatic java/lang/System/err Ljava/io/PrintStream;
    ldc "TavrixStart: cannot create __qivwizard.sem in the current folder, so the start is not proved: "
    invokevirtual java/io/PrintStream/print(Ljava/lang/String;)V
    getstatic java/lang/System/err Ljava/io/PrintStream;
    aload 4
    invokevirtual java/lang/Object/toString()Ljava/lang/String;
    invokevirtual java/io/PrintStream/println(Ljava/lang/String;)V
    iconst_1
    invokestatic java/lang/System/exit(I)V
    return

.catch java/lang/Throwable from LoadBegin to LoadEnd using NotLoaded
.catch java/io/IOException from ProveBegin to ProveEnd using NotProved
.catch java/lang/reflect/InvocationTargetException from InvokeBegin to InvokeEnd using Thrown
.end method
