/* Can this machine run 32-bit x86 code inside a 64-bit Linux process, as a
 * new-WoW64 Wine does for every 32-bit Windows program? The probe far-returns
 * into the kernel's 32-bit user code segment (selector 0x23), runs one
 * 32-bit instruction there and jumps back through the 64-bit one (0x33).
 * Ends with 0 when it came back; a machine that refuses 32-bit code kills it
 * with SIGSEGV (exit 139 in a shell). Build: cc -static -no-pie (the code must
 * lie below 4 GB, where 32-bit addresses reach). Linux, x86-64 only. */
int main(void)
{
    unsigned int marker = 0;
    __asm__ volatile(
        "pushq $0x23\n\t"
        "leaq 1f(%%rip), %%rax\n\t"
        "pushq %%rax\n\t"
        "lretq\n\t"
        ".code32\n"
        "1:\n\t"
        "movl $32, %%ecx\n\t"
        "ljmp $0x33, $2f\n\t"
        ".code64\n"
        "2:\n\t"
        "movl %%ecx, %0\n\t"
        : "=r"(marker)
        :
        : "rax", "rcx", "memory");
    return marker == 32 ? 0 : 1;
}
