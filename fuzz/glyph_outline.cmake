# GDI's glyph outline records, as outline text reads them.
vellum_add_fuzzer(glyph_outline LIBS vellum_pdf)
