/*
 * Typy.h - short type names shared by the controller runtime and the program
 * generated for it. The runtime (ARM, 32-bit, little-endian) reads the
 * generated tables from the compiled object, so every size here is binding.
 */
#ifndef VELMORA_TYPY_H
#define VELMORA_TYPY_H

typedef unsigned char uchar;
typedef signed char schar;
typedef unsigned short ushort;
typedef signed short sshort;
typedef unsigned int uint;
typedef signed int sint;
typedef unsigned long ulong;
typedef signed long slong;
typedef unsigned long long ulong64;
typedef signed long long slong64;
typedef const char *constStr;
typedef int fd_t;

/* Lengths of the texts the runtime keeps (without the terminating zero). */
#define STR_KROTKI 15
#define STR_SREDNI 150
#define STR_DLUGI 4095

#endif /* VELMORA_TYPY_H */
//END//
