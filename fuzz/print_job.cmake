# The print host's job reader: job files are outside data.
vellum_add_fuzzer(print_job LIBS vellum_print)
