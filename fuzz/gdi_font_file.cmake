# Arbitrary bytes as a private font file, through every GDI font call.
vellum_add_fuzzer(gdi_font_file LIBS winplat)
