#pragma once

namespace examora::shell {

/** The whole program: splash, long-lived windows, main window, message loop. */
int runProgram(int argc, char *argv[]);

} // namespace examora::shell
