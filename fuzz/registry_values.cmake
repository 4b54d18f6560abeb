# Settings values in the registry, plain or enciphered, of any type and
# bytes, through the readers the plug-ins take a job's settings with.
vellum_add_fuzzer(registry_values LIBS vellum_ui vellum_foundation)
