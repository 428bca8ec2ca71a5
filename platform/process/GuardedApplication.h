#pragma once

#include <QApplication>

#include <exception>
#include <functional>

// The toolkit's application object, catching what an event handler throws
// so that one failing handler does not take the whole program down: the
// exception's message goes to onException instead.
class GuardedApplication final : public QApplication
{
    Q_OBJECT

public:
    GuardedApplication(int &argc, char **argv);

    std::function<void(const QString &message)> onException;

    bool notify(QObject *receiver, QEvent *event) override;

    // The message an exception carries.
    static QString messageOf(std::exception_ptr error);
};
