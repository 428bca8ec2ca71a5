#pragma once

#include <QElapsedTimer>
#include <QString>

// The search text of type-to-select: what is typed without a pause of
// `pause` milliseconds or more adds to it; after a pause it starts afresh.
class TypeToSelect final
{
public:
    explicit TypeToSelect(int pause)
        : m_pause(pause)
    { }

    // The search text once `text` is typed.
    QString type(const QString &text);
    // The search text once its last character is taken back.
    QString takeBack();

private:
    void continueOrRestart();

    int m_pause;
    QString m_search;
    QElapsedTimer m_sinceLastKey;
};
