vellum_add_fuzzer(picture_reader LIBS winplat)
