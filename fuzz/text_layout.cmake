vellum_add_fuzzer(text_layout LIBS vellum_pdf)
