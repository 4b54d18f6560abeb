# Jobs with text played through the print host and the rendering plug-in:
# the job's text, fonts and rectangles, and a private font file, are
# outside data.
vellum_add_fuzzer(print_text LIBS vellum_print)
if(TARGET fuzz_print_text)
  add_dependencies(fuzz_print_text vellumdrv)
endif()
if(TARGET replay_print_text)
  add_dependencies(replay_print_text vellumdrv)
endif()
