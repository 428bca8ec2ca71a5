#pragma once

#include <QByteArray>
#include <QString>

// The toolkit looks for the user's runtime folder as it starts, and where
// there is none that is the user's (no login session: su, cron, ssh without
// one) it makes one in the temporary folder, which outlives the program.
// While one of these lives, a private empty folder stands in for the
// runtime folder; it is gone, and the environment as it was, once the
// toolkit has started. Nothing is done where the user's own folder serves.
// A helper process makes the folder, waits meanwhile and removes it should
// the program be killed before it does so itself.
class RuntimeFolderStandIn final
{
public:
    RuntimeFolderStandIn();
    ~RuntimeFolderStandIn();

    RuntimeFolderStandIn(const RuntimeFolderStandIn &) = delete;
    RuntimeFolderStandIn &operator=(const RuntimeFolderStandIn &) = delete;

private:
    QString folderFromHelper();
    bool startHelper();
    QByteArray helpersLine() const;
    void endHelper();

    QString m_folder;
    qint64 m_helper = -1;
    int m_helperSocket = -1;
    QByteArray m_original;
    QByteArray m_display;
    bool m_wasSet = false;
};
