#include "Startup.h"

#include <QApplication>

namespace examora::shell {

int runProgram(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return 0;
}

} // namespace examora::shell
