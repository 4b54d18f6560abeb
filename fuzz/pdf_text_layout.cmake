# The document's line breaking and text layout over arbitrary text.
vellum_add_fuzzer(pdf_text_layout LIBS vellum_pdf)
