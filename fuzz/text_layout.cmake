# The engine's font realisation and text layout over a job's text and font
# fields, which are outside data.
vellum_add_fuzzer(text_layout LIBS winplat)
