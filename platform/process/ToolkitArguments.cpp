/*
 * Builds an argc and argv pair whose strings and pointer array live as long as the object.
 */
#include "ToolkitArguments.h"

ToolkitArguments::ToolkitArguments(const QStringList &engineArguments)
{
    QStringList all = { QStringLiteral("morvellan") };
    if (!engineArguments.isEmpty())
        all << QStringLiteral("--webEngineArgs") << engineArguments;
    for (const QString &argument : all)
        m_storage.append(argument.toLocal8Bit());
    for (QByteArray &argument : m_storage)
        m_pointers.append(argument.data());
    // argv ends with a null pointer, which the count leaves out.
    m_pointers.append(nullptr);
    m_count = int(m_storage.size());
}
