/*
 * Wraps event delivery in a catch-all, so that an exception becomes text through messageOf and
 * goes to onException before it can unwind the event loop.
 */
#include "GuardedApplication.h"

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{ }

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (onException)
            onException(messageOf(std::current_exception()));
        return false;
    }
}

QString GuardedApplication::messageOf(std::exception_ptr error)
{
    try {
        // An exception_ptr cannot be inspected directly; throwing it again lets the catch clauses
        // sort it by type.
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown exception");
    }
}
