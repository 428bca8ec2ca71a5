/*
 * Compares the offsets and sizes an ELF file states in its headers with its real length, and
 * returns a text for the first mismatch. The program header table is checked as a whole before its
 * entries are read, since its place and count come from the file itself. On systems other than
 * Linux only opening the file is tried.
 */
#include "LibraryCheck.h"

#include <QFile>

#if defined(Q_OS_LINUX)
#include <elf.h>
#include <link.h>
#endif

#include <cstring>

#if defined(Q_OS_LINUX)
namespace {

// Whether the part of the file from offset, size bytes long, lies within it.
bool liesInFile(quint64 offset, quint64 size, quint64 fileSize)
{
    // Subtracts because offset + size could wrap round. In a file of 100 bytes, offset 90 and size
    // 20 fail, as 20 is more than 10.
    return offset <= fileSize && size <= fileSize - offset;
}

template<class T>
bool readAt(QFile &file, quint64 offset, T *value)
{
    // A short read counts as a failure, so a value is used only when whole.
    return file.seek(qint64(offset))
        && file.read(reinterpret_cast<char *>(value), sizeof(T)) == qint64(sizeof(T));
}

} // namespace
#endif

QString libraryFault(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
#if defined(Q_OS_LINUX)
    // This machine's own format (ElfW: the class of this build).
    const quint64 size = quint64(file.size());
    ElfW(Ehdr) header;
    if (!readAt(file, 0, &header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return QStringLiteral("not a shared library");
    if (header.e_phentsize != sizeof(ElfW(Phdr)))
        return {}; // another class: the system's loader says so
    if (!liesInFile(header.e_phoff, quint64(header.e_phnum) * sizeof(ElfW(Phdr)), size))
        return QStringLiteral("cut short (its program headers are missing)");
    for (int index = 0; index < header.e_phnum; ++index) {
        ElfW(Phdr) segment;
        if (!readAt(file, header.e_phoff + quint64(index) * sizeof(ElfW(Phdr)), &segment))
            return file.errorString();
        if (!liesInFile(segment.p_offset, segment.p_filesz, size))
            return QStringLiteral("cut short (a segment ends past the end of the file)");
    }
    // An offset of 0 means that there is no section header table, which loading does not need.
    if (header.e_shoff != 0
        && !liesInFile(header.e_shoff, quint64(header.e_shnum) * header.e_shentsize, size))
        return QStringLiteral("cut short (its section headers are missing)");
#endif
    return {};
}
