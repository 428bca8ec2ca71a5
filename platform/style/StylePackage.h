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

    // The package of that name (matched without regard to case) among the
    // resources under ":/VCLSTYLE/"; nothing where there is no usable one.
    static std::optional<StylePackage> find(const QString &name);

    // Makes this the look of every window: Fusion with a dotted focus
    // rectangle, in the package's palette and style sheet.
    void apply() const;
};
