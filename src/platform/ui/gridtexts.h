#pragma once

#include <QHash>
#include <QString>

namespace platform::ui {

// The grids' own texts (what a grid shows by itself, not a form's captions),
// by name. The installation may replace them (the grid-text file read when
// the library starts); a name not replaced keeps its built-in text.
namespace gridtext {
// Shown in the data area of a grid whose open query holds no row.
inline constexpr const char *NoDataInfo = "scxGridNoDataInfoText";
}

// The text of `name`: the installation's when given, else `builtIn`.
QString gridText(const char *name, const QString &builtIn);

// Replaces the installation's texts (an empty table restores the built-in ones).
void setGridTexts(const QHash<QString, QString> &texts);

} // namespace platform::ui
