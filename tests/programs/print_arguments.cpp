// A program that reports how it was started: into the file named by
// $VTEST_ARGUMENTS_FILE it writes its current folder and then each of its
// arguments after the program's own, each followed by a NUL byte. Exits
// with the number of arguments.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    const char* name = getenv("VTEST_ARGUMENTS_FILE");
    if (!name)
        return 255;
    FILE* file = fopen(name, "wb");
    if (!file)
        return 254;
    char folder[4096];
    if (!getcwd(folder, sizeof folder))
        folder[0] = 0;
    fputs(folder, file);
    fputc(0, file);
    for (int i = 1; i < argc; ++i) {
        fputs(argv[i], file);
        fputc(0, file);
    }
    fclose(file);
    return argc - 1;
}
