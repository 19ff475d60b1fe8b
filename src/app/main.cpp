/*
 * The program entry hands argc and argv unchanged to runProgram and returns its result.
 */
#include "shell/ui/Startup.h"

int main(int argc, char *argv[])
{
    return examora::shell::runProgram(argc, argv);
}
