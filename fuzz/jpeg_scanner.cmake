vellum_add_fuzzer(jpeg_scanner LIBS vellum_pdf)
