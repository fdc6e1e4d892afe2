// The helper of stdcall_call.h, in i386 assembly: it keeps the caller's stack whatever the
// callee did with it, so that a mismatch is reported and not a crash.
#include "stdcall_call.h"

#ifdef _WIN32
#define DORVIK_SYMBOL "_CallStdcall"
#else
#define DORVIK_SYMBOL "CallStdcall"
#endif

asm(".text\n"
    ".globl " DORVIK_SYMBOL "\n"
    DORVIK_SYMBOL ":\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  pushl %ebx\n"
    "  pushl %esi\n"
    "  pushl %edi\n"
    "  movl 16(%ebp), %ecx\n"        // count
    "  movl 12(%ebp), %esi\n"        // arguments
    // Align so that the stack is 16-byte aligned once the arguments are pushed.
    "  leal 0(,%ecx,4), %eax\n"
    "  movl %esp, %edx\n"
    "  subl %eax, %edx\n"
    "  andl $-16, %edx\n"
    "  addl %eax, %edx\n"
    "  movl %edx, %esp\n"
    "  movl %esp, %ebx\n"            // where the stack must be after a __stdcall return
    "1:\n"
    "  testl %ecx, %ecx\n"
    "  jz 2f\n"
    "  decl %ecx\n"
    "  pushl (%esi,%ecx,4)\n"
    "  jmp 1b\n"
    "2:\n"
    "  call *8(%ebp)\n"
    "  movl %esp, %ecx\n"
    "  subl %ebx, %ecx\n"
    "  movl 20(%ebp), %edx\n"
    "  movl %ecx, (%edx)\n"
    "  leal -12(%ebp), %esp\n"
    "  popl %edi\n"
    "  popl %esi\n"
    "  popl %ebx\n"
    "  popl %ebp\n"
    "  ret\n");
