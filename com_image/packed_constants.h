// The packed format's constants, read by the packer (packed_format.h) and the unpacker
// (unpack.S) alike: plain macros, which the assembler's preprocessor reads too.
#pragma once

// The bits of an offset number written plain, after its leading 1.
#define OFFSET_PLAIN_BITS 5
