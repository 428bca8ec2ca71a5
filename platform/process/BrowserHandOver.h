#pragma once

#include <QObject>
#include <QStringList>

class QUrl;

// Hands web addresses to the user's browser, started with the environment
// the user started the program with: a browser that is a Qt program must not
// get this program's engine settings. No other thread of the program ever
// sees another environment (the engine's threads run meanwhile).
class BrowserHandOver final : public QObject
{
    Q_OBJECT

public:
    // Becomes the toolkit's opener of http and https addresses. Inside a
    // Flatpak or Snap sandbox the toolkit asks the desktop portal itself,
    // which starts the browser outside, in the desktop's own environment.
    static void install(QObject *owner);

    ~BrowserHandOver() override;

public slots:
    // Starts the opener and returns at once; without one, nothing happens.
    void open(const QUrl &url) const;

private:
    using QObject::QObject;

    static const QStringList s_schemes;
};
