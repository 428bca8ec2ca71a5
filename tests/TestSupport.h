#pragma once

#include "TApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

// Runs a test object inside the program's own run-time: the application
// object exists and is initialised, as it is for the real program.
#define MORVELLAN_TEST_MAIN(TestObject)                                                            \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        static int s_argc;                                                                         \
        static char **s_argv;                                                                      \
        static int s_result = 1;                                                                   \
        s_argc = argc;                                                                             \
        s_argv = argv;                                                                             \
        const int startup = TApplication::Execute([] {                                             \
            Application->Initialize();                                                             \
            TestObject test;                                                                       \
            s_result = QTest::qExec(&test, s_argc, s_argv);                                        \
        });                                                                                        \
        return startup != 0 ? startup : s_result;                                                  \
    }

// What a watched dialog showed.
struct SeenDialog
{
    QString className;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Notices every dialog or other top-level window that comes on screen while
// it lives, records what it showed and closes it, so that a test never hangs
// on a modal box. Windows on screen when it starts, and the expected ones,
// are left alone.
class DialogWatcher final : public QObject
{
public:
    explicit DialogWatcher(QList<const QWidget *> expected = {})
        : m_expected(std::move(expected))
    {
        for (const QWidget *window : QApplication::topLevelWidgets()) {
            if (IsOnScreen(window))
                m_expected.append(window);
        }
        connect(&m_timer, &QTimer::timeout, this, &DialogWatcher::Poll);
        m_timer.start(20);
    }

    const QList<SeenDialog> &seen() const { return m_seen; }

    static bool IsOnScreen(const QWidget *window)
    {
        return window->isVisible() && window->windowHandle() && window->windowHandle()->isVisible();
    }

    // A window on screen other than a tooltip or a popup menu.
    static bool IsWindowOnScreen(const QWidget *window)
    {
        return IsOnScreen(window) && window->windowType() != Qt::ToolTip
            && window->windowType() != Qt::Popup;
    }

private:
    void Poll()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (!IsWindowOnScreen(window) || m_expected.contains(window))
                continue;
            SeenDialog dialog;
            dialog.className = QString::fromLatin1(window->metaObject()->className());
            dialog.caption = window->windowTitle();
            if (auto *box = qobject_cast<QMessageBox *>(window)) {
                dialog.text = box->text();
                dialog.icon = box->icon();
                for (QAbstractButton *button : box->buttons())
                    dialog.buttons.append(button->text());
            }
            m_seen.append(dialog);
            window->close();
        }
    }

    QList<const QWidget *> m_expected;
    QList<SeenDialog> m_seen;
    QTimer m_timer;
};
