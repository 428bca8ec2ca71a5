/*
 * Each key first empties the search text if the pause has run out, then edits it.
 */
#include "TypeToSelect.h"

QString TypeToSelect::type(const QString &text)
{
    continueOrRestart();
    m_search += text;
    return m_search;
}

QString TypeToSelect::takeBack()
{
    continueOrRestart();
    // After a pause the text is already empty, and chop leaves it so.
    m_search.chop(1);
    return m_search;
}

void TypeToSelect::continueOrRestart()
{
    if (!m_sinceLastKey.isValid() || m_sinceLastKey.elapsed() >= m_pause)
        m_search.clear();
    m_sinceLastKey.start();
}
