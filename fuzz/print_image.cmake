# The print host's image reader: BMP, DIB, PNG and JPEG files of a job are
# outside data.
vellum_add_fuzzer(print_image LIBS vellum_print)
