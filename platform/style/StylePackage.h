#pragma once

#include <QByteArray>
#include <QPalette>
#include <QString>

#include <optional>

// A style package: a gzip-compressed text of sections [Style] (Name=...),
// [Palette] (Role=#rrggbb or Group.Role=#rrggbb) and [StyleSheet].
struct StylePackage
{
    QString name;
    QPalette palette;
    QString styleSheet;

    // Inflates and reads a package; nothing when it is damaged or malformed.
    static std::optional<StylePackage> read(const QByteArray &compressed);
};
