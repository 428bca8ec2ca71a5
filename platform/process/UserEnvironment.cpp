#include "UserEnvironment.h"

namespace {

// Taken while the program's libraries are loaded, before main runs.
const QProcessEnvironment g_userEnvironment = QProcessEnvironment::systemEnvironment();

} // namespace

QProcessEnvironment userEnvironment()
{
    return g_userEnvironment;
}
