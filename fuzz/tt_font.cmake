# Font files: the table reads, metrics and names, and the subset writer.
vellum_add_fuzzer(tt_font LIBS vellum_pdf)
