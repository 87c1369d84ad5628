// The default volume's bytes, included into the program at build time.
    .section .rodata
    .balign 16
    .global orvanel_default_volume_begin
orvanel_default_volume_begin:
    .incbin ORVANEL_DEFAULT_BOOK
    .global orvanel_default_volume_end
orvanel_default_volume_end:
    .byte 0
    .section .note.GNU-stack,"",@progbits
