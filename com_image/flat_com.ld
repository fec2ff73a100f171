/* Lays out one flat binary image at LOAD_ADDRESS (given with --defsym): the code in .entry
   first, then code (up to __code_end), constants and initialised data, then the scroller's
   text. The BSS follows the image in memory; the start-up code clears it. INTRO.COM's unpacker
   is linked at 0100h, where DOS loads the file; the program at the address it is unpacked to.
   The stack is the top of the segment. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

SECTIONS
{
  . = LOAD_ADDRESS;
  .image : {
    KEEP(*(.entry))
    *(.text .text.*)
    __code_end = .;
    *(.rodata .rodata.*)
    *(.data .data.*)
  }
  /* The scroller's text and its room, last: a maker rewrites the text and cuts the room's
     unused end off the image it packs. The BSS lies past the room. */
  .scroll_text : { KEEP(*(.scroll_text)) }
  ASSERT(ADDR(.scroll_text) == ADDR(.image) + SIZEOF(.image), "the text must follow the image")
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    __bss_end = .;
  }
  __bss_size = __bss_end - __bss_start;

  /* Nothing runs static constructors in the freestanding build: there must be none. */
  .constructors : { *(.init_array .init_array.* .ctors .ctors.* .preinit_array) }
  ASSERT(SIZEOF(.constructors) == 0, "static constructors: nothing would run them")
  ASSERT(__bss_end <= 0xF000, "too little room left for the stack")

  /DISCARD/ : {
    *(.eh_frame .eh_frame_hdr .fini_array .fini_array.* .dtors .dtors.*)
    *(.comment .note .note.* .gnu.* .debug* .stab*)
  }
}
