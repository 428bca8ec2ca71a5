#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// The command line the toolkit is started with: the program's name and the
// web engine's arguments, never the program's own command line (the toolkit
// would act on options such as -style). The toolkit keeps references to it
// for its whole life.
class ToolkitArguments final
{
public:
    explicit ToolkitArguments(const QStringList &engineArguments);

    int &count() { return m_count; }
    char **values() { return m_pointers.data(); }

private:
    QList<QByteArray> m_storage;
    QList<char *> m_pointers;
    int m_count = 0;
};
